// SPDX-License-Identifier: MIT
#include "SearchReport.h"

#include "Stopwatch.h"

#include <cstdio>

// Each unit takes the remainder left by the next larger one, so 65250 gives 0 hours, 65250 / 60000
// = 1 minute, 5250 / 1000 = 5 seconds and 250 ms. Hours are not wrapped into days.
TElapsed SplitElapsed(std::uint64_t Milliseconds) {
    TElapsed E;
    E.Hours = static_cast<std::uint32_t>(Milliseconds / 3600000);
    E.Minutes = static_cast<std::uint32_t>(Milliseconds % 3600000 / 60000);
    E.Seconds = static_cast<std::uint32_t>(Milliseconds % 60000 / 1000);
    E.Milliseconds = static_cast<std::uint32_t>(Milliseconds % 1000);
    return E;
}

std::string TimeText(std::uint64_t Milliseconds) {
    const TElapsed E = SplitElapsed(Milliseconds);
    char Text[64];
    // The widths are minimums: 100 hours print as three digits.
    std::snprintf(Text, sizeof Text, "%02u:%02u:%02u.%03u", E.Hours, E.Minutes, E.Seconds,
                  E.Milliseconds);
    return Text;
}

std::uint16_t TracePath(TMap& Map, TGridPoint Start, TGridPoint Finish) {
    const std::vector<TGridPoint> Cells = PathCells(Map, Start, Finish);
    for (TGridPoint P : Cells)
        CellAt(Map, P).Mark = mkPath;
    // Cells leaves out both ends, so n cells between them make n + 1 moves; neighbouring points
    // give 1.
    return static_cast<std::uint16_t>(Cells.size() + 1);
}

std::vector<std::string> FindLogLines(bool Found, std::size_t PathLength,
                                      std::uint64_t Milliseconds) {
    std::vector<std::string> Lines;
    if (Found)
        Lines.push_back("Длина найденного пути: " + std::to_string(PathLength));
    else
        Lines.push_back("Пути не существует!");
    Lines.push_back("Затрачено времени: " + TimeText(Milliseconds) + " сек.");
    Lines.push_back(std::string(30, '-'));
    return Lines;
}

TFindResult RunFind(TMap& Map, TGridPoint Start, TGridPoint Finish) {
    TFindResult R;
    ResetForSearch(Map);
    // The watch starts after the reset and is read before the path walk, so the time covers the
    // search alone.
    const TStopwatch Watch;
    const TSearchOutcome Search = SearchPath(Start, Finish, Map);
    const TSpan Span = Watch.Elapsed();
    R.Found = Search.Found;
    R.Opened = Search.Opened;
    R.Expanded = Search.Expanded;
    R.PathCost = Search.PathCost;
    R.Milliseconds = Span.Milliseconds;
    R.Microseconds = Span.Microseconds;
    // The walk follows the Parent links a successful search leaves. Without a path PathLength
    // stays 0, and FindLogLines does not print it.
    if (R.Found)
        R.PathLength = TracePath(Map, Start, Finish);
    R.Lines = FindLogLines(R.Found, R.PathLength, R.Milliseconds);
    return R;
}

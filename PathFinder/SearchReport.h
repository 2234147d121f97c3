// SPDX-License-Identifier: MIT
// What the Find command does after its two points are known to be placed: the
// reset, the timed search, the path walk and the log lines. The window and the
// command-line runner both call it, so both report the same lines.
#pragma once

#include "PathFinder.h"

#include <cstdint>
#include <string>
#include <vector>

struct TElapsed {
    std::uint32_t Hours = 0;
    std::uint32_t Minutes = 0;
    std::uint32_t Seconds = 0;
    std::uint32_t Milliseconds = 0;
};

TElapsed SplitElapsed(std::uint64_t Milliseconds);

// "00:01:05.250" for 65,250 ms.
std::string TimeText(std::uint64_t Milliseconds);

// Marks every cell strictly between the start and the finish mkPath, following
// Parent from the finish; returns the number of moves.
std::uint16_t TracePath(TMap& Map, TGridPoint Start, TGridPoint Finish);

// The three lines a search appends to the statistics log (UTF-8).
std::vector<std::string> FindLogLines(bool Found, std::size_t PathLength,
                                      std::uint64_t Milliseconds);

struct TFindResult {
    bool Found = false;
    std::uint16_t PathLength = 0;
    int Opened = 0;                 // cells the search gave a route value, the start included
    int Expanded = 0;               // cells it expanded, the start included
    double PathCost = 0.0;          // the route's cost to the finish; 0 without a path
    std::uint64_t Milliseconds = 0; // whole milliseconds, as the log shows them
    std::uint64_t Microseconds = 0; // the same span, finer
    std::vector<std::string> Lines;
};

// ResetForSearch, FindPath timed on a monotonic clock, the path walk and the log
// lines. The caller checks that both points are placed and redraws afterwards.
TFindResult RunFind(TMap& Map, TGridPoint Start, TGridPoint Finish);

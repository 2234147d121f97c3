// SPDX-License-Identifier: MIT
#include "BenchmarkMap.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

// Parses benchmark maps and scenario files, and cuts a fixed-size window out of a map. TLines
// hands out numbered lines and Words splits them into fields with their columns, so that an
// EFormatError can point at the offending spot. ParseBenchmarkMap reads a strict header and then
// exactly the promised rows; ParseScenarios feeds its lines to a TScenarioLines, which counts them
// itself. CutWindow and WindowCell must agree on the same shift between 0-based source cells and
// 1-based window cells.
EFormatError::EFormatError(int Line, int Column, const std::string& What)
    : std::runtime_error("line " + std::to_string(Line) +
                         (Column > 0 ? ", column " + std::to_string(Column) : std::string()) +
                         ": " + What),
      Line(Line), Column(Column) {}

namespace {

// Lines with their numbers; a CR before the LF is no part of the line.
class TLines {
public:
    explicit TLines(std::string_view Text) : Rest(Text) {}
    bool Next(std::string_view& Line) {
        // A final line without a line end still counts, and a line end at the very end of the text
        // adds no empty line after it.
        if (Rest.empty())
            return false;
        const std::size_t End = Rest.find('\n');
        Line = Rest.substr(0, End);
        Rest = End == std::string_view::npos ? std::string_view() : Rest.substr(End + 1);
        if (!Line.empty() && Line.back() == '\r')
            Line.remove_suffix(1);
        ++Number;
        return true;
    }
    // The number of the line last returned, 0 before the first; errors about a missing line
    // therefore use Number + 1.
    int Number = 0;

private:
    std::string_view Rest;
};

struct TWord {
    std::string_view Text;
    int Column; // from 1
};

// Words split at tabs where the line has any (map names may hold spaces), else
// at runs of spaces.
std::vector<TWord> Words(std::string_view Line) {
    const bool Tabs = Line.find('\t') != std::string_view::npos;
    std::vector<TWord> Out;
    std::size_t I = 0;
    while (I < Line.size()) {
        // Separators in a row are skipped together, so an empty field between two tabs yields no
        // word and lowers the count.
        if (Line[I] == '\t' || (!Tabs && Line[I] == ' ')) {
            ++I;
            continue;
        }
        std::size_t J = I;
        while (J < Line.size() && Line[J] != '\t' && (Tabs || Line[J] != ' '))
            ++J;
        std::string_view W = Line.substr(I, J - I);
        while (!W.empty() && W.back() == ' ')
            W.remove_suffix(1);
        std::size_t Lead = 0;
        while (Lead < W.size() && W[Lead] == ' ')
            ++Lead;
        // In a tabbed line "0", tab, " a b ", the field starts at I = 2 with Lead = 1, giving "a
        // b" at column 4. Fields of spaces alone are dropped.
        if (Lead < W.size())
            Out.push_back({W.substr(Lead), static_cast<int>(I + Lead) + 1});
        I = J;
    }
    return Out;
}

// The whole text must be used up: "12x", "+5", an empty text and a value too large for long long
// all give nullopt. A minus sign is accepted, so callers check the range.
std::optional<long long> WholeNumber(std::string_view Text) {
    long long Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size())
        return std::nullopt;
    return Value;
}

std::string Shown(char C) {
    // Without the cast a byte above 0x7F could be negative and print as more than two hex digits.
    // A space is shown as 0x20, since it would be hard to see in quotes.
    const auto U = static_cast<unsigned char>(C);
    if (U >= 0x21 && U < 0x7f)
        return std::string("'") + C + "'";
    char Hex[8];
    std::snprintf(Hex, sizeof Hex, "0x%02X", U);
    return Hex;
}

int TerrainOf(char C) {
    switch (C) {
    case '.':
    case 'G':
        return trFree;
    case '@':
    case 'O':
    case 'T':
    case 'W':
        return trWall;
    case 'S':
        return SwampTerrain;
    default:
        // No terrain is negative here, so -1 can stand for an unknown character; the caller must
        // test it before narrowing to a byte.
        return -1;
    }
}

constexpr long long MaxSide = 65536;
constexpr long long MaxCells = 1LL << 26;

} // namespace

TBenchmarkMap ParseBenchmarkMap(std::string_view Text) {
    TLines Lines(Text);
    std::string_view Line;
    const auto Header = [&](const char* Want) {
        if (!Lines.Next(Line))
            throw EFormatError(Lines.Number + 1, 0,
                               std::string("the header ends before its '") + Want + "' line");
        return Words(Line);
    };

    std::vector<TWord> W = Header("type");
    if (W.empty() || W[0].Text != "type")
        throw EFormatError(Lines.Number, W.empty() ? 1 : W[0].Column,
                           "a benchmark map begins with 'type octile'");
    // When the second word is missing, the column points just past the end of the line.
    if (W.size() != 2 || W[1].Text != "octile")
        throw EFormatError(Lines.Number, W.size() > 1 ? W[1].Column : int(Line.size()) + 1,
                           "the map type must be octile");

    // -1 means not read yet. The two lines may come in either order.
    long long Size[2] = {-1, -1}; // height, width
    for (int K = 0; K < 2; ++K) {
        W = Header("height' and 'width");
        const int Which = !W.empty() && W[0].Text == "height"  ? 0
                          : !W.empty() && W[0].Text == "width" ? 1
                                                               : -1;
        // A repeated line is refused too: after "width 5", a "width 6" finds Size[1] already set,
        // and the message asks for the height that is still missing.
        if (Which < 0 || Size[Which] >= 0)
            throw EFormatError(Lines.Number, W.empty() ? 1 : W[0].Column,
                               Size[0] < 0 ? "want a 'height H' line" : "want a 'width W' line");
        const char* Name = Which == 0 ? "height" : "width";
        const std::optional<long long> N = W.size() == 2 ? WholeNumber(W[1].Text) : std::nullopt;
        if (!N || *N < 1 || *N > MaxSide)
            throw EFormatError(Lines.Number, W.size() > 1 ? W[1].Column : int(Line.size()) + 1,
                               std::string("the ") + Name + " must be a whole number in 1.." +
                                   std::to_string(MaxSide));
        Size[Which] = *N;
    }
    // Each side is at most 65536, so the product fits easily in long long, though not in a 32-bit
    // int. A map of 65536 x 1024 has exactly 67108864 cells and still passes.
    if (Size[0] * Size[1] > MaxCells)
        throw EFormatError(Lines.Number, 0,
                           "the map has more than " + std::to_string(MaxCells) + " cells");
    W = Header("map");
    if (W.size() != 1 || W[0].Text != "map")
        throw EFormatError(Lines.Number, W.empty() ? 1 : W[0].Column, "want the line 'map'");

    TBenchmarkMap Map;
    Map.Height = static_cast<int>(Size[0]);
    Map.Width = static_cast<int>(Size[1]);
    // A header may promise more rows than the text holds: reserve no more than it can fill.
    Map.Terrain.reserve(std::min(static_cast<std::size_t>(Size[0] * Size[1]), Text.size()));
    const auto Width = static_cast<std::size_t>(Map.Width);
    for (int Row = 0; Row < Map.Height; ++Row) {
        if (!Lines.Next(Line))
            throw EFormatError(Lines.Number + 1, 0,
                               "the map ends after " + std::to_string(Row) + " of " +
                                   std::to_string(Map.Height) + " rows");
        // Characters are checked before the length, so a bad character is reported ahead of a
        // short or long row. Stopping at Width keeps surplus characters out of Terrain.
        for (std::size_t I = 0; I < Line.size() && I < Width; ++I) {
            const int T = TerrainOf(Line[I]);
            if (T < 0)
                throw EFormatError(Lines.Number, int(I) + 1,
                                   "unknown character " + Shown(Line[I]) +
                                       " (known: . G free, @ O T W walls, S swamp)");
            Map.Terrain.push_back(static_cast<std::uint8_t>(T));
        }
        if (Line.size() < Width)
            throw EFormatError(Lines.Number, int(Line.size()) + 1,
                               "the row has " + std::to_string(Line.size()) + " of " +
                                   std::to_string(Width) + " characters");
        if (Line.size() > Width)
            throw EFormatError(Lines.Number, int(Width) + 1,
                               "the row is longer than the width " + std::to_string(Width));
    }
    // Blank lines after the last row are accepted, but anything else there means the height is
    // wrong.
    while (Lines.Next(Line))
        if (Line.find_first_not_of(" \t") != std::string_view::npos)
            throw EFormatError(Lines.Number, 1,
                               "more rows than the height " + std::to_string(Map.Height));
    return Map;
}

// Fills Map with the part of Source whose top left cell is Corner, counted from 1. A corner
// outside the source throws before Map is changed.
void CutWindow(const TBenchmarkMap& Source, TGridPoint Corner, TMap& Map) {
    if (Corner.X < 1 || Corner.Y < 1 || Corner.X > Source.Width || Corner.Y > Source.Height)
        throw std::invalid_argument("the window at " + std::to_string(Corner.X) + "," +
                                    std::to_string(Corner.Y) + " lies outside the " +
                                    std::to_string(Source.Width) + " x " +
                                    std::to_string(Source.Height) + " map");
    TGridPoint Start, Finish;
    InitMap(Map, Start, Finish);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            // Both Corner and X count from 1 while the source counts from 0: Corner.X = 3 and X =
            // 1 give SX = 2, the third column. Cells past the right or bottom edge become walls.
            const int SX = Corner.X - 1 + X - 1, SY = Corner.Y - 1 + Y - 1;
            const std::uint8_t T =
                SX < Source.Width && SY < Source.Height ? Source.At(SX, SY) : trWall;
            SetTerrain(Map[X][Y], T);
        }
}

// Takes the file one line at a time, without line ends, and must see every line in order, since it
// numbers them itself. The version line and blank lines give nullopt, a scenario line gives its
// fields.
std::optional<TScenario> TScenarioLines::Take(std::string_view Line) {
    if (!Line.empty() && Line.back() == '\r')
        Line.remove_suffix(1);
    ++Number;
    const std::vector<TWord> W = Words(Line);
    if (Number == 1) {
        // Only the presence of a second word is checked, not its value.
        if (W.size() != 2 || W[0].Text != "version")
            throw EFormatError(1, W.empty() ? 1 : W[0].Column,
                               "a scenario file begins with a 'version N' line");
        return std::nullopt;
    }
    if (W.empty())
        return std::nullopt;
    if (W.size() != 9)
        throw EFormatError(Number, W.size() > 9 ? W[9].Column : int(Line.size()) + 1,
                           "want 9 fields (bucket map width height start-x start-y goal-x "
                           "goal-y optimal), found " +
                               std::to_string(W.size()));
    TScenario S;
    S.Line = Number;
    S.MapName = std::string(W[1].Text);
    // Callers pass limits that fit an int, which is what makes the final cast lossless.
    const auto Whole = [&](int Field, const char* Name, long long Lo, long long Hi) {
        const std::optional<long long> N = WholeNumber(W[Field].Text);
        if (!N || *N < Lo || *N > Hi)
            throw EFormatError(Number, W[Field].Column,
                               std::string("the ") + Name + " must be a whole number in " +
                                   std::to_string(Lo) + ".." + std::to_string(Hi));
        return static_cast<int>(*N);
    };
    S.Bucket = Whole(0, "bucket", 0, 1 << 30);
    // The map's size must be read before the cells, as it sets their limits: a width of 512 allows
    // x from 0 to 511.
    S.MapWidth = Whole(2, "map width", 1, MaxSide);
    S.MapHeight = Whole(3, "map height", 1, MaxSide);
    S.Start.X = Whole(4, "start x", 0, S.MapWidth - 1);
    S.Start.Y = Whole(5, "start y", 0, S.MapHeight - 1);
    S.Goal.X = Whole(6, "goal x", 0, S.MapWidth - 1);
    S.Goal.Y = Whole(7, "goal y", 0, S.MapHeight - 1);
    const std::string_view O = W[8].Text;
    const auto [End, Error] = std::from_chars(O.data(), O.data() + O.size(), S.Optimal);
    // Written as a negation so that NaN, which from_chars can read and which fails every
    // comparison, is refused along with negative lengths.
    if (Error != std::errc() || End != O.data() + O.size() || !(S.Optimal >= 0))
        throw EFormatError(Number, W[8].Column,
                           "the optimal length must be a number of at least 0");
    return S;
}

// To be called after the last line; Take cannot notice a file that has no lines at all.
void TScenarioLines::End() const {
    if (Number == 0)
        throw EFormatError(1, 0, "the file is empty; a scenario file begins with 'version'");
}

std::vector<TScenario> ParseScenarios(std::string_view Text) {
    TLines Lines(Text);
    TScenarioLines Parser;
    std::vector<TScenario> Out;
    for (std::string_view Line; Lines.Next(Line);)
        if (std::optional<TScenario> S = Parser.Take(Line))
            Out.push_back(std::move(*S));
    Parser.End();
    return Out;
}

// The inverse of CutWindow's shift, from a 0-based source cell to a 1-based window cell. With
// Corner.X = 11, source x 10 becomes 1, while 9 becomes 0 and yields NoPoint.
TGridPoint WindowCell(TGridPoint Source, TGridPoint Corner) {
    // Widened to long long before subtracting, so that distant coordinates do not overflow an int
    // ahead of the range check.
    const long long X = static_cast<long long>(Source.X) - (Corner.X - 1) + 1;
    const long long Y = static_cast<long long>(Source.Y) - (Corner.Y - 1) + 1;
    if (X < 1 || X > MapSize || Y < 1 || Y > MapSize)
        return NoPoint;
    return {static_cast<int>(X), static_cast<int>(Y)};
}

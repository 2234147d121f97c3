// SPDX-License-Identifier: MIT
#include "BenchmarkMap.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Header(int Height, int Width) {
    return "type octile\nheight " + std::to_string(Height) + "\nwidth " + std::to_string(Width) +
           "\nmap\n";
}

TEST(BenchmarkMap, ReadsEveryCharacterAndLineEnd) {
    // Width stands before height here and every line ends in CR LF, unlike the text from Header,
    // so both header orders and both line ends get read.
    const TBenchmarkMap M = ParseBenchmarkMap("type octile\r\nwidth 4\r\nheight 2\r\nmap\r\n"
                                              ".G@O\r\n"
                                              "TWS.\r\n");
    // These two are ASSERTs because the loop below indexes by the expected size; a smaller map
    // must stop the test before At is called.
    ASSERT_EQ(M.Width, 4);
    ASSERT_EQ(M.Height, 2);
    // Indexed row first, as the text is laid out, while M.At takes the column first.
    const std::uint8_t Want[2][4] = {{trFree, trFree, trWall, trWall},
                                     {trWall, trWall, SwampTerrain, trFree}};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 4; ++X)
            EXPECT_EQ(M.At(X, Y), Want[Y][X]) << X << "," << Y;
}

// One text that must be refused. Line and Column count from 1, and Column 0 stands for a complaint
// about no particular character, such as a text that ends too soon. Says is a part of the message,
// not the whole of it.
struct TBad {
    const char* Name;
    std::string Text;
    int Line;
    int Column;
    const char* Says;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TBad& B, std::ostream* Out) {
    *Out << B.Name;
}

// Parse refuses Bad's text at its line and column, saying what it wanted.
template <class Parse> void ExpectRefused(Parse Run, const TBad& Bad) {
    try {
        Run(Bad.Text);
        // FAIL() returns from the enclosing function, so ExpectRefused has to stay void.
        // Exceptions other than EFormatError aren't caught here and fail the test through
        // GoogleTest.
        FAIL() << "accepted";
    } catch (const EFormatError& E) {
        EXPECT_EQ(E.Line, Bad.Line) << E.what();
        EXPECT_EQ(E.Column, Bad.Column) << E.what();
        EXPECT_NE(std::string(E.what()).find(Bad.Says), std::string::npos) << E.what();
    }
}

class BenchmarkMapRefused : public testing::TestWithParam<TBad> {};

TEST_P(BenchmarkMapRefused, AtTheLineAndColumn) {
    ExpectRefused([](const std::string& T) { ParseBenchmarkMap(T); }, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BenchmarkMapRefused,
    testing::Values(
        TBad{"Empty", "", 1, 0, "'type'"}, TBad{"NotType", "tipe octile\n", 1, 1, "type octile"},
        TBad{"OtherType", "type hex\n", 1, 6, "octile"},
        TBad{"NoHeight", "type octile\nmap\n", 2, 1, "height"},
        TBad{"HeightTwice", "type octile\nheight 2\nheight 2\n", 3, 1, "width"},
        TBad{"HeightNotANumber", "type octile\nheight two\n", 2, 8, "whole number"},
        TBad{"HeightTail", "type octile\nheight 2x\n", 2, 8, "whole number"},
        TBad{"HeightZero", "type octile\nheight 0\nwidth 1\n", 2, 8, "1..65536"},
        TBad{"WidthHuge", "type octile\nheight 1\nwidth 99999999999999999999\n", 3, 7, "width"},
        TBad{"WidthMissingValue", "type octile\nheight 1\nwidth\n", 3, 6, "width"},
        TBad{"TooManyCells", "type octile\nheight 65536\nwidth 65536\nmap\n", 3, 0, "cells"},
        TBad{"NoMapLine", "type octile\nheight 1\nwidth 1\nmop\n", 4, 1, "'map'"},
        TBad{"HeaderEnds", "type octile\nheight 1\nwidth 1\n", 4, 0, "'map'"},
        TBad{"ShortRow", Header(2, 4) + "....\n..\n", 6, 3, "2 of 4"},
        TBad{"EmptyRow", Header(2, 4) + "....\n\n", 6, 1, "0 of 4"},
        TBad{"LongRow", Header(1, 4) + ".....\n", 5, 5, "longer"},
        TBad{"UnknownChar", Header(2, 4) + "....\n.G#.\n", 6, 3, "'#'"},
        TBad{"ControlChar", Header(1, 2) + ".\x01\n", 5, 2, "0x01"},
        TBad{"MissingRows", Header(3, 2) + "..\n..\n", 7, 0, "2 of 3 rows"},
        TBad{"ExtraRows", Header(1, 2) + "..\n..\n", 6, 1, "more rows"}),
    [](const testing::TestParamInfo<TBad>& Info) { return std::string(Info.param.Name); });

// Only empty lines may follow the last row; the ExtraRows case above has the same header with a
// further filled row and is refused.
TEST(BenchmarkMap, TrailingEmptyLinesAreAllowed) {
    EXPECT_EQ(ParseBenchmarkMap(Header(1, 2) + "..\n\n\n").Height, 1);
    EXPECT_EQ(ParseBenchmarkMap(Header(1, 2) + "..").Width, 2); // no last line end
}

// A 60 x 3 source: column X (from 0) is a wall where X % 7 == 0, swamp in row 1.
TBenchmarkMap Striped() {
    // Wider than the 56-cell window but much lower, so one source shows both the cut on the right
    // and the wall fill below.
    std::string Text = Header(3, 60);
    for (int Y = 0; Y < 3; ++Y) {
        for (int X = 0; X < 60; ++X)
            Text += X % 7 == 0 ? '@' : Y == 1 ? 'S' : '.';
        Text += '\n';
    }
    return ParseBenchmarkMap(Text);
}

TEST(CutWindow, TakesTheCellsFromTheCornerAndWallsOutside) {
    const TBenchmarkMap Source = Striped();
    TTestGrid T;
    // Corner {1, 1} leaves out source columns 56 to 59, {5, 2} takes columns 4 to 59 and so ends
    // exactly at the edge, and {60, 3} leaves a single source cell. All three go into the same
    // grid, so each cut must overwrite what the one before left.
    for (const TGridPoint Corner : {TGridPoint{1, 1}, TGridPoint{5, 2}, TGridPoint{60, 3}}) {
        CutWindow(Source, Corner, T.Map);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                // Corner and window cells count from 1 but source cells from 0, hence the 2: with
                // corner 5, window column 1 is source column 4.
                const int SX = Corner.X - 2 + X, SY = Corner.Y - 2 + Y;
                // The bounds are tested first, so Source.At is never asked for a cell outside the
                // map.
                const std::uint8_t Want = SX >= 60 || SY >= 3 ? trWall : Source.At(SX, SY);
                ASSERT_EQ(T.At(X, Y).Terrain, Want) << X << "," << Y;
                ASSERT_EQ(T.At(X, Y).Cost, TerrainCosts[Want]);
                ASSERT_EQ(T.At(X, Y).Mark, mkNone);
            }
    }
    EXPECT_EQ(T.At(1, 1).Terrain, trFree); // source (59, 2), not a multiple of 7
    // A corner must itself be a cell of the 60 x 3 source, counted from 1; these are one past the
    // width, one past the height and one below the first column.
    EXPECT_THROW(CutWindow(Source, {61, 1}, T.Map), std::invalid_argument);
    EXPECT_THROW(CutWindow(Source, {1, 4}, T.Map), std::invalid_argument);
    EXPECT_THROW(CutWindow(Source, {0, 1}, T.Map), std::invalid_argument);
}

TEST(Scenarios, AreReadWithTheirLinesAndFields) {
    const auto S = ParseScenarios("version 1\n"
                                  "0\tmaps/arena.map\t49\t49\t1\t11\t1\t12\t1\n"
                                  "\n"
                                  "3 other.map 49 49 48 0 0 48 67.88225099\r\n"
                                  "1\tmaps/with space.map\t49\t49\t0\t0\t2\t2\t2.82842712\n");
    ASSERT_EQ(S.size(), 3u);
    EXPECT_EQ(S[0].Line, 2);
    EXPECT_EQ(S[0].MapName, "maps/arena.map");
    EXPECT_TRUE(PointsEqual(S[0].Start, {1, 11}));
    EXPECT_TRUE(PointsEqual(S[0].Goal, {1, 12}));
    EXPECT_EQ(S[1].Line, 4);
    EXPECT_EQ(S[1].Bucket, 3);
    EXPECT_EQ(S[1].MapName, "other.map");
    EXPECT_EQ(S[1].MapWidth, 49);
    EXPECT_TRUE(PointsEqual(S[1].Goal, {0, 48}));
    EXPECT_DOUBLE_EQ(S[1].Optimal, 67.88225099);
    EXPECT_EQ(S[2].MapName, "maps/with space.map"); // tabs keep a name's spaces
}

TEST(Scenarios, WindowCellsAreCountedFromOneAndOutsideIsNoPoint) {
    struct TCase {
        TGridPoint Source, Corner, Want;
    };
    // The window cell is source - corner + 2 on each axis: 9 - 10 + 2 = 1 is the first cell, 64 -
    // 10 + 2 = 56 the last, and 65 gives 57, which is outside. One axis out of range is enough for
    // NoPoint.
    const TCase Cases[] = {
        {{0, 0}, {1, 1}, {1, 1}},      {{55, 55}, {1, 1}, {56, 56}},
        {{56, 0}, {1, 1}, NoPoint},    {{9, 19}, {10, 20}, {1, 1}},
        {{8, 19}, {10, 20}, NoPoint},  {{64, 74}, {10, 20}, {56, 56}},
        {{65, 74}, {10, 20}, NoPoint}, {{2000000000, 0}, {1, 1}, NoPoint},
    };
    for (const TCase& C : Cases) {
        const TGridPoint Got = WindowCell(C.Source, C.Corner);
        EXPECT_TRUE(PointsEqual(Got, C.Want))
            << C.Source.X << "," << C.Source.Y << " at " << C.Corner.X << "," << C.Corner.Y
            << " gave " << Got.X << "," << Got.Y;
    }
}

class ScenariosRefused : public testing::TestWithParam<TBad> {};

TEST_P(ScenariosRefused, AtTheLineAndColumn) {
    ExpectRefused([](const std::string& T) { ParseScenarios(T); }, GetParam());
}

// A wrong number of fields is reported at the first surplus field, or one past the end when some
// are missing; a tab counts as one column. SpaceInName has no tabs, so its name splits in two and
// makes ten fields. StartOutside has x = 4 on a map 4 wide, where the last column is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenariosRefused,
    testing::Values(TBad{"Empty", "", 1, 0, "version"},
                    TBad{"NoVersion", "0 a.map 4 4 0 0 1 1 1\n", 1, 1, "version"},
                    TBad{"FewFields", "version 1\n0\ta.map\t4\t4\t0\t0\t1\t1\n", 2, 20, "found 8"},
                    TBad{"ManyFields", "version 1\n0 a.map 4 4 0 0 1 1 1 9\n", 2, 23, "found 10"},
                    TBad{"SpaceInName", "version 1\n3 my map.map 49 49 48 0 0 48 67.8\n", 2, 30,
                         "found 10"},
                    TBad{"BadBucket", "version 1\nx a.map 4 4 0 0 1 1 1\n", 2, 1, "bucket"},
                    TBad{"StartOutside", "version 1\n0 a.map 4 4 4 0 1 1 1\n", 2, 13, "start x"},
                    TBad{"GoalNegative", "version 1\n0 a.map 4 4 0 0 1 -1 1\n", 2, 19, "goal y"},
                    TBad{"BadOptimal", "version 1\n0 a.map 4 4 0 0 1 1 1.5e\n", 2, 21, "optimal"}),
    [](const testing::TestParamInfo<TBad>& Info) { return std::string(Info.param.Name); });

} // namespace

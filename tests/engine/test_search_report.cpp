// SPDX-License-Identifier: MIT
#include "SearchReport.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct TTimeCase {
    std::uint64_t Milliseconds;
    const char* Text;
};
void PrintTo(const TTimeCase& C, std::ostream* S) {
    *S << C.Milliseconds << " ms";
}

class TimeTextOf : public ::testing::TestWithParam<TTimeCase> {};

TEST_P(TimeTextOf, SplitsIntoHoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(TimeText(GetParam().Milliseconds), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Spans, TimeTextOf,
                         ::testing::Values(TTimeCase{0, "00:00:00.000"},
                                           TTimeCase{12, "00:00:00.012"},
                                           TTimeCase{1234, "00:00:01.234"},
                                           TTimeCase{65250, "00:01:05.250"},
                                           TTimeCase{3600000 + 59 * 60000 + 59999, "01:59:59.999"},
                                           TTimeCase{100 * 3600000ULL + 7, "100:00:00.007"}));

TEST(FindLogLines, AreTheLengthOrNoPathLineThenTimeThenSeparator) {
    EXPECT_EQ(FindLogLines(true, 17, 1234),
              (std::vector<std::string>{"Длина найденного пути: 17",
                                        "Затрачено времени: 00:00:01.234 сек.",
                                        "------------------------------"}));
    EXPECT_EQ(
        FindLogLines(false, 0, 0),
        (std::vector<std::string>{"Пути не существует!", "Затрачено времени: 00:00:00.000 сек.",
                                  "------------------------------"}));
}

TEST(RunFind, MarksThePathBetweenStartAndFinishAndCountsMoves) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(13, 12);
    T.At(40, 40).Mark = mkPath; // left from an earlier search
    const TFindResult R = RunFind(T.Map, T.StartPoint, T.FinishPoint);
    ASSERT_TRUE(R.Found);
    EXPECT_EQ(R.PathLength, 3);
    EXPECT_EQ(T.At(11, 10).Mark, mkPath);
    EXPECT_EQ(T.At(12, 11).Mark, mkPath);
    EXPECT_EQ(T.At(11, 11).Mark, mkClosed);
    EXPECT_EQ(T.At(10, 10).Mark, mkStart);
    EXPECT_EQ(T.At(13, 12).Mark, mkFinish);
    EXPECT_EQ(T.At(40, 40).Mark, mkNone);
    ASSERT_EQ(R.Lines.size(), 3u);
    EXPECT_EQ(R.Lines[0], "Длина найденного пути: 3");
    EXPECT_EQ(R.Lines[1], "Затрачено времени: " + TimeText(R.Milliseconds) + " сек.");
    EXPECT_LE(R.Milliseconds * 1000, R.Microseconds);
}

// Moves are counted, not costs: diagonal and weighted steps count one each.
struct TLengthCase {
    const char* Name;
    TGridPoint Finish;
    std::uint8_t Terrain; // of every cell but the start's
    std::uint16_t Length;
};
void PrintTo(const TLengthCase& C, std::ostream* S) {
    *S << C.Name;
}

class PathLength : public ::testing::TestWithParam<TLengthCase> {};

TEST_P(PathLength, CountsMoves) {
    TTestGrid T;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            T.SetTerrain(X, Y, GetParam().Terrain);
    const TFindResult R = RunFind(T.Map, {20, 20}, GetParam().Finish);
    ASSERT_TRUE(R.Found);
    EXPECT_EQ(R.PathLength, GetParam().Length);
    int PathCells = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            PathCells += T.At(X, Y).Mark == mkPath;
    EXPECT_EQ(PathCells, GetParam().Length - 1);
    EXPECT_EQ(T.At(20, 20).Mark, mkStart); // even when the finish is a neighbour
}

INSTANTIATE_TEST_SUITE_P(Paths, PathLength,
                         ::testing::Values(TLengthCase{"Neighbour", {21, 21}, trFree, 1},
                                           TLengthCase{"ThreeDiagonal", {23, 23}, trFree, 3},
                                           TLengthCase{"ThreeStraight", {23, 20}, trFree, 3},
                                           TLengthCase{
                                               "ThreeDiagonalWeighted", {17, 23}, trWeight2, 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The path walk on parent chains no search leaves: it stops where a chain breaks
// off and gives up after as many cells as the field has, so a chain that runs in a
// circle cannot hang the window or the runner.
struct TChainCase {
    const char* Name;
    std::vector<std::pair<TGridPoint, TGridPoint>> Parents; // cell, its parent
    std::vector<TGridPoint> Cells;                          // from the start's side
    std::size_t Count;                                      // when Cells is not given
};

TEST(PathCells, FollowsParentsAndStopsOnABrokenChain) {
    const TGridPoint S{5, 5}, F{9, 5};
    const TChainCase Cases[] = {
        {"finish next to the start", {{F, S}}, {}, 0},
        {"finish without a parent", {}, {}, 0},
        {"a sound chain",
         {{F, {8, 5}}, {{8, 5}, {7, 6}}, {{7, 6}, {6, 5}}, {{6, 5}, S}},
         {{6, 5}, {7, 6}, {8, 5}},
         3},
        {"a chain that breaks off", {{F, {8, 5}}, {{8, 5}, {7, 5}}}, {{7, 5}, {8, 5}}, 2},
        {"a chain in a circle",
         {{F, {8, 5}}, {{8, 5}, {7, 5}}, {{7, 5}, {8, 5}}},
         {},
         FieldCellCount},
    };
    for (const TChainCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        TTestGrid T;
        for (const auto& [Cell, Parent] : K.Parents)
            T.At(Cell.X, Cell.Y).Parent = Parent;
        const std::vector<TGridPoint> Cells = PathCells(T.Map, S, F);
        ASSERT_EQ(Cells.size(), K.Count);
        for (std::size_t I = 0; I < K.Cells.size(); ++I)
            EXPECT_TRUE(PointsEqual(Cells[I], K.Cells[I])) << I;
        // The log counts one move more than the cells between the two points.
        EXPECT_EQ(TracePath(T.Map, S, F), K.Count + 1);
    }
}

TEST(RunFind, NoPathLeavesSearchMarksAndNoPathMark) {
    TTestGrid T;
    for (int i = 1; i <= 8; ++i)
        T.SetTerrain(30 + Directions[i].DX, 30 + Directions[i].DY, trWall);
    const TFindResult R = RunFind(T.Map, {2, 2}, {30, 30});
    EXPECT_FALSE(R.Found);
    EXPECT_EQ(R.Lines[0], "Пути не существует!");
    EXPECT_EQ(T.At(3, 3).Mark, mkClosed);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            ASSERT_NE(T.At(X, Y).Mark, mkPath);
}

TEST(RunFind, SecondRunGivesTheSameMarks) {
    TTestGrid T;
    T.SetTerrain(15, 15, trWeight1);
    T.SetTerrain(16, 15, trWall);
    RunFind(T.Map, {5, 5}, {30, 25});
    const TMap First = T.Map;
    const TFindResult R = RunFind(T.Map, {5, 5}, {30, 25});
    EXPECT_TRUE(R.Found);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            ASSERT_EQ(T.At(X, Y).Mark, First[X][Y].Mark);
}

// The figures come from the search as it runs; the marks it leaves tell the same
// story: every cell opened is open, closed, on the path or the start, and every
// cell expanded is closed, on the path or the start.
struct TFiguresCase {
    const char* Name;
    TGridPoint Start, Finish;
    int WallColumn; // a wall down this column, 0 for none
    bool Found;
    int Opened, Expanded;
    double Cost;
};
void PrintTo(const TFiguresCase& C, std::ostream* S) {
    *S << C.Name;
}

class Figures : public ::testing::TestWithParam<TFiguresCase> {};

TEST_P(Figures, MatchTheMarksLeftBehind) {
    const TFiguresCase& K = GetParam();
    TTestGrid T;
    if (K.WallColumn > 0)
        for (int Y = 1; Y <= MapSize; ++Y)
            T.SetTerrain(K.WallColumn, Y, trWall);
    const TFindResult R = RunFind(T.Map, K.Start, K.Finish);
    EXPECT_EQ(R.Found, K.Found);
    EXPECT_EQ(R.Opened, K.Opened);
    EXPECT_EQ(R.Expanded, K.Expanded);
    EXPECT_EQ(R.PathCost, K.Cost);

    int Open = 0, Done = 1; // the start ends as mkStart
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::uint8_t M = T.At(X, Y).Mark;
            Open += M == mkOpen;
            Done += M == mkClosed || M == mkPath;
        }
    EXPECT_EQ(R.Expanded, Done);
    EXPECT_EQ(R.Opened, Open + Done);
}

// The worked example's route: a straight step and two diagonals, 1 + 1.42 + 1.42.
const double ExampleCost = static_cast<double>(
    static_cast<long double>(1.42) + static_cast<double>(static_cast<long double>(1.42) + 1.0L));

INSTANTIATE_TEST_SUITE_P(
    Searches, Figures,
    ::testing::Values(
        TFiguresCase{"WorkedExample", {10, 10}, {13, 12}, 0, true, 17, 4, ExampleCost},
        TFiguresCase{"FinishToTheRight", {20, 20}, {21, 20}, 0, true, 3, 1, 1.0},
        TFiguresCase{
            "StartIsFinish", {7, 7}, {7, 7}, 0, false, FieldCellCount, FieldCellCount, 0.0},
        TFiguresCase{"BehindAWall", {3, 3}, {30, 3}, 10, false, 9 * MapSize, 9 * MapSize, 0.0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

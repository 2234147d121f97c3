// SPDX-License-Identifier: MIT
#include "TestGrid.h"

#include <gtest/gtest.h>

namespace {

// Checks the whole-map operations of the window's grid by the cells they leave behind. Most tests
// build a TTestGrid, dirty some cells, run one operation, then compare terrain, cost, mark and
// search values with what that operation must keep or drop. The field is 1 to MapSize in both
// directions, inside a one-cell border at 0 and MapSize + 1. ClearSearchMarks and ResetForSearch
// differ in the start and finish marks, which only the second drops.
bool IsBorder(int X, int Y) {
    return X == 0 || Y == 0 || X == MapSize + 1 || Y == MapSize + 1;
}

// A map with something of everything in it, as a user and a search leave it.
void Scribble(TTestGrid& T) {
    T.SetTerrain(3, 3, trWall);
    T.SetTerrain(4, 4, trWeight2);
    T.PlaceStart(5, 5);
    T.PlaceFinish(9, 9);
    // Marks are written straight into the cells, away from the start and finish, so no search has
    // to run. The values at (7, 7) are nonzero and agree with each other: G 3.5 + H 1.25 = F 4.75.
    T.At(6, 6).Mark = mkPath;
    T.At(7, 7).Mark = mkOpen;
    T.At(8, 8).Mark = mkClosed;
    T.At(7, 7).G = 3.5;
    T.At(7, 7).H = 1.25;
    T.At(7, 7).F = 4.75;
    T.At(7, 7).Parent = {6, 6};
}

// No operation is called here: the test reads the map just as constructing TTestGrid leaves it.
TEST(InitMap, FillsTheFieldAndWallsTheBorderOnly) {
    TTestGrid T;
    for (int X = 0; X <= MapSize + 1; ++X)
        for (int Y = 0; Y <= MapSize + 1; ++Y) {
            const TCell& C = T.At(X, Y);
            if (IsBorder(X, Y)) {
                EXPECT_EQ(C.Terrain, trWall);
                EXPECT_EQ(C.Mark, 0);
                // A border cell is a wall with cost 0, unlike a wall set through SetTerrain, which
                // costs 100000.
                EXPECT_EQ(C.Cost, 0.0);
            } else {
                EXPECT_EQ(C.Terrain, trFree);
                EXPECT_EQ(C.Mark, mkNone);
                EXPECT_EQ(C.Cost, 1.0);
            }
            EXPECT_EQ(C.G, 0.0);
            EXPECT_TRUE(PointsEqual(C.Parent, NoPoint));
        }
    EXPECT_TRUE(PointsEqual(T.StartPoint, NoPoint));
    EXPECT_TRUE(PointsEqual(T.FinishPoint, NoPoint));
    // Only 0..57 is ever addressed: the rest of the array stays as it was.
    EXPECT_EQ(T.At(58, 58).Terrain, 0);
    EXPECT_EQ(T.At(58, 58).Mark, 0);
}

TEST(NewMap, ClearsTerrainMarksAndPointsButKeepsSearchValuesAndBorder) {
    TTestGrid T;
    Scribble(T);
    T.At(0, 0).Mark = mkNone; // the start tool may leave this in the border
    NewMap(T.Map, T.StartPoint, T.FinishPoint);
    // The loop covers the field only; the border is checked through (0, 0) below, whose changed
    // mark must survive.
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            EXPECT_EQ(T.At(X, Y).Terrain, trFree);
            EXPECT_EQ(T.At(X, Y).Cost, 1.0);
            EXPECT_EQ(T.At(X, Y).Mark, mkNone);
        }
    EXPECT_TRUE(PointsEqual(T.StartPoint, NoPoint));
    EXPECT_TRUE(PointsEqual(T.FinishPoint, NoPoint));
    EXPECT_EQ(T.At(7, 7).G, 3.5);
    EXPECT_EQ(T.At(7, 7).H, 1.25);
    EXPECT_EQ(T.At(7, 7).F, 4.75);
    EXPECT_TRUE(PointsEqual(T.At(7, 7).Parent, {6, 6}));
    EXPECT_EQ(T.At(0, 0).Mark, mkNone);
    EXPECT_EQ(T.At(0, 0).Terrain, trWall);
}

// What each whole-map operation does to one cell of every kind.
struct TClearCase {
    std::uint8_t MarkBefore;
    std::uint8_t AfterClearSearchMarks;
};
// GoogleTest finds this by argument-dependent lookup to print the parameter. The cast matters
// because a std::uint8_t would be streamed as a character.
void PrintTo(const TClearCase& C, std::ostream* S) {
    *S << "mark " << int(C.MarkBefore);
}

class ClearSearchMarksByMark : public ::testing::TestWithParam<TClearCase> {};

TEST_P(ClearSearchMarksByMark, TouchesOnlySearchMarks) {
    TTestGrid T;
    T.SetTerrain(20, 30, trWeight4);
    // A reference into the map, so the checks after the call read the cell as the operation left
    // it.
    TCell& C = T.At(20, 30);
    C.Mark = GetParam().MarkBefore;
    C.G = 7.0;
    C.Parent = {19, 30};
    ClearSearchMarks(T.Map);
    EXPECT_EQ(C.Mark, GetParam().AfterClearSearchMarks);
    EXPECT_EQ(C.Terrain, trWeight4);
    EXPECT_EQ(C.Cost, 5.0);
    EXPECT_EQ(C.G, 7.0);
    EXPECT_TRUE(PointsEqual(C.Parent, {19, 30}));
}

INSTANTIATE_TEST_SUITE_P(Marks, ClearSearchMarksByMark,
                         ::testing::Values(TClearCase{mkPath, mkNone}, TClearCase{mkNone, mkNone},
                                           TClearCase{mkOpen, mkNone}, TClearCase{mkClosed, mkNone},
                                           TClearCase{mkStart, mkStart},
                                           TClearCase{mkFinish, mkFinish}));

TEST(ResetForSearch, DropsEveryMarkAndParentAndKeepsTerrainAndValues) {
    TTestGrid T;
    Scribble(T);
    ResetForSearch(T.Map);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            // This holds at (5, 5) and (9, 9) too, where Scribble placed the start and finish.
            EXPECT_EQ(T.At(X, Y).Mark, mkNone);
            EXPECT_TRUE(PointsEqual(T.At(X, Y).Parent, NoPoint));
        }
    EXPECT_EQ(T.At(3, 3).Terrain, trWall);
    EXPECT_EQ(T.At(3, 3).Cost, 100000.0);
    EXPECT_EQ(T.At(4, 4).Cost, 15.0);
    // The old F outlives the reset, so a value in a cell does not show that the current search
    // reached it.
    EXPECT_EQ(T.At(7, 7).F, 4.75);
    // The points stay: the next search starts from them.
    EXPECT_TRUE(PointsEqual(T.StartPoint, {5, 5}));
    EXPECT_TRUE(PointsEqual(T.FinishPoint, {9, 9}));
}

TEST(PointsEqual, ComparesBothCoordinates) {
    EXPECT_TRUE(PointsEqual({3, 7}, {3, 7}));
    // Swapped coordinates catch a comparison that ignores which is X and which is Y.
    EXPECT_FALSE(PointsEqual({3, 7}, {7, 3}));
    EXPECT_FALSE(PointsEqual({3, 7}, {3, 8}));
    EXPECT_TRUE(PointsEqual(NoPoint, NoPoint));
}

} // namespace

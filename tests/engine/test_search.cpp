// SPDX-License-Identifier: MIT
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The estimate, written out independently: Chebyshev distance plus 0.001 times the
// absolute cross product, in extended precision, rounded to double once.
double ExpectedH(TGridPoint P, TGridPoint Start, TGridPoint Finish) {
    // DX, DY lead from the finish to P and SX, SY from the finish to the start; the coordinate
    // differences are formed as plain integers and then widened.
    const long double DX = P.X - Finish.X, DY = P.Y - Finish.Y;
    const long double SX = Start.X - Finish.X, SY = Start.Y - Finish.Y;
    // Zero when P lies on the straight line through start and finish, and larger the further P
    // strays from it, so it separates cells at equal distance. For (11, 10) in the worked example
    // it is |(-2)(-2) - (-3)(-2)| = 2, which gives H = 2 + 0.002 = 2.002.
    const long double Cross = std::fabs(DX * SY - SX * DY);
    return static_cast<double>(std::fmax(std::fabs(DX), std::fabs(DY)) + 0.001L * Cross);
}

double ExpectedG(double Cost, bool Diagonal, double ParentG) {
    // The factor is the double nearest 1.42, widened. Writing 1.42L could give a different value,
    // and the exact comparisons below could then fail in the last bit.
    const long double Factor = Diagonal ? static_cast<long double>(1.42) : 1.0L;
    // The sum is rounded to double only here, once per step, and the rounded G is what the next
    // step along the route builds on.
    return static_cast<double>(Cost * Factor + static_cast<long double>(ParentG));
}

double ExpectedF(double H, double G) {
    return static_cast<double>(static_cast<long double>(H) + static_cast<long double>(G));
}

constexpr TGridPoint ExampleStart{10, 10};
constexpr TGridPoint ExampleFinish{13, 12};

struct TOpened {
    int X, Y;
    double G, F; // to three decimals
};

TEST(WorkedExample, ValuesMarksAndParentChain) {
    TTestGrid T;
    ResetForSearch(T.Map);
    ASSERT_TRUE(FindPath(ExampleStart, ExampleFinish, T.Map));

    // Rows stand in the order the cells are opened: eight from (10, 10), three from (11, 10),
    // three from (11, 11) and two from (12, 11). The finish has no row because it is never opened.
    const TOpened Table[] = {
        {10, 9, 1, 4.003},     {11, 9, 1.42, 4.425},  {11, 10, 1, 3.002},    {11, 11, 1.42, 3.421},
        {10, 11, 1, 4.003},    {9, 11, 1.42, 5.425},  {9, 10, 1, 5.002},     {9, 9, 1.42, 5.421},
        {12, 9, 2.42, 5.427},  {12, 10, 2, 4.004},    {12, 11, 2.42, 3.421}, {12, 12, 2.84, 3.842},
        {11, 12, 2.42, 4.424}, {10, 12, 2.84, 5.846}, {13, 10, 3.84, 5.846}, {13, 11, 3.42, 4.423}};
    // Each cell is checked twice: loosely against the handwritten figures, then bit for bit
    // against the formula applied to its parent's stored G. For (12, 12) the parent (11, 11) has G
    // 1.42, so G = 2.84, H = 1.002 and F = 3.842.
    for (const TOpened& O : Table) {
        const TCell& C = T.At(O.X, O.Y);
        SCOPED_TRACE(::testing::Message() << "(" << O.X << "," << O.Y << ")");
        EXPECT_NEAR(C.G, O.G, 0.0005);
        EXPECT_NEAR(C.F, O.F, 0.0005);
        const TGridPoint P = C.Parent;
        // A step is diagonal only when both coordinates change.
        const bool Diagonal = P.X != O.X && P.Y != O.Y;
        const double G = ExpectedG(1.0, Diagonal, T.At(P.X, P.Y).G);
        EXPECT_EQ(C.G, G);
        EXPECT_EQ(C.F, ExpectedF(ExpectedH({O.X, O.Y}, ExampleStart, ExampleFinish), G));
    }
    const TCell& S = T.At(10, 10);
    EXPECT_EQ(S.G, 0.0);
    // The cross product of the start with itself is zero, leaving max(3, 2) = 3 exactly, so no
    // tolerance is needed.
    EXPECT_EQ(S.H, 3.0);
    EXPECT_EQ(S.F, 3.0);

    int Open = 0, Closed = 0, Other = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::uint8_t M = T.At(X, Y).Mark;
            Open += M == mkOpen;
            Closed += M == mkClosed;
            Other += M != mkOpen && M != mkClosed && M != mkNone;
        }
    // Sixteen cells are opened besides the start and three of them are expanded, leaving 13.
    EXPECT_EQ(Open, 13);
    EXPECT_EQ(Closed, 3);
    // The start and the finish, which carry marks of their own.
    EXPECT_EQ(Other, 2);
    for (TGridPoint P : {TGridPoint{11, 10}, TGridPoint{11, 11}, TGridPoint{12, 11}})
        EXPECT_EQ(T.At(P.X, P.Y).Mark, mkClosed);
    EXPECT_EQ(S.Mark, mkStart);
    EXPECT_EQ(T.At(13, 12).Mark, mkFinish);
    EXPECT_EQ(T.At(13, 12).G, 0.0); // never written for the finish

    std::vector<std::pair<int, int>> Chain;
    // Parents lead backwards from the finish, and the walk ends because the start's parent is
    // NoPoint.
    for (TGridPoint P = ExampleFinish; !PointsEqual(P, NoPoint); P = T.At(P.X, P.Y).Parent)
        Chain.emplace_back(P.X, P.Y);
    // (11, 11) was expanded but is not on the route: (12, 11) had already been opened from (11,
    // 10) and kept that parent.
    EXPECT_EQ(Chain, (std::vector<std::pair<int, int>>{{13, 12}, {12, 11}, {11, 10}, {10, 10}}));
}

// A finish on each of the start's eight neighbours is found in the first expansion:
// the directions before it are opened, the ones after it are never looked at.
class FinishNextToStart : public ::testing::TestWithParam<int> {};

TEST_P(FinishNextToStart, OnlyTheStartIsExpanded) {
    const int D = GetParam();
    TTestGrid T;
    const TGridPoint S{20, 20};
    // Directions is indexed from 1 to 8, and its order is the order in which neighbours are tried.
    const TGridPoint F{S.X + Directions[D].DX, S.Y + Directions[D].DY};
    ResetForSearch(T.Map);
    ASSERT_TRUE(FindPath(S, F, T.Map));
    EXPECT_TRUE(PointsEqual(T.At(F.X, F.Y).Parent, S));
    EXPECT_EQ(T.At(F.X, F.Y).Mark, mkFinish);
    EXPECT_EQ(T.At(S.X, S.Y).Mark, mkStart);
    for (int i = 1; i <= 8; ++i) {
        if (i == D)
            continue;
        const TCell& N = T.At(S.X + Directions[i].DX, S.Y + Directions[i].DY);
        // With D = 3, directions 1 and 2 are open and 4 to 8 carry no mark.
        const std::uint8_t Want = i < D ? mkOpen : mkNone;
        EXPECT_EQ(N.Mark, Want) << "direction " << i;
    }
}

// Range leaves out its upper bound, so this runs directions 1 to 8.
INSTANTIATE_TEST_SUITE_P(Directions, FinishNextToStart, ::testing::Range(1, 9));

// Searches that cannot reach the finish expand every cell they can reach.
struct TNoPathCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    void (*Build)(TTestGrid&);
    TGridPoint Start, Finish;
    int Expanded; // closed cells at the end, the start not counted
};
// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// case.
void PrintTo(const TNoPathCase& C, std::ostream* S) {
    *S << C.Name;
}

void WallOnFinish(TTestGrid& T) {
    T.SetTerrain(30, 30, trWall);
}
// The finish cell itself stays free; only its eight neighbours become walls.
void FinishWalledIn(TTestGrid& T) {
    for (int i = 0; i < 8; ++i)
        T.SetTerrain(30 + Directions[i + 1].DX, 30 + Directions[i + 1].DY, trWall);
}
// Leaves columns 1 to 9 on the start's side, which is 9 * MapSize cells.
void SplitField(TTestGrid& T) {
    for (int Y = 1; Y <= MapSize; ++Y)
        T.SetTerrain(10, Y, trWall);
}
void Nothing(TTestGrid&) {}

class NoPath : public ::testing::TestWithParam<TNoPathCase> {};

TEST_P(NoPath, ExpandsEveryReachableCell) {
    const TNoPathCase& K = GetParam();
    TTestGrid T;
    K.Build(T);
    ResetForSearch(T.Map);
    EXPECT_FALSE(FindPath(K.Start, K.Finish, T.Map));
    EXPECT_EQ(CountMark(T.Map, mkClosed), K.Expanded);
    // The search gives up only once its list is empty, so no opened cell is left unexpanded.
    EXPECT_EQ(CountMark(T.Map, mkOpen), 0);
    EXPECT_EQ(T.At(K.Start.X, K.Start.Y).Mark, mkStart);
}

// Each count is the reachable cells less the start. FinishWalledIn loses ten: eight walls, the
// finish they enclose and the start. A search from a cell to itself is expected to fail after
// covering the whole reachable area.
INSTANTIATE_TEST_SUITE_P(
    Maps, NoPath,
    ::testing::Values(
        TNoPathCase{"StartIsFinish", Nothing, {7, 7}, {7, 7}, FieldCellCount - 1},
        TNoPathCase{"FinishOnWall", WallOnFinish, {1, 1}, {30, 30}, FieldCellCount - 2},
        TNoPathCase{"FinishWalledIn", FinishWalledIn, {1, 1}, {30, 30}, FieldCellCount - 10},
        TNoPathCase{"StartIsFinishBehindWall", SplitField, {3, 3}, {3, 3}, 9 * MapSize - 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The estimate the tooltip and the replay show is the one the search added to G:
// a finish walled in, so that every other cell is opened, seen from starts on
// every side of it and from the corners.
TEST(SearchEstimate, IsWhatTheSearchAddedToEveryCell) {
    const struct {
        TGridPoint Start, Finish;
    } Cases[] = {{{1, 1}, {30, 30}},   {{56, 1}, {30, 30}}, {{1, 56}, {30, 30}},
                 {{56, 56}, {30, 30}}, {{30, 2}, {30, 30}}, {{1, 1}, {56, 56}},
                 {{56, 56}, {1, 1}},   {{3, 50}, {54, 2}}};
    for (const auto& K : Cases) {
        TTestGrid T;
        for (int i = 1; i <= 8; ++i) {
            const int X = K.Finish.X + Directions[i].DX, Y = K.Finish.Y + Directions[i].DY;
            // A finish in a corner has neighbours outside the field, which must not be written.
            if (X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize)
                T.SetTerrain(X, Y, trWall);
        }
        ResetForSearch(T.Map);
        ASSERT_FALSE(FindPath(K.Start, K.Finish, T.Map));
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = T.At(X, Y);
                // Walls and the enclosed finish were never opened, so they hold no F to compare.
                if (C.Mark != mkClosed && C.Mark != mkStart)
                    continue;
                const double H = SearchEstimate({X, Y}, K.Start, K.Finish);
                ASSERT_EQ(H, ExpectedH({X, Y}, K.Start, K.Finish)) << X << "," << Y;
                ASSERT_EQ(C.F, ExpectedF(H, C.G)) << X << "," << Y;
            }
    }
}

TEST(StartAndFinishCells, TheirTerrainAndCostPlayNoPart) {
    const TGridPoint S{5, 40}, F{45, 12};
    // The reference: the same search with both end cells left free.
    TTestGrid Plain;
    ResetForSearch(Plain.Map);
    ASSERT_TRUE(FindPath(S, F, Plain.Map));
    for (std::uint8_t Terrain : {trWall, trWeight1, trWeight5}) {
        TTestGrid T;
        T.SetTerrain(S.X, S.Y, Terrain);
        // The finish may not be a wall, since a walled finish cannot be reached, so the wall case
        // gives it a weight instead.
        T.SetTerrain(F.X, F.Y, Terrain == trWall ? trWeight1 : Terrain);
        ResetForSearch(T.Map);
        // The cast makes the terrain print as a number; a std::uint8_t would print as a character.
        ASSERT_TRUE(FindPath(S, F, T.Map)) << int(Terrain);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                ASSERT_EQ(T.At(X, Y).Mark, Plain.At(X, Y).Mark) << X << "," << Y;
                ASSERT_EQ(T.At(X, Y).G, Plain.At(X, Y).G) << X << "," << Y;
            }
    }
}

TEST(Steps, ADiagonalBetweenTwoWallsIsTaken) {
    TTestGrid T;
    // Column 6 is a wall except (6, 6); row 6 left of it too: the only way is the diagonal.
    for (int Y = 1; Y <= MapSize; ++Y)
        if (Y != 6)
            T.SetTerrain(6, Y, trWall);
    T.SetTerrain(6, 5, trWall);
    T.SetTerrain(5, 6, trWall);
    ResetForSearch(T.Map);
    // (6, 5) and (5, 6), the two cells that touch both (5, 5) and (6, 6), are walls, so success
    // shows that they do not block the diagonal.
    ASSERT_TRUE(FindPath({5, 5}, {7, 7}, T.Map));
    EXPECT_TRUE(PointsEqual(T.At(7, 7).Parent, {6, 6}));
    EXPECT_TRUE(PointsEqual(T.At(6, 6).Parent, {5, 5}));
    EXPECT_EQ(T.At(6, 6).G, 1.42);
}

TEST(Steps, AnOpenCellKeepsItsFirstRouteWhenACheaperOneComesLater) {
    TTestGrid T;
    // (11, 11) costs 20: reached diagonally from the start it gets 20 * 1.42; the
    // later route through (11, 10) would cost 1 + 20 and is not taken.
    T.SetTerrain(11, 11, trWeight1);
    ResetForSearch(T.Map);
    // The result does not matter here, only the cells around the start. (11, 10) lies on the
    // straight line to the finish with F = 1 + 9 = 10, the lowest of the first eight, so it is
    // expanded next.
    FindPath({10, 10}, {20, 10}, T.Map);
    ASSERT_EQ(T.At(11, 10).Mark, mkClosed); // the cheaper route was offered
    EXPECT_TRUE(PointsEqual(T.At(11, 11).Parent, {10, 10}));
    EXPECT_EQ(T.At(11, 11).G, ExpectedG(20.0, true, 0.0));
    // Confirms that the kept route really is the dearer one: 28.4 against 1 + 20 = 21.
    EXPECT_GT(T.At(11, 11).G, ExpectedG(20.0, false, T.At(11, 10).G));
}

} // namespace

// SPDX-License-Identifier: MIT
#include "OctileCheapest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A grid from rows of text: '#' wall, '.' free, '1'..'5' the weights.
TGrid GridOf(const std::vector<std::string>& Rows) {
    // The width comes from the first row alone, so the list must not be empty and no later row may
    // be shorter than the first.
    TGrid G(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()));
    for (int Y = 1; Y <= G.Height(); ++Y)
        for (int X = 1; X <= G.Width(); ++X) {
            // Cells count from 1 and text from 0, hence the - 1: cell (3, 1) is Rows[0][2].
            const char C = Rows[static_cast<std::size_t>(Y - 1)][static_cast<std::size_t>(X - 1)];
            // Whatever is neither '#' nor '.' is taken for a digit unchecked; '3' becomes
            // trWeight1 + 2.
            G.SetTerrain({X, Y}, C == '#'   ? trWall
                                 : C == '.' ? trFree
                                            : static_cast<std::uint8_t>(trWeight1 + (C - '1')));
        }
    return G;
}

TEST(OctileCost, ComparesWholeSumsExactly) {
    // Pell pairs: A / B close to the square root of 2 from either side.
    const struct {
        // The straight part comes first, then the diagonal part, which counts times the square
        // root of 2: {5, 2} is about 7.83 and {4, 3} about 8.24.
        TOctileCost A, B;
        bool Cheaper;
    } Cases[] = {
        {{577, 0}, {0, 408}, false}, // 408 * 1.41421356... = 576.9991...
        {{0, 408}, {577, 0}, true},
        {{1136689, 0}, {0, 803761}, true}, // 803761 * sqrt 2 = 1136689.0000004
        {{0, 803761}, {1136689, 0}, false},
        {{3, 1}, {3, 1}, false}, // equal
        {{5, 2}, {4, 3}, true},  // 1 < sqrt 2
        {{4, 3}, {5, 2}, false},
        {{1, 0}, {0, 1}, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Cheaper(C.A, C.B), C.Cheaper) << C.A.Straight << "+" << C.A.Diagonal << "r2 < "
                                                << C.B.Straight << "+" << C.B.Diagonal << "r2";
}

TEST(OctileCost, FollowsTheOctileRules) {
    const struct {
        const char* Why;
        std::vector<std::string> Rows;
        TGridPoint Start, Finish;
        // Empty when no route exists. Entering a cell is what costs, so the start is free: ".5"
        // from the left gives 2, the weight alone.
        std::optional<TOctileCost> Want;
    } Cases[] = {
        {"diagonals", {"...", "...", "..."}, {1, 1}, {3, 3}, TOctileCost{0, 2}},
        {"one cell", {"..."}, {2, 1}, {2, 1}, TOctileCost{0, 0}},
        {"no corner cutting", {".#", ".."}, {1, 1}, {2, 2}, TOctileCost{2, 0}},
        {"the finish's cost is paid", {".5"}, {1, 1}, {2, 1}, TOctileCost{2, 0}},
        {"a detour round a weight", {".1.", "..."}, {1, 1}, {3, 1}, TOctileCost{0, 2}},
        {"walled off", {".#."}, {1, 1}, {3, 1}, std::nullopt},
        {"a finish on a wall", {".#"}, {1, 1}, {2, 1}, std::nullopt},
    };
    for (const auto& C : Cases) {
        const std::optional<TOctileCost> Got =
            CheapestOctileCost(GridOf(C.Rows), C.Start, C.Finish);
        // An assertion rather than an expectation, because both values are read below once Got is
        // known to hold one.
        ASSERT_EQ(Got.has_value(), C.Want.has_value()) << C.Why;
        if (Got) {
            EXPECT_EQ(Got->Straight, C.Want->Straight) << C.Why;
            EXPECT_EQ(Got->Diagonal, C.Want->Diagonal) << C.Why;
        }
    }
}

TEST(OctileCost, RefusesACostThatIsNotAWholeNumberFrom1To1000) {
    const struct {
        double Cost;
        bool Refused;
    } Cases[] = {
        {1.0, false},   {1000.0, false}, {1.5, true},          {0.0, true},
        {1001.0, true}, {-3.0, true},    {std::nan(""), true},
    };
    for (const auto& C : Cases) {
        // A single row leaves one route, so the weighted finish is paid exactly once, after a free
        // cell costing 1. A fresh grid for each case keeps one cost from leaking into the next.
        TGrid G = GridOf({"..3"});
        G.SetCost(trWeight3, C.Cost);
        if (C.Refused) {
            EXPECT_THROW(CheapestOctileCost(G, {1, 1}, {3, 1}), std::invalid_argument) << C.Cost;
        } else {
            const std::optional<TOctileCost> Got = CheapestOctileCost(G, {1, 1}, {3, 1});
            ASSERT_TRUE(Got) << C.Cost;
            // The cast loses nothing, since the accepted costs are whole: 1000 gives 1 + 1000 =
            // 1001.
            EXPECT_EQ(Got->Straight, 1 + static_cast<std::int64_t>(C.Cost)) << C.Cost;
        }
    }
}

// Every simple route from the start, by depth-first search, summed as whole
// numbers: the independent figure on grids small enough to try them all.
class TEveryRoute {
public:
    // The grid is held by reference and must outlive this object.
    explicit TEveryRoute(const TGrid& G) : G(G), Used(G.CellCount()) {}
    std::optional<TOctileCost> Cheapest(TGridPoint Start, TGridPoint Finish) {
        Best.reset();
        Target = Finish;
        // Visit compares only the cells it steps into with the target and never steps back onto
        // the start, so a route of no steps has to be answered here.
        if (PointsEqual(Start, Finish))
            return TOctileCost{};
        Visit(Start, {});
        return Best;
    }

private:
    // Contains goes first, so that Passable is asked only about cells on the grid.
    bool Open(TGridPoint P) const { return G.Contains(P) && G.Passable(P); }
    void Visit(TGridPoint P, TOctileCost Cost) {
        // Marks the cells of the route being tried, which keeps it simple and the recursion
        // finite. The start gets here without an Open test, so a route may leave a walled start.
        Used[G.Index(P)] = true;
        for (int DX = -1; DX <= 1; ++DX)
            for (int DY = -1; DY <= 1; ++DY) {
                const TGridPoint N{P.X + DX, P.Y + DY};
                // Open is tested before Used, so a cell off the grid is never turned into an
                // index.
                if ((DX == 0 && DY == 0) || !Open(N) || Used[G.Index(N)])
                    continue;
                // A diagonal needs both cells beside it open; one wall is enough to forbid it.
                if (DX != 0 && DY != 0 && (!Open({P.X + DX, P.Y}) || !Open({P.X, P.Y + DY})))
                    continue;
                // A copy, so that each direction adds to the same cost so far.
                TOctileCost Next = Cost;
                (DX != 0 && DY != 0 ? Next.Diagonal : Next.Straight) +=
                    static_cast<std::int64_t>(G.Cost(G.Terrain(N)));
                // A route ends at the finish, which is never marked, so later routes can still
                // reach it.
                if (PointsEqual(N, Target)) {
                    if (!Best || Cheaper(Next, *Best))
                        Best = Next;
                } else {
                    Visit(N, Next);
                }
            }
        // Frees the cell again for routes that come to it another way.
        Used[G.Index(P)] = false;
    }
    const TGrid& G;
    std::vector<bool> Used;
    TGridPoint Target;
    std::optional<TOctileCost> Best;
};

TEST(OctileCost, MatchesEveryRouteTriedOnSmallGrids) {
    std::mt19937 Random(17);
    int Reachable = 0;
    for (int Round = 0; Round < 120; ++Round) {
        // Sides of 2 to 4, at most 16 cells, keep the number of simple routes small enough to try.
        const int W = 2 + static_cast<int>(Random() % 3), H = 2 + static_cast<int>(Random() % 3);
        TGrid G(W, H);
        for (int X = 1; X <= W; ++X)
            for (int Y = 1; Y <= H; ++Y) {
                // Of ten rolls, 0 and 1 give a wall, 2 to 5 a free cell and 6 to 9 the first four
                // weights: 8 becomes trWeight1 + 2.
                const unsigned Roll = Random() % 10;
                G.SetTerrain({X, Y}, Roll < 2   ? trWall
                                     : Roll < 6 ? trFree
                                                : static_cast<std::uint8_t>(trWeight1 + Roll - 6));
            }
        // Nothing keeps the two ends off walls or apart, so those cases are compared as well.
        const TGridPoint S{1 + static_cast<int>(Random() % static_cast<unsigned>(W)),
                           1 + static_cast<int>(Random() % static_cast<unsigned>(H))};
        const TGridPoint F{1 + static_cast<int>(Random() % static_cast<unsigned>(W)),
                           1 + static_cast<int>(Random() % static_cast<unsigned>(H))};
        const std::optional<TOctileCost> Want = TEveryRoute(G).Cheapest(S, F);
        const std::optional<TOctileCost> Got = CheapestOctileCost(G, S, F);
        SCOPED_TRACE("round " + std::to_string(Round));
        ASSERT_EQ(Got.has_value(), Want.has_value());
        if (Want) {
            // The same cost is the same parts: the square root of 2 is irrational.
            EXPECT_EQ(Got->Straight, Want->Straight);
            EXPECT_EQ(Got->Diagonal, Want->Diagonal);
            ++Reachable;
        }
    }
    EXPECT_GT(Reachable, 40); // both outcomes were tried
}

} // namespace

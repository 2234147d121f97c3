// SPDX-License-Identifier: MIT
// The textbook searches skip the steps that the expanded cell's parent took already
// at least as cheaply. Skipping must change nothing: each search is run with the
// skipping and without it, and the two records must agree event for event, bit for
// bit, on small grids where a wrong skip would show (walls beside the parent and at
// the corners of its steps, weighted cells beside cheap ones, grids of one cost
// other than 1, a cost of zero, the start and the finish anywhere).

#include "GridGenerators.h"
#include "GridSearchLoop.h"
#include "SearchRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace GridDetail;

template <bool ByParent> using TAstarSteps = TSearchPolicy<false, true, true, true, ByParent>;
template <bool ByParent> using TDijkstraSteps = TSearchPolicy<false, true, true, false, ByParent>;
template <bool ByParent> using TGreedySteps = TSearchPolicy<false, false, false, true, ByParent>;

template <class Rules, class Policy>
TSearchRecord Recorded(const TGrid& Grid, TGridPoint S, TGridPoint F, TSearchOutcome& Out) {
    TGridSearch Search;
    TSearchRecord Record;
    TSearchRecorder Recorder(Record, S, F);
    Out = RunGridLoop<Rules, Policy>(Grid, Search, S, F, Search.Heap, Recorder);
    return Record;
}

bool SameBits(double A, double B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

std::string Describe(const TSearchEvent& E) {
    return std::to_string(static_cast<int>(E.Kind)) + " (" + std::to_string(E.Cell.X) + ", " +
           std::to_string(E.Cell.Y) + ") from (" + std::to_string(E.Parent.X) + ", " +
           std::to_string(E.Parent.Y) + ") dir " + std::to_string(E.Direction) + " G " +
           std::to_string(E.G) + " F " + std::to_string(E.F);
}

// The first event where the two records part, or empty.
std::string FirstDifference(const TSearchRecord& A, const TSearchRecord& B) {
    const std::size_t N = A.Events.size() < B.Events.size() ? A.Events.size() : B.Events.size();
    for (std::size_t K = 0; K < N; ++K) {
        const TSearchEvent &X = A.Events[K], &Y = B.Events[K];
        if (X.Kind != Y.Kind || X.Direction != Y.Direction || !PointsEqual(X.Cell, Y.Cell) ||
            !PointsEqual(X.Parent, Y.Parent) || !SameBits(X.G, Y.G) || !SameBits(X.F, Y.F))
            return "event " + std::to_string(K) + ": " + Describe(X) + " against " + Describe(Y);
    }
    if (A.Events.size() != B.Events.size())
        return std::to_string(A.Events.size()) + " events against " +
               std::to_string(B.Events.size());
    return {};
}

template <class Rules, template <bool> class Policy>
void ExpectSameWithAndWithout(const TGrid& Grid, TGridPoint S, TGridPoint F, const char* Name) {
    SCOPED_TRACE(Name);
    TSearchOutcome With, Without;
    const TSearchRecord A = Recorded<Rules, Policy<true>>(Grid, S, F, With);
    const TSearchRecord B = Recorded<Rules, Policy<false>>(Grid, S, F, Without);
    EXPECT_EQ(FirstDifference(A, B), "");
    EXPECT_EQ(With.Found, Without.Found);
    EXPECT_TRUE(SameBits(With.PathCost, Without.PathCost));
    EXPECT_EQ(With.Opened, Without.Opened);
    EXPECT_EQ(With.Expanded, Without.Expanded);
}

void ExpectAllSame(const TGrid& Grid, TGridPoint S, TGridPoint F) {
    ExpectSameWithAndWithout<TOctileRules, TAstarSteps>(Grid, S, F, "astar, octile");
    ExpectSameWithAndWithout<TOctileRules, TDijkstraSteps>(Grid, S, F, "dijkstra, octile");
    ExpectSameWithAndWithout<TOctileRules, TGreedySteps>(Grid, S, F, "greedy, octile");
    ExpectSameWithAndWithout<TWindowRules, TAstarSteps>(Grid, S, F, "astar, astar-grid");
    ExpectSameWithAndWithout<TWindowRules, TDijkstraSteps>(Grid, S, F, "dijkstra, astar-grid");
    ExpectSameWithAndWithout<TWindowRules, TGreedySteps>(Grid, S, F, "greedy, astar-grid");
}

// Rows of '#' (wall), '.' (free), '1'..'5' (trWeight1..trWeight5), 'S' and 'F' (free
// cells, the start and the finish).
struct TDrawn {
    const char* Name;
    std::vector<const char*> Rows;
};

const TDrawn Drawn[] = {
    // Walls at the corners of the steps from the start and from its neighbours.
    {"WallsBesideTheParent", {"#.#.#", ".S.#.", "#...#", ".#.F.", "#.#.#"}},
    // A cheap corridor beside expensive cells: the diagonal from the parent into an
    // expensive cell costs more than two straight steps through the cheap one.
    {"ExpensiveBesideCheap", {"11111", "S...F", "11111"}},
    {"CheapBesideExpensive", {"..5..", "S151F", "..5.."}},
    // One class everywhere, cost 10: the grid of one cost other than 1.
    {"OneCostOfTen", {"33333", "3S3#3", "33#33", "3#3F3", "33333"}},
    // Diagonals between walls, taken under the window's rules only.
    {"Checkers", {"S#.#.", "#.#.#", ".#.#.", "#.#.#", ".#.#F"}},
    {"StartBesideFinish", {"SF", ".."}},
    {"Walled", {"S#.", "##.", "..F"}},
};

TGrid GridOf(const TDrawn& D, TGridPoint& S, TGridPoint& F) {
    const int H = static_cast<int>(D.Rows.size());
    const int W = static_cast<int>(std::strlen(D.Rows[0]));
    TGrid Grid(W, H);
    for (int Y = 1; Y <= H; ++Y)
        for (int X = 1; X <= W; ++X) {
            const char C = D.Rows[static_cast<std::size_t>(Y - 1)][X - 1];
            if (C == 'S')
                S = {X, Y};
            if (C == 'F')
                F = {X, Y};
            // Class N is trWeightN: '1' the dearest (20), '5' the cheapest weight (2).
            Grid.SetTerrain({X, Y}, C == '#'               ? trWall
                                    : C >= '1' && C <= '5' ? static_cast<std::uint8_t>(C - '0')
                                                           : trFree);
        }
    return Grid;
}

TEST(ParentSteps, DrawnGridsFromEveryCell) {
    for (const TDrawn& D : Drawn) {
        SCOPED_TRACE(D.Name);
        TGridPoint S, F;
        const TGrid Grid = GridOf(D, S, F);
        ExpectAllSame(Grid, S, F);
        // Every cell as the start, so that every cell is a parent in some search.
        for (int Y = 1; Y <= Grid.Height(); ++Y)
            for (int X = 1; X <= Grid.Width(); ++X)
                ExpectAllSame(Grid, {X, Y}, F);
    }
}

// Small grids drawn at random: walls, weights, one cost, a cost of zero.
TEST(ParentSteps, RandomSmallGrids) {
    std::uint32_t State = 12345;
    const auto Next = [&](std::uint32_t N) {
        State = State * 1664525u + 1013904223u;
        return (State >> 8) % N;
    };
    for (int K = 0; K < 300; ++K) {
        const int W = 1 + static_cast<int>(Next(9)), H = 1 + static_cast<int>(Next(9));
        TGrid Grid(W, H);
        const std::uint32_t Kind = Next(4); // free, one weight, mixed weights, zero cost
        const auto Class = static_cast<std::uint8_t>(1 + Next(6));
        for (int Y = 1; Y <= H; ++Y)
            for (int X = 1; X <= W; ++X) {
                std::uint8_t T = Kind == 1   ? Class
                                 : Kind == 2 ? static_cast<std::uint8_t>(1 + Next(6))
                                             : trFree;
                if (Next(100) < 30)
                    T = trWall;
                Grid.SetTerrain({X, Y}, T);
            }
        if (Kind == 3)
            Grid.SetCost(trFree, 0.0);
        const TGridPoint S{1 + static_cast<int>(Next(static_cast<std::uint32_t>(W))),
                           1 + static_cast<int>(Next(static_cast<std::uint32_t>(H)))};
        const TGridPoint F{1 + static_cast<int>(Next(static_cast<std::uint32_t>(W))),
                           1 + static_cast<int>(Next(static_cast<std::uint32_t>(H)))};
        SCOPED_TRACE("grid " + std::to_string(K));
        ExpectAllSame(Grid, S, F);
    }
}

// The generated kinds at a size where long routes and big open lists arise.
TEST(ParentSteps, GeneratedGrids) {
    const TGridRecipe Recipes[] = {
        {TGridKind::Weights, 48, 40, 3, 0},      {TGridKind::Random, 60, 45, 4, 0.35},
        {TGridKind::Maze, 41, 41, 5, 0},         {TGridKind::Rooms, 64, 50, 6, 0},
        {TGridKind::Checkerboard, 33, 33, 7, 0}, {TGridKind::Streets, 80, 80, 8, 0},
    };
    for (const TGridRecipe& R : Recipes) {
        SCOPED_TRACE(static_cast<int>(R.Kind));
        const TGrid Grid = GenerateGrid(R);
        if (const auto Far = FarApartCells(Grid))
            ExpectAllSame(Grid, Far->Start, Far->Finish);
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// The searches of any grid against a plain Dijkstra written here from scratch in
// long double: the optimal searches give its cost, the others never less, and every
// route found is one the rules allow and costs what the search says.

#include "GridGenerators.h"
#include "GridRecord.h"
#include "GridSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The diagonal factor and the corner rule, stated again without the library.
long double DiagonalOf(TRules R) {
    return R == TRules::Octile ? std::sqrt(2.0L) : static_cast<long double>(1.42);
}

bool StepAllowed(const TGrid& G, TGridPoint From, int DX, int DY, TRules R) {
    const TGridPoint To{From.X + DX, From.Y + DY};
    if (!G.Contains(To) || G.Terrain(To) == trWall)
        return false;
    if (R == TRules::Octile && DX != 0 && DY != 0) {
        const TGridPoint A{From.X + DX, From.Y}, B{From.X, From.Y + DY};
        if (G.Terrain(A) == trWall || G.Terrain(B) == trWall)
            return false;
    }
    return true;
}

std::optional<long double> PlainDijkstra(const TGrid& G, TGridPoint S, TGridPoint F, TRules R) {
    const auto Key = [&](TGridPoint P) {
        return static_cast<std::size_t>(P.Y - 1) * static_cast<std::size_t>(G.Width()) +
               static_cast<std::size_t>(P.X - 1);
    };
    std::vector<long double> Dist(
        static_cast<std::size_t>(G.Width()) * static_cast<std::size_t>(G.Height()), INFINITY);
    using TItem = std::pair<long double, std::size_t>;
    std::priority_queue<TItem, std::vector<TItem>, std::greater<TItem>> Queue;
    Dist[Key(S)] = 0;
    Queue.push({0, Key(S)});
    while (!Queue.empty()) {
        const auto [D, K] = Queue.top();
        Queue.pop();
        if (D > Dist[K])
            continue;
        const TGridPoint P{static_cast<int>(K % static_cast<std::size_t>(G.Width())) + 1,
                           static_cast<int>(K / static_cast<std::size_t>(G.Width())) + 1};
        if (PointsEqual(P, F))
            return D;
        for (int DX = -1; DX <= 1; ++DX)
            for (int DY = -1; DY <= 1; ++DY) {
                if ((DX == 0 && DY == 0) || !StepAllowed(G, P, DX, DY, R))
                    continue;
                const TGridPoint N{P.X + DX, P.Y + DY};
                const long double Step = static_cast<long double>(G.Cost(G.Terrain(N))) *
                                         (DX != 0 && DY != 0 ? DiagonalOf(R) : 1.0L);
                if (D + Step < Dist[Key(N)]) {
                    Dist[Key(N)] = D + Step;
                    Queue.push({D + Step, Key(N)});
                }
            }
    }
    return std::nullopt;
}

// The route's own cost, step by step under the rules; empty when a step breaks them.
std::optional<long double> RouteCost(const TGrid& G, const std::vector<TGridPoint>& Route,
                                     TRules R) {
    long double Sum = 0;
    for (std::size_t K = 1; K < Route.size(); ++K) {
        const int DX = Route[K].X - Route[K - 1].X, DY = Route[K].Y - Route[K - 1].Y;
        if (DX < -1 || DX > 1 || DY < -1 || DY > 1 || (DX == 0 && DY == 0) ||
            !StepAllowed(G, Route[K - 1], DX, DY, R))
            return std::nullopt;
        Sum += static_cast<long double>(G.Cost(G.Terrain(Route[K]))) *
               (DX != 0 && DY != 0 ? DiagonalOf(R) : 1.0L);
    }
    return Sum;
}

struct TGridCase {
    const char* Name;
    TGridRecipe Recipe;
    int RandomPairs; // endpoint pairs drawn at random (walls included), beside the far pair
};

void PrintTo(const TGridCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TGridCase GridCases[] = {
    {"OneCell", {TGridKind::Open, 1, 1, 1, 0}, 1},
    {"OneRow", {TGridKind::Random, 9, 1, 2, 0.2}, 4},
    {"OneColumn", {TGridKind::Open, 1, 7, 3, 0}, 3},
    {"TwoByTwoWalls", {TGridKind::Random, 2, 2, 4, 0.5}, 4},
    {"SmallRandom", {TGridKind::Random, 17, 9, 5, 0.4}, 8},
    {"DenseRandom", {TGridKind::Random, 40, 31, 6, 0.45}, 8},
    {"Weights", {TGridKind::Weights, 64, 64, 7, 0}, 6},
    {"Checkerboard", {TGridKind::Checkerboard, 129, 57, 8, 0}, 4},
    {"Maze", {TGridKind::Maze, 56, 56, 9, 0}, 6},
    {"Rooms", {TGridKind::Rooms, 100, 37, 10, 0}, 6},
    {"Streets", {TGridKind::Streets, 200, 200, 11, 0}, 4},
    {"Open", {TGridKind::Open, 256, 300, 12, 0}, 3},
    {"Random300", {TGridKind::Random, 300, 300, 13, 0.25}, 3},
    {"Random1024", {TGridKind::Random, 1024, 1024, 14, 0.25}, 0},
    {"Maze1024", {TGridKind::Maze, 1024, 1024, 15, 0}, 0},
    {"Streets1024", {TGridKind::Streets, 1024, 1024, 16, 0}, 0},
};

std::vector<std::pair<TGridPoint, TGridPoint>> Endpoints(const TGrid& G, const TGridCase& Case) {
    std::vector<std::pair<TGridPoint, TGridPoint>> Out;
    if (const auto Far = FarApartCells(G))
        Out.push_back({Far->Start, Far->Finish});
    std::uint32_t State = static_cast<std::uint32_t>(Case.Recipe.Seed) * 2654435761u;
    const auto Next = [&](int N) {
        State = State * 1664525u + 1013904223u;
        return 1 + static_cast<int>((State >> 8) % static_cast<std::uint32_t>(N));
    };
    for (int K = 0; K < Case.RandomPairs; ++K) {
        const TGridPoint A{Next(G.Width()), Next(G.Height())};
        const TGridPoint B = K == 0 ? A : TGridPoint{Next(G.Width()), Next(G.Height())};
        Out.push_back({A, B});
    }
    return Out;
}

std::string Where(TGridPoint S, TGridPoint F, TRules R, TAlgorithm A) {
    return std::string(AlgorithmName(A)) + " under " + RulesName(R) + " from (" +
           std::to_string(S.X) + ", " + std::to_string(S.Y) + ") to (" + std::to_string(F.X) +
           ", " + std::to_string(F.Y) + ")";
}

class GridSearchAgainstDijkstra : public testing::TestWithParam<TGridCase> {};

TEST_P(GridSearchAgainstDijkstra, CostsAndRoutes) {
    const TGrid G = GenerateGrid(GetParam().Recipe);
    TGridSearch Search;
    for (const auto& [S, F] : Endpoints(G, GetParam())) {
        for (TRules R : AllRules) {
            const std::optional<long double> Best = PlainDijkstra(G, S, F, R);
            for (TAlgorithm A : AllAlgorithms) {
                SCOPED_TRACE(Where(S, F, R, A));
                if (!RefusalOf(G, R, A).empty()) {
                    EXPECT_THROW(Search.Run(G, S, F, R, A), std::invalid_argument);
                    continue;
                }
                const TSearchOutcome Out = Search.Run(G, S, F, R, A);
                // The window's search closes the finish when it is the start, so it
                // never reaches it; every other search reaches it at once.
                const bool Expected =
                    A == TAlgorithm::AstarGrid && PointsEqual(S, F) ? false : Best.has_value();
                ASSERT_EQ(Out.Found, Expected);
                if (!Out.Found)
                    continue;
                const long double Tolerance = 1e-9L * (1 + *Best);
                if (IsOptimal(A))
                    EXPECT_NEAR(static_cast<double>(Out.PathCost), static_cast<double>(*Best),
                                static_cast<double>(Tolerance));
                else
                    EXPECT_GE(Out.PathCost, static_cast<double>(*Best - Tolerance));
                const std::vector<TGridPoint> Route = Search.RouteCells();
                ASSERT_FALSE(Route.empty());
                EXPECT_TRUE(PointsEqual(Route.front(), S));
                EXPECT_TRUE(PointsEqual(Route.back(), F));
                const std::optional<long double> Cost = RouteCost(G, Route, R);
                ASSERT_TRUE(Cost.has_value()) << "a step the rules do not allow";
                EXPECT_NEAR(static_cast<double>(*Cost), Out.PathCost,
                            static_cast<double>(Tolerance));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, GridSearchAgainstDijkstra, testing::ValuesIn(GridCases),
                         [](const testing::TestParamInfo<TGridCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// Where the two rules part: a diagonal between two walls, which only the window's
// rules take, and the costs of a straight and a diagonal step.
TEST(GridRules, CornerAndStepCosts) {
    TGrid G(2, 2);
    G.SetTerrain({2, 1}, trWall);
    G.SetTerrain({1, 2}, trWall);
    TGridSearch Search;
    for (TAlgorithm A :
         {TAlgorithm::AstarGrid, TAlgorithm::Astar, TAlgorithm::Dijkstra, TAlgorithm::Greedy}) {
        SCOPED_TRACE(AlgorithmName(A));
        const TSearchOutcome Window = Search.Run(G, {1, 1}, {2, 2}, TRules::AstarGrid, A);
        EXPECT_TRUE(Window.Found);
        EXPECT_EQ(Window.PathCost, 1.42);
        EXPECT_FALSE(Search.Run(G, {1, 1}, {2, 2}, TRules::Octile, A).Found);
    }
    const TGrid Open(3, 3);
    const TSearchOutcome Diagonal =
        Search.Run(Open, {1, 1}, {3, 3}, TRules::Octile, TAlgorithm::Jps);
    EXPECT_TRUE(Diagonal.Found);
    EXPECT_EQ(Diagonal.PathCost, static_cast<double>(2 * std::sqrt(2.0L)));
}

TEST(GridRules, JumpPointSearchRefusals) {
    TGrid Weighted(4, 4);
    Weighted.SetTerrain({2, 2}, trWeight3);
    const TGrid Plain(4, 4);
    struct TCase {
        const char* Name;
        const TGrid& Grid;
        TRules Rules;
        bool Refused;
    } Cases[] = {
        {"window rules", Plain, TRules::AstarGrid, true},
        {"weighted cell", Weighted, TRules::Octile, true},
        {"one cost", Plain, TRules::Octile, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(RefusalOf(C.Grid, C.Rules, TAlgorithm::Jps).empty(), !C.Refused);
    }
    // A weight on every passable cell is one cost again.
    TGrid AllSwamp(3, 3, trWeight5);
    EXPECT_EQ(RefusalOf(AllSwamp, TRules::Octile, TAlgorithm::Jps), "");
}

TEST(GridSize, RefusedBeyondTheLimit) {
    struct TCase {
        int Width, Height;
        bool Refused;
    } Cases[] = {{0, 5, true},    {5, 0, true},     {4097, 1, true},
                 {1, 4097, true}, {4096, 1, false}, {1, 1, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height));
        if (C.Refused) {
            try {
                TGrid G(C.Width, C.Height);
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& E) {
                EXPECT_NE(std::string(E.what()).find("4096"), std::string::npos) << E.what();
            }
        } else {
            EXPECT_NO_THROW(TGrid(C.Width, C.Height));
        }
    }
}

// One working state for many searches: what an earlier search left, on a bigger
// grid or a wider one, never shows in a later one. Large's state is big enough to
// be mapped from the system in huge pages, the others' comes from the C library.
TEST(GridSearchState, ReusedAcrossGridsGivesWhatAFreshStateGives) {
    const TGrid Large = GenerateGrid({TGridKind::Random, 520, 300, 24, 0.3});
    const TGrid Big = GenerateGrid({TGridKind::Random, 300, 200, 21, 0.3});
    const TGrid Narrow = GenerateGrid({TGridKind::Random, 40, 90, 22, 0.3});
    const TGrid Wide = GenerateGrid({TGridKind::Maze, 301, 33, 23, 0});
    TGridSearch Reused;
    for (int Round = 0; Round < 3; ++Round)
        for (const TGrid* G : {&Big, &Narrow, &Large, &Wide, &Narrow})
            for (TAlgorithm A : AllAlgorithms) {
                const auto Ends = FarApartCells(*G);
                ASSERT_TRUE(Ends.has_value());
                TGridSearch Fresh;
                const TSearchOutcome Want =
                    Fresh.Run(*G, Ends->Start, Ends->Finish, TRules::Octile, A);
                const TSearchOutcome Got =
                    Reused.Run(*G, Ends->Start, Ends->Finish, TRules::Octile, A);
                SCOPED_TRACE(AlgorithmName(A));
                EXPECT_EQ(Got.Found, Want.Found);
                EXPECT_EQ(Got.Opened, Want.Opened);
                EXPECT_EQ(Got.Expanded, Want.Expanded);
                EXPECT_EQ(Got.PathCost, Want.PathCost);
                EXPECT_EQ(Reused.Route().size(), Fresh.Route().size());
            }
}

// A grid built whole from its codes is the grid SetTerrain builds cell by cell:
// every code, every bit of the rows and columns the jump point search and the
// textbook searches read (frame included), and the counts behind the costs.
TEST(GridFromCodes, IsTheGridBuiltCellByCell) {
    const struct {
        int Width, Height, WallPercent;
    } Cases[] = {{1, 1, 0},    {1, 1, 100},  {3, 70, 30},   {70, 3, 30}, {63, 64, 50},
                 {65, 66, 20}, {56, 56, 30}, {130, 67, 60}, {128, 1, 40}};
    std::mt19937 Random(5);
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height));
        std::vector<std::uint8_t> Codes(static_cast<std::size_t>(C.Width * C.Height));
        TGrid Slow(C.Width, C.Height);
        for (int Y = 1; Y <= C.Height; ++Y)
            for (int X = 1; X <= C.Width; ++X) {
                const bool Wall = static_cast<int>(Random() % 100) < C.WallPercent;
                const auto Code =
                    Wall ? trWall : static_cast<std::uint8_t>(trWeight1 + Random() % LastTerrain);
                Codes[static_cast<std::size_t>((Y - 1) * C.Width + X - 1)] = Code;
                Slow.SetTerrain({X, Y}, Code);
            }
        const TGrid Fast(C.Width, C.Height, Codes.data());
        EXPECT_EQ(Fast.CheapestCost(), Slow.CheapestCost());
        EXPECT_EQ(Fast.UniformCost(), Slow.UniformCost());
        for (int Y = 0; Y <= C.Height + 1; ++Y)
            for (int X = 0; X <= C.Width + 1; ++X) {
                ASSERT_EQ(Fast.Data()[Fast.Index({X, Y})], Slow.Data()[Slow.Index({X, Y})])
                    << X << ", " << Y;
                if (X == 0 || Y == 0 || X > C.Width || Y > C.Height)
                    continue;
                // The 3 x 3 blocks around the field's cells cover the frame too.
                const auto L = static_cast<std::size_t>(Y), P = static_cast<std::size_t>(X);
                ASSERT_EQ(Fast.RowBits().Block(L, P), Slow.RowBits().Block(L, P)) << X << ", " << Y;
                ASSERT_EQ(Fast.ColumnBits().Block(P, L), Slow.ColumnBits().Block(P, L))
                    << X << ", " << Y;
            }
    }
    const std::uint8_t Bad[] = {trFree, LastTerrain + 1};
    EXPECT_THROW(TGrid(2, 1, Bad), std::invalid_argument);
}

// A line's scan on the grid's bits stops where a walk cell by cell stops, and says
// the same of the cells around the stop: from every cell of every row and column,
// both ways, with the finish on the line or not, on lines shorter and longer than
// the 64 bits of a word and the 56 positions a scan moves on by at once.
TEST(LineScan, StopsWhereAWalkCellByCellStops) {
    const TGridRecipe Cases[] = {
        {TGridKind::Random, 1, 1, 7, 0.0},     {TGridKind::Random, 2, 3, 7, 0.3},
        {TGridKind::Random, 63, 5, 7, 0.1},    {TGridKind::Open, 64, 4, 7, 0.0},
        {TGridKind::Random, 65, 6, 7, 0.05},   {TGridKind::Random, 130, 9, 7, 0.02},
        {TGridKind::Random, 200, 70, 7, 0.3},  {TGridKind::Random, 57, 121, 7, 0.6},
        {TGridKind::Streets, 300, 60, 7, 0.0}, {TGridKind::Rooms, 150, 150, 7, 0.0},
        {TGridKind::Open, 200, 5, 7, 0.0},     {TGridKind::Open, 7, 300, 7, 0.0}};
    std::mt19937 Random(11);
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Width) + " x " + std::to_string(C.Height));
        TGrid G = GenerateGrid(C);
        // An open grid with a few walls: long lines whose jump points lie anywhere
        // in the scan's bits.
        if (C.Kind == TGridKind::Open)
            for (int K = 0; K < (C.Width + C.Height) / 20; ++K)
                G.SetTerrain({1 + static_cast<int>(Random() % static_cast<unsigned>(C.Width)),
                              1 + static_cast<int>(Random() % static_cast<unsigned>(C.Height))},
                             trWall);
        for (const bool ByRows : {true, false}) {
            const TLineScan Lines = (ByRows ? G.RowBits() : G.ColumnBits()).Scans();
            const int LineCount = ByRows ? C.Height : C.Width;
            const int Length = ByRows ? C.Width : C.Height;
            const auto Free = [&](int L, int P) {
                return ByRows ? G.Passable({P, L}) : G.Passable({L, P});
            };
            for (int L = 1; L <= LineCount; ++L) {
                const auto Finish = static_cast<std::size_t>(1 + Random() % Length);
                for (const std::size_t F : {TLineScan::None, Finish})
                    for (const int D : {1, -1})
                        for (int P = D > 0 ? 1 : 0; P <= Length; ++P) {
                            // The walk: the frame's walls end every line.
                            TLineScan::TStop Want{-1, 0};
                            for (int Q = P; Free(L, Q); Q += D) {
                                const bool Before = Free(L - 1, Q) && !Free(L - 1, Q - D);
                                const bool After = Free(L + 1, Q) && !Free(L + 1, Q - D);
                                if (Before || After || static_cast<std::size_t>(Q) == F) {
                                    Want = {Q, (Before ? TLineScan::TurnsBefore : 0u) |
                                                   (After ? TLineScan::TurnsAfter : 0u) |
                                                   (Free(L, Q + D) ? TLineScan::GoesOn : 0u)};
                                    break;
                                }
                            }
                            const auto UL = static_cast<std::size_t>(L);
                            const auto UP = static_cast<std::size_t>(P);
                            const TLineScan::TStop Got =
                                D > 0 ? Lines.Scan<true>(UL, UP, F) : Lines.Scan<false>(UL, UP, F);
                            ASSERT_EQ(Got.At, Want.At)
                                << (ByRows ? "row " : "column ") << L << " from " << P << " by "
                                << D << (F == TLineScan::None ? "" : " to the finish");
                            if (Want.At >= 0) {
                                ASSERT_EQ(Got.Turns, Want.Turns)
                                    << (ByRows ? "row " : "column ") << L << " at " << Want.At;
                            }
                        }
            }
        }
    }
}

// The jump point search runs its lines on bits the grid keeps of its passable
// cells: walls raised and torn down between searches, on the grid and on a copy
// taken before, show in the next search of each, as the plain Dijkstra sees them.
TEST(GridSearchState, JumpPointSearchSeesEveryChangeOfTerrain) {
    TGrid G = GenerateGrid({TGridKind::Random, 70, 45, 24, 0.2});
    TGridSearch Search;
    std::uint32_t State = 97;
    const auto Next = [&](int N) {
        State = State * 1664525u + 1013904223u;
        return 1 + static_cast<int>((State >> 8) % static_cast<std::uint32_t>(N));
    };
    const auto Ends = FarApartCells(G);
    ASSERT_TRUE(Ends.has_value());
    const TGridPoint S = Ends->Start, F = Ends->Finish;
    int Found = 0;
    for (int Round = 0; Round < 12; ++Round) {
        const TGrid Before = G;
        for (int K = 0; K < 40; ++K) {
            const TGridPoint P{Next(G.Width()), Next(G.Height())};
            G.SetTerrain(P, G.Terrain(P) == trWall ? trFree : trWall);
        }
        G.SetTerrain(S, trFree);
        G.SetTerrain(F, trFree);
        for (const TGrid* Grid : {static_cast<const TGrid*>(&G), &Before}) {
            SCOPED_TRACE("round " + std::to_string(Round) + (Grid == &G ? "" : ", the copy"));
            const std::optional<long double> Best = PlainDijkstra(*Grid, S, F, TRules::Octile);
            const TSearchOutcome Out = Search.Run(*Grid, S, F, TRules::Octile, TAlgorithm::Jps);
            ASSERT_EQ(Out.Found, Best.has_value());
            Found += Out.Found;
            if (Out.Found) {
                EXPECT_NEAR(Out.PathCost, static_cast<double>(*Best), 1e-9 * (1 + Out.PathCost));
            }
        }
    }
    EXPECT_GT(Found, 12) << "too few routes to show a change";
}

// The jump point search's record lists the jump points it expands: each one is
// reached from its parent by a diagonal and then a straight line (either may be
// empty) of steps the rules allow, and the final marks show the expanded cells
// closed.
TEST(GridRecord, JumpPointsAndMarks) {
    const TGrid G = GenerateGrid({TGridKind::Rooms, 60, 45, 31, 0});
    const auto Ends = FarApartCells(G);
    ASSERT_TRUE(Ends.has_value());
    TGridSearch Search;
    const TSearchRecord Record =
        RecordGridSearch(G, Ends->Start, Ends->Finish, TRules::Octile, TAlgorithm::Jps, Search);
    ASSERT_TRUE(Record.Found);
    bool Far = false;
    for (const TSearchEvent& E : Record.Events)
        if (E.Kind == TSearchEventKind::Opened && E.Direction != 0) {
            Far = Far || std::abs(E.Cell.X - E.Parent.X) > 1 || std::abs(E.Cell.Y - E.Parent.Y) > 1;
            int DX = 0, DY = 0;
            for (TGridPoint P = E.Parent; !PointsEqual(P, E.Cell);) {
                DX = (E.Cell.X > P.X) - (E.Cell.X < P.X);
                DY = (E.Cell.Y > P.Y) - (E.Cell.Y < P.Y);
                ASSERT_TRUE(StepAllowed(G, P, DX, DY, TRules::Octile))
                    << "(" << P.X << ", " << P.Y << ") on the way to (" << E.Cell.X << ", "
                    << E.Cell.Y << ")";
                P = {P.X + DX, P.Y + DY};
            }
            // The event's direction is the last step's.
            EXPECT_EQ(Directions[static_cast<std::size_t>(E.Direction)].DX, DX);
            EXPECT_EQ(Directions[static_cast<std::size_t>(E.Direction)].DY, DY);
        }
    EXPECT_TRUE(Far) << "every jump a single step";
    std::vector<std::uint8_t> Marks;
    RebuildGridMarks(G, Record, Record.Steps(), Marks);
    EXPECT_EQ(Marks[G.Index(Ends->Start)], mkStart);
    int Closed = 0;
    for (std::uint8_t M : Marks)
        Closed += M == mkClosed;
    // Every step expands a cell; the start shows mkStart and the finish mkFinish.
    EXPECT_EQ(Closed, Record.Steps() - 2);
    RebuildGridMarks(G, Record, 0, Marks);
    EXPECT_EQ(Marks[G.Index(Ends->Start)], mkOpen);
    EXPECT_EQ(Marks[G.Index(Ends->Finish)], mkFinish);
}

} // namespace

// SPDX-License-Identifier: MIT
// The fast search must leave exactly the map the plain linear scan leaves: the same
// cells expanded in the same order shows up as the same marks, the same G and F to
// the last bit and the same parent links. Many generated maps of every kind go
// through both, and every cell is compared.

#include "Cheapest.h"
#include "Generators.h"
#include "GridLists.h"
#include "GridRecord.h"
#include "GridSearch.h"
#include "MapSearch.h"
#include "OpenList.h"
#include "PathFinder.h"
#include "SearchRecord.h"
#include "SearchValues.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class TKind {
    OpenField,
    Walls,
    Weights,
    WallsAndWeights,
    StartIsFinish,
    StartIsFinishWalls,
    Neighbours,
    EndsOnWalls,
    EndsOnWeights,
    WalledInFinish,
    Maze,
    WeightedMaze,
    BraidedMaze,
    Checkerboard,
    CheckerboardFull,
};

// One generator for every kind: a fixed seed gives the same map on every run and
// every machine (mt19937 is fully specified; only its raw output is used).
class TGenerator {
public:
    explicit TGenerator(std::uint32_t Seed) : Engine(Seed) {}

    int Below(int N) { return static_cast<int>(Engine() % static_cast<std::uint32_t>(N)); }
    bool Chance(int Percent) { return Below(100) < Percent; }
    int Coordinate() { return 1 + Below(MapSize); }
    TGridPoint Point() { return {Coordinate(), Coordinate()}; }
    std::uint8_t Weight() { return static_cast<std::uint8_t>(trWeight1 + Below(5)); }
    std::uint8_t AnyPassable() { return static_cast<std::uint8_t>(trWeight1 + Below(6)); }

    TTestGrid Make(TKind Kind);

private:
    static void Set(TTestGrid& G, TGridPoint P, std::uint8_t Terrain) {
        G.SetTerrain(P.X, P.Y, Terrain);
    }
    void Scatter(TTestGrid& G, int WallPercent, int WeightPercent);
    void Maze(TTestGrid& G, int BraidPercent, int WeightPercent);
    void Checkerboard(TTestGrid& G);
    TGridPoint MazeCell() { return {1 + 2 * Below(MapSize / 2), 1 + 2 * Below(MapSize / 2)}; }

    std::mt19937 Engine;
};

void TGenerator::Scatter(TTestGrid& G, int WallPercent, int WeightPercent) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int Roll = Below(100);
            if (Roll < WallPercent)
                Set(G, {X, Y}, trWall);
            else if (Roll < WallPercent + WeightPercent)
                Set(G, {X, Y}, Weight());
        }
}

// The library's maze (corridors between the odd cells, a braided one with a share
// of its inner walls knocked out so that routes meet again and ties arise), with
// weights laid on a share of its corridor cells.
void TGenerator::Maze(TTestGrid& G, int BraidPercent, int WeightPercent) {
    GenerateTerrain({TMapKind::Maze, Engine(), BraidPercent / 100.0}, G.Map);
    if (WeightPercent > 0)
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                if (CellAt(G.Map, {X, Y}).Terrain != trWall && Chance(WeightPercent))
                    Set(G, {X, Y}, Weight());
}

// Free cells touch only diagonally, so the search walks the free diagonals and
// leaves the heavy cells between them on the list for a long time: the list
// grows far past 500 entries.
void TGenerator::Checkerboard(TTestGrid& G) {
    const std::uint8_t Heavy = Weight();
    const bool Mixed = Chance(50);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                Set(G, {X, Y}, Mixed ? Weight() : Heavy);
}

TTestGrid TGenerator::Make(TKind Kind) {
    TTestGrid G;
    G.StartPoint = Point();
    G.FinishPoint = Point();
    switch (Kind) {
    case TKind::OpenField:
        break;
    case TKind::Walls:
        Scatter(G, 10 + Below(30), 0);
        break;
    case TKind::Weights:
        Scatter(G, 0, 20 + Below(60));
        break;
    case TKind::WallsAndWeights:
        Scatter(G, 5 + Below(30), 10 + Below(50));
        break;
    case TKind::StartIsFinish:
        Scatter(G, 0, Below(60));
        G.FinishPoint = G.StartPoint;
        break;
    case TKind::StartIsFinishWalls:
        Scatter(G, 5 + Below(25), Below(40));
        G.FinishPoint = G.StartPoint;
        break;
    case TKind::Neighbours: {
        Scatter(G, Below(30), Below(40));
        const TStep& D = Directions[1 + Below(8)];
        G.FinishPoint = {G.StartPoint.X + D.DX, G.StartPoint.Y + D.DY};
        if (G.FinishPoint.X < 1 || G.FinishPoint.X > MapSize || G.FinishPoint.Y < 1 ||
            G.FinishPoint.Y > MapSize)
            G.FinishPoint = {G.StartPoint.X - D.DX, G.StartPoint.Y - D.DY};
        break;
    }
    case TKind::EndsOnWalls:
        Scatter(G, Below(25), Below(40));
        Set(G, G.StartPoint, trWall);
        if (Chance(50))
            Set(G, G.FinishPoint, trWall);
        break;
    case TKind::EndsOnWeights:
        Scatter(G, Below(20), Below(40));
        Set(G, G.StartPoint, Weight());
        Set(G, G.FinishPoint, Weight());
        break;
    case TKind::WalledInFinish:
        Scatter(G, Below(20), Below(40));
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint N{G.FinishPoint.X + Directions[i].DX,
                               G.FinishPoint.Y + Directions[i].DY};
            if (N.X >= 1 && N.X <= MapSize && N.Y >= 1 && N.Y <= MapSize)
                Set(G, N, trWall);
        }
        if (PointsEqual(G.StartPoint, G.FinishPoint) ||
            CellAt(G.Map, G.StartPoint).Terrain == trWall)
            Set(G, G.StartPoint, AnyPassable());
        break;
    case TKind::Maze:
        Maze(G, 0, 0);
        G.StartPoint = MazeCell();
        G.FinishPoint = MazeCell();
        break;
    case TKind::WeightedMaze:
        Maze(G, 0, 50);
        G.StartPoint = MazeCell();
        G.FinishPoint = MazeCell();
        break;
    case TKind::BraidedMaze:
        Maze(G, 5 + Below(20), Below(40));
        G.StartPoint = MazeCell();
        G.FinishPoint = MazeCell();
        break;
    case TKind::Checkerboard:
        Checkerboard(G);
        break;
    case TKind::CheckerboardFull:
        Checkerboard(G);
        G.FinishPoint = G.StartPoint;
        break;
    }
    return G;
}

struct TKindCase {
    const char* Name;
    TKind Kind;
};

const TKindCase KindCases[] = {
    {"OpenField", TKind::OpenField},
    {"Walls", TKind::Walls},
    {"Weights", TKind::Weights},
    {"WallsAndWeights", TKind::WallsAndWeights},
    {"StartIsFinish", TKind::StartIsFinish},
    {"StartIsFinishWalls", TKind::StartIsFinishWalls},
    {"Neighbours", TKind::Neighbours},
    {"EndsOnWalls", TKind::EndsOnWalls},
    {"EndsOnWeights", TKind::EndsOnWeights},
    {"WalledInFinish", TKind::WalledInFinish},
    {"Maze", TKind::Maze},
    {"WeightedMaze", TKind::WeightedMaze},
    {"BraidedMaze", TKind::BraidedMaze},
    {"Checkerboard", TKind::Checkerboard},
    {"CheckerboardFull", TKind::CheckerboardFull},
};

void PrintTo(const TKindCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

constexpr std::uint32_t SeedsPerKind = 40;

class FastSearchEquivalence : public testing::TestWithParam<TKindCase> {};

TEST_P(FastSearchEquivalence, LeavesTheMapThePlainScanLeaves) {
    for (std::uint32_t Seed = 1; Seed <= SeedsPerKind; ++Seed) {
        TGenerator Generator(Seed * 7919u + static_cast<std::uint32_t>(GetParam().Kind));
        TTestGrid Fast = Generator.Make(GetParam().Kind);
        TTestGrid Plain;
        Plain.Map = Fast.Map;
        ResetForSearch(Fast.Map);
        ResetForSearch(Plain.Map);

        const bool FastFound = FindPath(Fast.StartPoint, Fast.FinishPoint, Fast.Map);
        const bool PlainFound =
            FindPathLinear(Fast.StartPoint, Fast.FinishPoint, Plain.Map, OpenListCapacity);

        SCOPED_TRACE("seed " + std::to_string(Seed) + ", start (" +
                     std::to_string(Fast.StartPoint.X) + ", " + std::to_string(Fast.StartPoint.Y) +
                     "), finish (" + std::to_string(Fast.FinishPoint.X) + ", " +
                     std::to_string(Fast.FinishPoint.Y) + ")");
        ASSERT_EQ(FastFound, PlainFound);
        ASSERT_EQ(FirstDifference(Fast.Map, Plain.Map), "");
    }
}

INSTANTIATE_TEST_SUITE_P(MapKinds, FastSearchEquivalence, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The textbook Dijkstra over the search's own StepG sums, with a binary heap:
// the figure the whole-number bucket queue must give to the bit.
std::optional<double> HeapCheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    using TEntry = std::pair<double, std::pair<int, int>>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> Open;
    std::vector<double> Best((MapSize + 2) * (MapSize + 2),
                             std::numeric_limits<double>::infinity());
    const auto At = [](int X, int Y) { return X * (MapSize + 2) + Y; };
    Best[At(Start.X, Start.Y)] = 0.0;
    Open.push({0.0, {Start.X, Start.Y}});
    while (!Open.empty()) {
        const auto [G, P] = Open.top();
        Open.pop();
        if (G > Best[At(P.first, P.second)])
            continue;
        if (P.first == Finish.X && P.second == Finish.Y)
            return G;
        for (int i = 1; i <= 8; ++i) {
            const int X = P.first + Directions[i].DX, Y = P.second + Directions[i].DY;
            if (Map[X][Y].Terrain == trWall)
                continue;
            const double NG = StepG(Map[X][Y], i, G);
            if (NG < Best[At(X, Y)]) {
                Best[At(X, Y)] = NG;
                Open.push({NG, {X, Y}});
            }
        }
    }
    return std::nullopt;
}

class CheapestCostEquivalence : public testing::TestWithParam<TKindCase> {};

TEST_P(CheapestCostEquivalence, GivesTheHeapDijkstrasFigureToTheBit) {
    std::mt19937 Pairs(GetParam().Kind == TKind::OpenField ? 1u : 2u);
    for (std::uint32_t Seed = 1; Seed <= SeedsPerKind; ++Seed) {
        TGenerator Generator(Seed * 7919u + static_cast<std::uint32_t>(GetParam().Kind));
        const TTestGrid T = Generator.Make(GetParam().Kind);
        // The same map by its terrain codes alone, the frame left at 0 (a wall).
        TTerrainCodes Codes{};
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                Codes[CellIndex({X, Y})] = T.Map[X][Y].Terrain;
        // The map's own start and finish, then a few other pairs on the same map.
        std::vector<std::pair<TGridPoint, TGridPoint>> Ends{{T.StartPoint, T.FinishPoint}};
        for (int K = 0; K < 3; ++K)
            Ends.push_back({{1 + int(Pairs() % MapSize), 1 + int(Pairs() % MapSize)},
                            {1 + int(Pairs() % MapSize), 1 + int(Pairs() % MapSize)}});
        for (const auto& [Start, Finish] : Ends) {
            SCOPED_TRACE("seed " + std::to_string(Seed) + ", start (" + std::to_string(Start.X) +
                         ", " + std::to_string(Start.Y) + "), finish (" + std::to_string(Finish.X) +
                         ", " + std::to_string(Finish.Y) + ")");
            const std::optional<double> Want =
                PointsEqual(Start, Finish) ? 0.0 : HeapCheapestCost(T.Map, Start, Finish);
            for (const std::optional<double>& Got :
                 {CheapestCost(T.Map, Start, Finish), CheapestCost(Codes, Start, Finish)}) {
                ASSERT_EQ(Got.has_value(), Want.has_value());
                if (Want) {
                    EXPECT_EQ(std::memcmp(&*Got, &*Want, sizeof(double)), 0)
                        << std::hexfloat << *Got << " against " << *Want;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MapKinds, CheapestCostEquivalence, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The record of a search rebuilds the map: after the last step it is the map the
// search left. On the first seed of each kind every step is checked as well,
// against the live map at the moment the next expansion begins.
class TStepWatch : public TSearchRecorder {
public:
    TStepWatch(TSearchRecord& Into, TGridPoint Start, TGridPoint Finish, const TMap& Live,
               const TMap& Before)
        : TSearchRecorder(Into, Start, Finish), Record(Into), Live(Live), Before(Before) {}
    TStepWatch(const TStepWatch&) = delete;
    TStepWatch& operator=(const TStepWatch&) = delete;

    void Expanded(TGridPoint Cell, double F, int Position, TGridPoint Moved, int MovedFrom) {
        // The loop has closed Cell already; the rest is as step Steps() left it.
        *Rebuilt = Before;
        RebuildSearch(*Rebuilt, Record, Record.Steps());
        CellAt(*Rebuilt, Cell).Mark = mkClosed;
        const std::string Difference = FirstDifference(*Rebuilt, Live);
        if (!Difference.empty() && FirstWrong.empty())
            FirstWrong = "after step " + std::to_string(Record.Steps()) + ": " + Difference;
        TSearchRecorder::Expanded(Cell, F, Position, Moved, MovedFrom);
    }

    std::string FirstWrong;

private:
    const TSearchRecord& Record;
    const TMap& Live;
    const TMap& Before;
    std::unique_ptr<TMap> Rebuilt = std::make_unique<TMap>();
};

class RecordedSearchReplay : public testing::TestWithParam<TKindCase> {};

TEST_P(RecordedSearchReplay, RebuildsTheMapTheSearchLeaves) {
    for (std::uint32_t Seed = 1; Seed <= SeedsPerKind; ++Seed) {
        TGenerator Generator(Seed * 7919u + static_cast<std::uint32_t>(GetParam().Kind));
        TTestGrid Searched = Generator.Make(GetParam().Kind);
        ResetForSearch(Searched.Map);
        TTestGrid Rebuilt;
        Rebuilt.Map = Searched.Map;
        SCOPED_TRACE("seed " + std::to_string(Seed));

        TSearchRecord Record;
        if (Seed == 1) {
            TStepWatch Watch(Record, Searched.StartPoint, Searched.FinishPoint, Searched.Map,
                             Rebuilt.Map);
            TFastOpenList List;
            RunMapSearch(Searched.StartPoint, Searched.FinishPoint, Searched.Map, List, Watch);
            EXPECT_EQ(Watch.FirstWrong, "");
        } else {
            Record = RecordSearch(Searched.StartPoint, Searched.FinishPoint, Searched.Map);
        }
        TTestGrid Plain;
        Plain.Map = Rebuilt.Map;
        EXPECT_EQ(FindPathLinear(Searched.StartPoint, Searched.FinishPoint, Plain.Map),
                  Record.Found);
        RebuildSearch(Rebuilt.Map, Record, Record.Steps());
        ASSERT_EQ(FirstDifference(Rebuilt.Map, Searched.Map), "");
        ASSERT_EQ(FirstDifference(Rebuilt.Map, Plain.Map), "");
    }
}

INSTANTIATE_TEST_SUITE_P(MapKinds, RecordedSearchReplay, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The window's search on a grid of any size, given the window's map, is the
// window's search: the same events in the same order with the same bits, and so
// the same marks, G, F, parents, opened and expanded.
std::string FirstEventDifference(const TSearchRecord& A, const TSearchRecord& B) {
    if (A.Found != B.Found)
        return "found differs";
    for (std::size_t I = 0; I < A.Events.size() && I < B.Events.size(); ++I) {
        const TSearchEvent& X = A.Events[I];
        const TSearchEvent& Y = B.Events[I];
        const bool Same = X.Kind == Y.Kind && X.Direction == Y.Direction &&
                          PointsEqual(X.Cell, Y.Cell) && PointsEqual(X.Parent, Y.Parent) &&
                          std::memcmp(&X.G, &Y.G, sizeof X.G) == 0 &&
                          std::memcmp(&X.F, &Y.F, sizeof X.F) == 0 && X.Position == Y.Position &&
                          PointsEqual(X.Moved, Y.Moved) && X.MovedFrom == Y.MovedFrom;
        if (!Same)
            return "event " + std::to_string(I) + " differs";
    }
    if (A.Events.size() != B.Events.size())
        return "event counts " + std::to_string(A.Events.size()) + " and " +
               std::to_string(B.Events.size());
    return "";
}

class GridSearchIsTheWindowsSearch : public testing::TestWithParam<TKindCase> {};

TEST_P(GridSearchIsTheWindowsSearch, EventForEvent) {
    TGridSearch Search;
    for (std::uint32_t Seed = 1; Seed <= SeedsPerKind; ++Seed) {
        TGenerator Generator(Seed * 7919u + static_cast<std::uint32_t>(GetParam().Kind));
        TTestGrid Window = Generator.Make(GetParam().Kind);
        ResetForSearch(Window.Map);
        const TGrid Grid = GridFromMap(Window.Map);
        SCOPED_TRACE("seed " + std::to_string(Seed));
        const TSearchRecord Want = RecordSearch(Window.StartPoint, Window.FinishPoint, Window.Map);
        const TSearchRecord Got =
            RecordGridSearch(Grid, Window.StartPoint, Window.FinishPoint, TRules::AstarGrid,
                             TAlgorithm::AstarGrid, Search);
        ASSERT_EQ(FirstEventDifference(Want, Got), "");
        const TSearchOutcome Quiet = Search.Run(Grid, Window.StartPoint, Window.FinishPoint,
                                                TRules::AstarGrid, TAlgorithm::AstarGrid);
        TTestGrid Again;
        Again.Map = Window.Map;
        ResetForSearch(Again.Map);
        const TSearchOutcome Plain = SearchPath(Window.StartPoint, Window.FinishPoint, Again.Map);
        EXPECT_EQ(Quiet.Found, Plain.Found);
        EXPECT_EQ(Quiet.Opened, Plain.Opened);
        EXPECT_EQ(Quiet.Expanded, Plain.Expanded);
        EXPECT_EQ(std::memcmp(&Quiet.PathCost, &Plain.PathCost, sizeof Plain.PathCost), 0);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = Again.Map[X][Y];
                const bool Reached = C.Mark == mkOpen || C.Mark == mkClosed || C.Mark == mkStart ||
                                     (C.Mark == mkFinish && Plain.Found);
                ASSERT_EQ(Search.Reached({X, Y}), Reached) << X << ", " << Y;
                if (C.Mark == mkOpen || C.Mark == mkClosed) {
                    const double G = Search.G({X, Y});
                    ASSERT_EQ(std::memcmp(&C.G, &G, sizeof G), 0) << X << ", " << Y;
                    ASSERT_TRUE(PointsEqual(C.Parent, Search.Parent({X, Y}))) << X << ", " << Y;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(MapKinds, GridSearchIsTheWindowsSearch, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The loop is one and the same for both searches; what differs is the list. Both
// lists here get the same pushes, expansions and removals, with many equal Fs, and
// must give the same positions throughout: the same entry of lowest F, the same
// entry moving into each hole.
struct TListCase {
    const char* Name;
    int PushPercent; // of the operations; the rest take the minimum out
    int Distinct;    // how many different F values there are: few give many ties
};

void PrintTo(const TListCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SameListPositions : public testing::TestWithParam<TListCase> {};

TEST_P(SameListPositions, UnderPushesAndExpansions) {
    const TListCase& K = GetParam();
    for (std::uint32_t Seed = 1; Seed <= 8; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        std::mt19937 Random(Seed);
        TTestGrid G; // the plain list reads F through the cells it holds
        auto Fast = std::make_unique<TFastOpenList>();
        auto Plain = std::make_unique<TPlainOpenList>(G.Map);
        GridDetail::TPositionList Heap; // the grid's window list, cells by push number
        int Pushed = 0;
        for (int Step = 0; Pushed < FieldCellCount || Plain->Count() > 0; ++Step) {
            const bool Push =
                Pushed < FieldCellCount &&
                (Plain->Count() == 0 || static_cast<int>(Random() % 100) < K.PushPercent);
            if (Push) {
                const TGridPoint P{1 + Pushed / MapSize, 1 + Pushed % MapSize};
                ++Pushed;
                const double F = static_cast<double>(Random() % K.Distinct) / 8;
                CellAt(G.Map, P).F = F;
                const auto Cell = static_cast<std::uint32_t>(SearchDetail::MapIndex(P));
                ASSERT_TRUE(Fast->Push(Cell, F));
                ASSERT_TRUE(Plain->Push(Cell, F));
                Heap.Push(static_cast<std::uint32_t>(Pushed), F);
            } else {
                const int Best = Plain->FindMin();
                ASSERT_EQ(Fast->FindMin(), Best) << "step " << Step;
                ASSERT_EQ(Heap.FindMin(), Best) << "step " << Step;
                ASSERT_EQ(Fast->FAt(Best), Plain->FAt(Best)) << "step " << Step;
                Fast->RemoveMin();
                Plain->RemoveMin();
                Heap.RemoveMin();
            }
            ASSERT_EQ(Fast->Count(), Plain->Count());
            if (Step % 97 == 0 || Fast->Count() < 40) {
                for (int P = 1; P <= Plain->Count(); ++P) {
                    ASSERT_EQ(Fast->CellAt(P), Plain->CellAt(P))
                        << "position " << P << ", step " << Step;
                    const TGridPoint Q = SearchDetail::MapPoint(Plain->CellAt(P));
                    ASSERT_EQ(Heap.CellAt(P), static_cast<std::uint32_t>((Q.X - 1) * MapSize + Q.Y))
                        << "position " << P << ", step " << Step;
                }
            }
        }
    }
}

const TListCase ListCases[] = {
    {"GrowsToEveryCell", 90, 5}, // long lists, many blocks, a handful of Fs
    {"Balanced", 55, 40},        // grows slowly, holes all over
    {"ShortWithTies", 50, 2},    // stays short, nearly every F equal
    {"DrainsOften", 35, 1000},   // empties again and again
};

INSTANTIATE_TEST_SUITE_P(Lists, SameListPositions, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<TListCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The list the algorithm is written with has 500 slots, and a push to a full list
// is dropped; the program's lists have a slot for every field cell and drop none.
// These are the maps where that matters, and one where it does not.
// Free cells on one colour, the heaviest weight on the other: the list passes 500
// entries early in the search.
void HeavyCheckerboard(TTestGrid& G) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                G.SetTerrain(X, Y, trWeight1);
}

// The finish at (52, 52) walled in but for its top-left neighbour, which the
// 500-slot list reaches only while it is full.
void PocketOnCheckerboard(TTestGrid& G) {
    HeavyCheckerboard(G);
    for (int i = 1; i <= 8; ++i)
        if (i != 4)
            G.SetTerrain(52 + Directions[i].DX, 52 + Directions[i].DY, trWall);
}

// The bottom-right corner walled off but for a door at (38, 53) on the other colour.
void DoorOnCheckerboard(TTestGrid& G) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 == 0)
                G.SetTerrain(X, Y, trWeight1);
    for (int i = 38; i <= MapSize; ++i) {
        G.SetTerrain(38, i, trWall);
        G.SetTerrain(i, 38, trWall);
    }
    G.SetTerrain(38, 53, trFree);
}

void FreeField(TTestGrid&) {}

struct TSmallListCase {
    const char* Name;
    void (*Build)(TTestGrid&);
    TGridPoint Start, Finish;
    bool FastFinds;
    bool SmallFinds;
    bool SmallDrops;
};

void PrintTo(const TSmallListCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Writes down the cells a full list refused.
struct TDropWatch : TNoObserver {
    static constexpr bool Active = true;
    std::vector<TGridPoint> Refused;
    void Dropped(TGridPoint P, int, double, double) { Refused.push_back(P); }
};

class SmallList : public testing::TestWithParam<TSmallListCase> {};

TEST_P(SmallList, DropsOnlyWhatDoesNotFit) {
    const TSmallListCase& K = GetParam();
    TTestGrid Fast;
    K.Build(Fast);
    TTestGrid Small;
    Small.Map = Fast.Map;
    ResetForSearch(Fast.Map);
    ResetForSearch(Small.Map);

    const TSearchOutcome F = SearchPath(K.Start, K.Finish, Fast.Map);
    TPlainOpenList List(Small.Map, 500);
    TDropWatch Watch;
    const TSearchOutcome S = RunMapSearch(K.Start, K.Finish, Small.Map, List, Watch);

    EXPECT_EQ(F.Found, K.FastFinds);
    EXPECT_EQ(S.Found, K.SmallFinds);
    ASSERT_EQ(!Watch.Refused.empty(), K.SmallDrops);
    if (!K.SmallDrops) {
        EXPECT_EQ(FirstDifference(Fast.Map, Small.Map), "");
        return;
    }
    // A refused cell has its route and its mark, but it is never expanded, and being
    // open it is never offered again: it stays open to the end.
    for (TGridPoint P : Watch.Refused) {
        const TCell& C = CellAt(Small.Map, P);
        ASSERT_EQ(C.Mark, mkOpen) << "(" << P.X << ", " << P.Y << ")";
        ASSERT_FALSE(PointsEqual(C.Parent, NoPoint));
    }
    // Room for every cell makes the plain list agree with the fast one again.
    TTestGrid Full;
    K.Build(Full);
    ResetForSearch(Full.Map);
    EXPECT_EQ(FindPathLinear(K.Start, K.Finish, Full.Map, OpenListCapacity), K.FastFinds);
    EXPECT_EQ(FirstDifference(Fast.Map, Full.Map), "");
}

const TSmallListCase SmallListCases[] = {
    {"WorkedExampleFits", FreeField, {10, 10}, {13, 12}, true, true, false},
    {"CheckerboardEveryCell", HeavyCheckerboard, {28, 28}, {28, 28}, false, false, true},
    {"PocketReachedWhileFull", PocketOnCheckerboard, {1, 1}, {52, 52}, true, false, true},
    {"DoorReachedWhileFull", DoorOnCheckerboard, {1, 1}, {56, 56}, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(FiveHundredSlots, SmallList, testing::ValuesIn(SmallListCases),
                         [](const testing::TestParamInfo<TSmallListCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace

// The fast search must leave exactly the map the plain linear scan leaves: the same
// cells expanded in the same order shows up as the same marks, the same G and F to
// the last bit and the same parent links. Many generated maps of every kind go
// through both, and every cell is compared.

#include "OpenList.h"
#include "PathFinder.h"
#include "SearchLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TGrid {
    std::unique_ptr<TMap> Map = std::make_unique<TMap>();
    TGridPoint Start;
    TGridPoint Finish;
    TGrid() { InitMap(*Map, Start, Finish); }
};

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

    TGrid Make(TKind Kind);

private:
    static void Set(TGrid& G, TGridPoint P, std::uint8_t Terrain) {
        TCell& C = CellAt(*G.Map, P);
        C.Terrain = Terrain;
        C.Cost = TerrainCosts[Terrain];
    }
    void Scatter(TGrid& G, int WallPercent, int WeightPercent);
    void Maze(TGrid& G, int BraidPercent, int WeightPercent);
    void Checkerboard(TGrid& G);
    TGridPoint MazeCell() { return {1 + 2 * Below(MapSize / 2), 1 + 2 * Below(MapSize / 2)}; }

    std::mt19937 Engine;
};

void TGenerator::Scatter(TGrid& G, int WallPercent, int WeightPercent) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int Roll = Below(100);
            if (Roll < WallPercent)
                Set(G, {X, Y}, trWall);
            else if (Roll < WallPercent + WeightPercent)
                Set(G, {X, Y}, Weight());
        }
}

// Corridors one cell wide between the odd cells, carved depth first; a braided
// maze knocks out further walls so that routes meet again and ties arise.
void TGenerator::Maze(TGrid& G, int BraidPercent, int WeightPercent) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            Set(G, {X, Y}, trWall);
    const auto Carve = [&](TGridPoint P) {
        Set(G, P, WeightPercent > 0 && Chance(WeightPercent) ? Weight() : trFree);
    };
    std::vector<TGridPoint> Stack{MazeCell()};
    Carve(Stack.back());
    constexpr TStep Jumps[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
    while (!Stack.empty()) {
        const TGridPoint Cur = Stack.back();
        TGridPoint Options[4];
        int Count = 0;
        for (const TStep& J : Jumps) {
            const TGridPoint N{Cur.X + J.DX, Cur.Y + J.DY};
            if (N.X >= 1 && N.X < MapSize && N.Y >= 1 && N.Y < MapSize &&
                CellAt(*G.Map, N).Terrain == trWall)
                Options[Count++] = N;
        }
        if (Count == 0) {
            Stack.pop_back();
            continue;
        }
        const TGridPoint N = Options[Below(Count)];
        Carve({(Cur.X + N.X) / 2, (Cur.Y + N.Y) / 2});
        Carve(N);
        Stack.push_back(N);
    }
    if (BraidPercent > 0)
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                if (CellAt(*G.Map, {X, Y}).Terrain == trWall && Chance(BraidPercent))
                    Carve({X, Y});
}

// Free cells touch only diagonally, so the search walks the free diagonals and
// leaves the heavy cells between them on the list for a long time: the list
// grows far past 500 entries.
void TGenerator::Checkerboard(TGrid& G) {
    const std::uint8_t Heavy = Weight();
    const bool Mixed = Chance(50);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                Set(G, {X, Y}, Mixed ? Weight() : Heavy);
}

TGrid TGenerator::Make(TKind Kind) {
    TGrid G;
    G.Start = Point();
    G.Finish = Point();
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
        G.Finish = G.Start;
        break;
    case TKind::StartIsFinishWalls:
        Scatter(G, 5 + Below(25), Below(40));
        G.Finish = G.Start;
        break;
    case TKind::Neighbours: {
        Scatter(G, Below(30), Below(40));
        const TStep& D = Directions[1 + Below(8)];
        G.Finish = {G.Start.X + D.DX, G.Start.Y + D.DY};
        if (G.Finish.X < 1 || G.Finish.X > MapSize || G.Finish.Y < 1 || G.Finish.Y > MapSize)
            G.Finish = {G.Start.X - D.DX, G.Start.Y - D.DY};
        break;
    }
    case TKind::EndsOnWalls:
        Scatter(G, Below(25), Below(40));
        Set(G, G.Start, trWall);
        if (Chance(50))
            Set(G, G.Finish, trWall);
        break;
    case TKind::EndsOnWeights:
        Scatter(G, Below(20), Below(40));
        Set(G, G.Start, Weight());
        Set(G, G.Finish, Weight());
        break;
    case TKind::WalledInFinish:
        Scatter(G, Below(20), Below(40));
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint N{G.Finish.X + Directions[i].DX, G.Finish.Y + Directions[i].DY};
            if (N.X >= 1 && N.X <= MapSize && N.Y >= 1 && N.Y <= MapSize)
                Set(G, N, trWall);
        }
        if (PointsEqual(G.Start, G.Finish) || CellAt(*G.Map, G.Start).Terrain == trWall)
            Set(G, G.Start, AnyPassable());
        break;
    case TKind::Maze:
        Maze(G, 0, 0);
        G.Start = MazeCell();
        G.Finish = MazeCell();
        break;
    case TKind::WeightedMaze:
        Maze(G, 0, 50);
        G.Start = MazeCell();
        G.Finish = MazeCell();
        break;
    case TKind::BraidedMaze:
        Maze(G, 5 + Below(20), Below(40));
        G.Start = MazeCell();
        G.Finish = MazeCell();
        break;
    case TKind::Checkerboard:
        Checkerboard(G);
        break;
    case TKind::CheckerboardFull:
        Checkerboard(G);
        G.Finish = G.Start;
        break;
    }
    return G;
}

std::uint64_t Bits(double Value) {
    std::uint64_t B;
    std::memcpy(&B, &Value, sizeof B);
    return B;
}

// Every cell of the array, the frame and the unused rest included, field by field.
testing::AssertionResult SameMaps(const TMap& Fast, const TMap& Plain) {
    for (int X = 0; X <= MapBound; ++X)
        for (int Y = 0; Y <= MapBound; ++Y) {
            const TCell& A = Fast[X][Y];
            const TCell& B = Plain[X][Y];
            const char* Field = nullptr;
            if (A.Terrain != B.Terrain)
                Field = "Terrain";
            else if (A.Mark != B.Mark)
                Field = "Mark";
            else if (Bits(A.Cost) != Bits(B.Cost))
                Field = "Cost";
            else if (Bits(A.G) != Bits(B.G))
                Field = "G";
            else if (Bits(A.H) != Bits(B.H))
                Field = "H";
            else if (Bits(A.F) != Bits(B.F))
                Field = "F";
            else if (!PointsEqual(A.Parent, B.Parent))
                Field = "Parent";
            if (Field != nullptr) {
                std::ostringstream S;
                S.precision(17);
                S << Field << " differs at (" << X << ", " << Y << "): fast Mark " << int(A.Mark)
                  << " G " << A.G << " F " << A.F << " Parent (" << A.Parent.X << ", " << A.Parent.Y
                  << "), plain Mark " << int(B.Mark) << " G " << B.G << " F " << B.F << " Parent ("
                  << B.Parent.X << ", " << B.Parent.Y << ")";
                return testing::AssertionFailure() << S.str();
            }
        }
    return testing::AssertionSuccess();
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
        TGrid Fast = Generator.Make(GetParam().Kind);
        TGrid Plain;
        *Plain.Map = *Fast.Map;
        ResetForSearch(*Fast.Map);
        ResetForSearch(*Plain.Map);

        const bool FastFound = FindPath(Fast.Start, Fast.Finish, *Fast.Map);
        const bool PlainFound =
            FindPathLinear(Fast.Start, Fast.Finish, *Plain.Map, OpenListCapacity);

        SCOPED_TRACE("seed " + std::to_string(Seed) + ", start (" + std::to_string(Fast.Start.X) +
                     ", " + std::to_string(Fast.Start.Y) + "), finish (" +
                     std::to_string(Fast.Finish.X) + ", " + std::to_string(Fast.Finish.Y) + ")");
        ASSERT_EQ(FastFound, PlainFound);
        ASSERT_TRUE(SameMaps(*Fast.Map, *Plain.Map));
    }
}

INSTANTIATE_TEST_SUITE_P(MapKinds, FastSearchEquivalence, testing::ValuesIn(KindCases),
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
        TGrid G; // the plain list reads F through the cells it holds
        auto Fast = std::make_unique<TFastOpenList>();
        auto Plain = std::make_unique<TPlainOpenList>();
        int Pushed = 0;
        for (int Step = 0; Pushed < FieldCellCount || Plain->Count() > 0; ++Step) {
            const bool Push =
                Pushed < FieldCellCount &&
                (Plain->Count() == 0 || static_cast<int>(Random() % 100) < K.PushPercent);
            if (Push) {
                const TGridPoint P{1 + Pushed / MapSize, 1 + Pushed % MapSize};
                ++Pushed;
                const double F = static_cast<double>(Random() % K.Distinct) / 8;
                CellAt(*G.Map, P).F = F;
                ASSERT_TRUE(Fast->Push(P, F));
                ASSERT_TRUE(Plain->Push(P, F));
            } else {
                const int Best = Plain->FindMin(*G.Map);
                ASSERT_EQ(Fast->FindMin(*G.Map), Best) << "step " << Step;
                Fast->RemoveAt(Best);
                Plain->RemoveAt(Best);
            }
            ASSERT_EQ(Fast->Count(), Plain->Count());
            if (Step % 97 == 0 || Fast->Count() < 40) {
                for (int P = 1; P <= Plain->Count(); ++P) {
                    ASSERT_TRUE(PointsEqual(Fast->At(P), Plain->At(P)))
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
void SetTerrain(TGrid& G, int X, int Y, std::uint8_t Terrain) {
    (*G.Map)[X][Y].Terrain = Terrain;
    (*G.Map)[X][Y].Cost = TerrainCosts[Terrain];
}

// Free cells on one colour, the heaviest weight on the other: the list passes 500
// entries early in the search.
void HeavyCheckerboard(TGrid& G) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                SetTerrain(G, X, Y, trWeight1);
}

// The finish at (52, 52) walled in but for its top-left neighbour, which the
// 500-slot list reaches only while it is full.
void PocketOnCheckerboard(TGrid& G) {
    HeavyCheckerboard(G);
    for (int i = 1; i <= 8; ++i)
        if (i != 4)
            SetTerrain(G, 52 + Directions[i].DX, 52 + Directions[i].DY, trWall);
}

// The bottom-right corner walled off but for a door at (38, 53) on the other colour.
void DoorOnCheckerboard(TGrid& G) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 == 0)
                SetTerrain(G, X, Y, trWeight1);
    for (int i = 38; i <= MapSize; ++i) {
        SetTerrain(G, 38, i, trWall);
        SetTerrain(G, i, 38, trWall);
    }
    SetTerrain(G, 38, 53, trFree);
}

void FreeField(TGrid&) {}

struct TSmallListCase {
    const char* Name;
    void (*Build)(TGrid&);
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
    TGrid Fast;
    K.Build(Fast);
    TGrid Small;
    *Small.Map = *Fast.Map;
    ResetForSearch(*Fast.Map);
    ResetForSearch(*Small.Map);

    const TSearchOutcome F = SearchPath(K.Start, K.Finish, *Fast.Map);
    TPlainOpenList List;
    List.List.Capacity = 500;
    TDropWatch Watch;
    const TSearchOutcome S = RunSearch(K.Start, K.Finish, *Small.Map, List, Watch);

    EXPECT_EQ(F.Found, K.FastFinds);
    EXPECT_EQ(S.Found, K.SmallFinds);
    ASSERT_EQ(!Watch.Refused.empty(), K.SmallDrops);
    if (!K.SmallDrops) {
        EXPECT_TRUE(SameMaps(*Fast.Map, *Small.Map));
        return;
    }
    // A refused cell has its route and its mark, but it is never expanded, and being
    // open it is never offered again: it stays open to the end.
    for (TGridPoint P : Watch.Refused) {
        const TCell& C = CellAt(*Small.Map, P);
        ASSERT_EQ(C.Mark, mkOpen) << "(" << P.X << ", " << P.Y << ")";
        ASSERT_FALSE(PointsEqual(C.Parent, NoPoint));
    }
    // Room for every cell makes the plain list agree with the fast one again.
    TGrid Full;
    K.Build(Full);
    ResetForSearch(*Full.Map);
    EXPECT_EQ(FindPathLinear(K.Start, K.Finish, *Full.Map, OpenListCapacity), K.FastFinds);
    EXPECT_TRUE(SameMaps(*Fast.Map, *Full.Map));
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

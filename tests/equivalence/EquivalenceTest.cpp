// The fast search must leave exactly the map the plain linear scan leaves: the same
// cells expanded in the same order shows up as the same marks, the same G and F to
// the last bit and the same parent links. Many generated maps of every kind go
// through both, and every cell is compared.

#include "OpenList.h"
#include "PathFinder.h"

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

// Free cells on one colour, the heaviest weight on the other: the list passes 500
// entries early in the search.
TGrid HeavyCheckerboard() {
    TGrid G;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0) {
                (*G.Map)[X][Y].Terrain = trWeight1;
                (*G.Map)[X][Y].Cost = TerrainCosts[trWeight1];
            }
    return G;
}

int CountMarks(const TMap& Map, std::uint8_t Mark) {
    int N = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            N += Map[X][Y].Mark == Mark;
    return N;
}

// With 500 slots the plain list drops cells on the heavy checkerboard; the fast
// search has a slot for every field cell and drops none.
TEST(OpenListCapacity, PlainListOf500DropsCellsTheFastSearchExpands) {
    TGrid Fast = HeavyCheckerboard();
    TGrid Plain = HeavyCheckerboard();
    const TGridPoint Centre{28, 28};

    ResetForSearch(*Fast.Map);
    ResetForSearch(*Plain.Map);
    EXPECT_FALSE(FindPath(Centre, Centre, *Fast.Map));
    EXPECT_FALSE(FindPathLinear(Centre, Centre, *Plain.Map, 500));

    EXPECT_EQ(CountMarks(*Fast.Map, mkOpen), 0);
    EXPECT_EQ(CountMarks(*Fast.Map, mkClosed), FieldCellCount - 1);
    EXPECT_GT(CountMarks(*Plain.Map, mkOpen), 0);
}

// The finish sits in a pocket of walls whose one opening the 500-slot list
// reaches only while it is full, so the plain search never gets in.
TEST(OpenListCapacity, PlainListOf500MissesAPathTheFastSearchFinds) {
    TGrid Pocket = HeavyCheckerboard();
    const TGridPoint Start{1, 1};
    const TGridPoint Finish{52, 52};
    for (int i = 1; i <= 8; ++i)
        if (i != 4) {
            TCell& C = (*Pocket.Map)[Finish.X + Directions[i].DX][Finish.Y + Directions[i].DY];
            C.Terrain = trWall;
            C.Cost = TerrainCosts[trWall];
        }
    TGrid Fast;
    TGrid Plain;
    *Fast.Map = *Pocket.Map;
    *Plain.Map = *Pocket.Map;

    ResetForSearch(*Fast.Map);
    ResetForSearch(*Plain.Map);
    ASSERT_TRUE(FindPath(Start, Finish, *Fast.Map));
    EXPECT_FALSE(FindPathLinear(Start, Finish, *Plain.Map, 500));

    // The path the fast search found leads from the finish through the opening
    // back to the start.
    TGridPoint Cur = (*Fast.Map)[Finish.X][Finish.Y].Parent;
    EXPECT_TRUE(PointsEqual(Cur, TGridPoint{Finish.X + 1, Finish.Y + 1}));
    int Steps = 0;
    while (!PointsEqual(Cur, Start) && Steps < FieldCellCount) {
        ASSERT_EQ(CellAt(*Fast.Map, Cur).Mark, mkClosed);
        Cur = CellAt(*Fast.Map, Cur).Parent;
        ++Steps;
    }
    EXPECT_TRUE(PointsEqual(Cur, Start));

    // With room for every cell the plain scan agrees with the fast search again.
    TGrid Full;
    *Full.Map = *Pocket.Map;
    ResetForSearch(*Full.Map);
    EXPECT_TRUE(FindPathLinear(Start, Finish, *Full.Map, OpenListCapacity));
    EXPECT_TRUE(SameMaps(*Fast.Map, *Full.Map));
}

} // namespace

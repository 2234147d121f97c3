// SPDX-License-Identifier: MIT
#include "Generators.h"
#include "SearchReport.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// FNV-1a over every field cell's terrain, columns outer.
std::uint64_t TerrainDigest(const TMap& Map) {
    // Unsigned arithmetic wraps modulo 2^64, so the result is the same on every platform. The
    // order of the cells and the numeric terrain values are part of the digest: changing either
    // breaks the constants in GeneratorOutput. Cost and Mark don't enter it.
    std::uint64_t H = 0xcbf29ce484222325ull;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            H ^= Map[X][Y].Terrain;
            H *= 0x100000001b3ull;
        }
    return H;
}

// Visits field cells only, without the frame, so its result can be compared with FieldCellCount.
int Count(const TMap& Map, const std::function<bool(const TCell&)>& Which) {
    int N = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            N += Which(Map[X][Y]);
    return N;
}

// Free (non-wall) cells reached from From by straight steps only: a stricter
// test of connection than the search's eight neighbours.
int ReachedStraight(const TMap& Map, TGridPoint From) {
    // Two more than the field on each axis, because neighbours of edge cells have index 0 or
    // MapSize + 1.
    std::vector<std::vector<bool>> Seen(MapSize + 2, std::vector<bool>(MapSize + 2, false));
    std::deque<TGridPoint> Queue{From};
    // Cells are marked when queued, not when taken out; otherwise a cell with two queued
    // neighbours could enter twice and be counted twice. From itself is counted without a look at
    // its terrain.
    Seen[From.X][From.Y] = true;
    int N = 0;
    while (!Queue.empty()) {
        const TGridPoint P = Queue.front();
        Queue.pop_front();
        ++N;
        // The odd entries of Directions are the straight steps, the even ones the diagonals.
        for (int i = 1; i <= 7; i += 2) {
            const TGridPoint Q{P.X + Directions[i].DX, P.Y + Directions[i].DY};
            // The wall frame is what keeps the walk inside the arrays, so the map must have it
            // intact.
            if (Map[Q.X][Q.Y].Terrain != trWall && !Seen[Q.X][Q.Y]) {
                Seen[Q.X][Q.Y] = true;
                Queue.push_back(Q);
            }
        }
    }
    return N;
}

bool IsWall(const TCell& C) {
    return C.Terrain == trWall;
}
bool IsWeight(const TCell& C) {
    return C.Terrain >= trWeight1 && C.Terrain <= trWeight5;
}
bool IsPassable(const TCell& C) {
    return C.Terrain != trWall;
}

struct TKindCase {
    TMapKind Kind;
    // Whether different seeds must give different terrain; when false, they must all give the
    // same.
    bool SeedMatters;
    // What every map of the kind must satisfy, whatever the seed.
    std::function<void(const TMap&)> Check;
};

void PrintTo(const TKindCase& C, std::ostream* Out) {
    *Out << MapKindInfo(C.Kind).Name;
}

// Each check runs for every seed in the Generator test, so it may state only what holds for the
// whole kind at its default density, not for one lucky seed.
const TKindCase KindCases[] = {
    {TMapKind::Empty, false,
     [](const TMap& M) {
         EXPECT_EQ(Count(M, [](const TCell& C) { return C.Terrain == trFree; }), FieldCellCount);
     }},
    {TMapKind::Random, true,
     [](const TMap& M) {
         // 3136 draws at 0.3: the share stays within 0.05 of it (over 5 sigma).
         const double Share = Count(M, IsWall) / double(FieldCellCount);
         EXPECT_NEAR(Share, 0.3, 0.05);
         EXPECT_EQ(Count(M, IsWeight), 0);
     }},
    {TMapKind::Weights, true,
     [](const TMap& M) {
         EXPECT_EQ(Count(M, IsWall), 0);
         EXPECT_NEAR(Count(M, IsWeight) / double(FieldCellCount), 0.5, 0.05);
         // Relies on the five weights having consecutive values. Half of 3136 cells is 1568, or
         // about 313 for each weight if evenly spread, so 200 leaves room for chance.
         for (std::uint8_t W = trWeight1; W <= trWeight5; ++W)
             EXPECT_GT(Count(M, [W](const TCell& C) { return C.Terrain == W; }), 200);
     }},
    {TMapKind::Maze, true,
     [](const TMap& M) {
         // A perfect maze on the 28 x 28 odd cells is a tree: 784 cells, 783 passages,
         // all joined by straight steps; row and column 56 stay walls.
         EXPECT_EQ(Count(M, IsPassable), 784 + 783);
         // Reaching all 1567 open cells proves the maze connected; with one passage fewer than
         // cells, it then can't hold a loop.
         EXPECT_EQ(ReachedStraight(M, {1, 1}), 784 + 783);
         for (int I = 1; I <= MapSize; ++I) {
             EXPECT_EQ(M[I][MapSize].Terrain, trWall);
             EXPECT_EQ(M[MapSize][I].Terrain, trWall);
         }
         // Cells with both coordinates even are the corners between maze cells; no passage runs
         // through them.
         for (int X = 2; X <= MapSize; X += 2)
             for (int Y = 2; Y <= MapSize; Y += 2)
                 EXPECT_EQ(M[X][Y].Terrain, trWall) << X << "," << Y;
     }},
    {TMapKind::Rooms, true,
     [](const TMap& M) {
         const int Walls = Count(M, IsWall);
         // Without a floor on the walls, an empty map would pass the connection check below.
         EXPECT_GT(Walls, 100);
         // Every cell that isn't a wall must be reached from (1, 1), so no room is sealed off and
         // (1, 1) itself must be open.
         EXPECT_EQ(ReachedStraight(M, {1, 1}), FieldCellCount - Walls);
     }},
    {TMapKind::Checkerboard, false,
     [](const TMap& M) {
         for (int X = 1; X <= MapSize; ++X)
             for (int Y = 1; Y <= MapSize; ++Y)
                 EXPECT_EQ(M[X][Y].Terrain, (X + Y) % 2 ? trWeight1 : trFree) << X << "," << Y;
     }},
};

class Generator : public testing::TestWithParam<TKindCase> {};

TEST_P(Generator, SameSeedSameMapAndTheKindsShapeForEverySeed) {
    TTestGrid A, B;
    std::vector<std::uint64_t> Digests;
    // The last seed is the largest 64-bit value, to show that the whole range is accepted.
    for (std::uint64_t Seed : {1ull, 2ull, 3ull, 1000ull, 0xffffffffffffffffull}) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        // Both grids still hold the previous seed's map here, so GenerateTerrain has to replace
        // the whole field rather than count on a fresh one.
        GenerateTerrain({GetParam().Kind, Seed, std::nullopt}, A.Map);
        GenerateTerrain({GetParam().Kind, Seed, std::nullopt}, B.Map);
        ASSERT_TRUE(SameCells(A.Map, B.Map));
        // The frame, the costs and the marks, as every map must have them.
        for (int I = 0; I <= MapSize + 1; ++I)
            for (const TCell* C :
                 {&A.Map[I][0], &A.Map[0][I], &A.Map[I][MapSize + 1], &A.Map[MapSize + 1][I]})
                ASSERT_EQ(C->Terrain, trWall);
        // Cost is stored in the cell beside Terrain, so the two can drift apart; a generator that
        // sets one without the other fails here.
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                ASSERT_EQ(A.Map[X][Y].Cost, TerrainCosts[A.Map[X][Y].Terrain]);
                ASSERT_EQ(A.Map[X][Y].Mark, mkNone);
            }
        GetParam().Check(A.Map);
        Digests.push_back(TerrainDigest(A.Map));
    }
    // One comparison serves both sorts of kind: digests must differ from the first seed's where
    // the seed matters and equal it where it doesn't.
    for (std::size_t I = 1; I < Digests.size(); ++I)
        EXPECT_EQ(Digests[I] != Digests[0], GetParam().SeedMatters) << "seed index " << I;
}

TEST_P(Generator, EndpointsAreFreeCellsFarApartAndJoined) {
    TTestGrid T;
    for (std::uint64_t Seed = 1; Seed <= 20; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        GenerateMap({GetParam().Kind, Seed, std::nullopt}, std::nullopt, std::nullopt, T.Map,
                    T.StartPoint, T.FinishPoint);
        const TCell& S = CellAt(T.Map, T.StartPoint);
        const TCell& F = CellAt(T.Map, T.FinishPoint);
        EXPECT_EQ(S.Terrain, trFree);
        EXPECT_EQ(F.Terrain, trFree);
        EXPECT_EQ(S.Mark, mkStart);
        EXPECT_EQ(F.Mark, mkFinish);
        // The order matters: the search runs on a reset map, and TracePath gets nothing but the
        // map and the two ends, so it can only follow what FindPath left in the cells. The ASSERT
        // keeps it from tracing a path that wasn't found.
        ResetForSearch(T.Map);
        ASSERT_TRUE(FindPath(T.StartPoint, T.FinishPoint, T.Map));
        // Far apart along the grid: at least 50 moves, as a corner to corner walk
        // on open ground takes 55.
        EXPECT_GE(TracePath(T.Map, T.StartPoint, T.FinishPoint), 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Generator, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& Info) {
                             // GoogleTest uses this as part of the test name, so a kind's name
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(MapKindInfo(Info.param.Kind).Name);
                         });

// The maps that experiments name by their seed must not change with a compiler,
// a library or a machine. A change here changes every published figure.
TEST(GeneratorOutput, IsFixedForAGivenSeed) {
    struct TCase {
        TMapKind Kind;
        std::uint64_t Digest;
    };
    // Empty and Checkerboard are absent because their seed changes nothing and KindCases already
    // fixes every one of their cells.
    const TCase Cases[] = {
        {TMapKind::Random, 13027559698515892387ull},
        {TMapKind::Weights, 10457177105428844636ull},
        {TMapKind::Maze, 12395725607432541155ull},
        {TMapKind::Rooms, 5998802462740949987ull},
    };
    TTestGrid T;
    for (const TCase& C : Cases) {
        GenerateTerrain({C.Kind, 42, std::nullopt}, T.Map);
        EXPECT_EQ(TerrainDigest(T.Map), C.Digest) << MapKindInfo(C.Kind).Name;
    }
}

TEST(GeneratorDensity, SetsTheShareAndIsRefusedWhereTheKindHasNone) {
    TTestGrid T;
    // Both ends of the range are legal: 0.0 must give almost no walls and 1.0 almost nothing else.
    for (const double P : {0.0, 0.1, 0.6, 1.0}) {
        GenerateTerrain({TMapKind::Random, 7, P}, T.Map);
        EXPECT_NEAR(Count(T.Map, IsWall) / double(FieldCellCount), P, 0.05) << P;
    }
    // For a maze, density opens further walls instead of adding them, so 0.0 gives the perfect
    // maze and the passable count grows from there.
    GenerateTerrain({TMapKind::Maze, 7, 0.0}, T.Map);
    const int Perfect = Count(T.Map, IsPassable);
    GenerateTerrain({TMapKind::Maze, 7, 0.5}, T.Map);
    EXPECT_GT(Count(T.Map, IsPassable), Perfect + 200); // about half of the 783 inner walls
    // Besides values outside 0..1 and kinds that take no density, NaN is tried: it compares false
    // with everything, so a check for "below 0 or above 1" would let it through.
    for (const TMapRecipe& Bad :
         {TMapRecipe{TMapKind::Random, 1, 1.5}, TMapRecipe{TMapKind::Random, 1, -0.1},
          TMapRecipe{TMapKind::Weights, 1, std::nan("")}, TMapRecipe{TMapKind::Empty, 1, 0.2},
          TMapRecipe{TMapKind::Checkerboard, 1, 0.2}})
        EXPECT_THROW(GenerateTerrain(Bad, T.Map), std::invalid_argument);
}

TEST(GeneratorEndpoints, PointsGivenAreMadeFreeAndTheOtherPlacedFarAway) {
    TTestGrid T;
    GenerateMap({TMapKind::Random, 3, 0.3}, TGridPoint{5, 6}, std::nullopt, T.Map, T.StartPoint,
                T.FinishPoint);
    EXPECT_TRUE(PointsEqual(T.StartPoint, {5, 6}));
    EXPECT_EQ(T.At(5, 6).Terrain, trFree);
    EXPECT_EQ(T.At(5, 6).Mark, mkStart);
    // The larger axis distance is the fewest moves possible with diagonal steps. The far edge is
    // 56 - 5 = 51 columns away, so 40 leaves slack for walls.
    EXPECT_GE(std::max(std::abs(T.FinishPoint.X - 5), std::abs(T.FinishPoint.Y - 6)), 40);

    GenerateMap({TMapKind::Empty, 1, std::nullopt}, std::nullopt, TGridPoint{56, 56}, T.Map,
                T.StartPoint, T.FinishPoint);
    EXPECT_TRUE(PointsEqual(T.FinishPoint, {56, 56}));
    // Only a start in column 1 or row 1 gives 55, the greatest distance there is from (56, 56).
    EXPECT_EQ(std::max(56 - T.StartPoint.X, 56 - T.StartPoint.Y), 55);

    // The map is empty, so the equal points are the only ground for refusal.
    EXPECT_THROW(GenerateMap({TMapKind::Empty, 1, std::nullopt}, TGridPoint{3, 3}, TGridPoint{3, 3},
                             T.Map, T.StartPoint, T.FinishPoint),
                 std::invalid_argument);
    // All walls: no cell is free for the start.
    EXPECT_THROW(GenerateMap({TMapKind::Random, 1, 1.0}, std::nullopt, std::nullopt, T.Map,
                             T.StartPoint, T.FinishPoint),
                 std::invalid_argument);
    // All walls but the start given: the finish cannot be placed either.
    EXPECT_THROW(GenerateMap({TMapKind::Random, 1, 1.0}, TGridPoint{3, 3}, std::nullopt, T.Map,
                             T.StartPoint, T.FinishPoint),
                 std::invalid_argument);
}

TEST(GeneratorEndpoints, WithoutAnyJoinedPairTheFirstAndLastFreeCellsAreTaken) {
    // Free cells only where X and Y are both multiples of 3: no two touch.
    TTestGrid T;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (X % 3 || Y % 3)
                T.SetTerrain(X, Y, trWall);
    // The free cells lie three apart, so even a diagonal step joins none of them. Multiples of 3
    // within 56 run from 3 to 54, which gives the two ends expected below.
    const auto Ends = FarApartFreeCells(T.Map);
    ASSERT_TRUE(Ends);
    EXPECT_TRUE(PointsEqual(Ends->Start, {3, 3}));
    EXPECT_TRUE(PointsEqual(Ends->Finish, {54, 54}));
}

TEST(MapKindNames, AreFoundByNameAndNothingElse) {
    // Goes through the table itself, so a kind added to MapKinds is covered without a change here.
    for (const TMapKindInfo& Info : MapKinds)
        EXPECT_EQ(FindMapKind(Info.Name), Info.Kind);
    // The lookup is by exact name: a capital letter is enough to miss, and a miss is an empty
    // result rather than an exception.
    EXPECT_FALSE(FindMapKind("Maze"));
    EXPECT_FALSE(FindMapKind(""));
}

} // namespace

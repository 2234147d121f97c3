// SPDX-License-Identifier: MIT
#include "Cheapest.h"
#include "Generators.h"
#include "SearchValues.h"
#include "SeededRandom.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Every simple route from the start, by depth-first search, each costed step
// by step as the search costs it. Only for tiny areas: the field is walled off
// but for a W x H corner.
class TBruteForce {
public:
    TBruteForce(const TMap& Map, TGridPoint Finish) : Map(Map), Finish(Finish) {}
    std::optional<double> Cheapest(TGridPoint Start) {
        Best = std::numeric_limits<double>::infinity();
        if (PointsEqual(Start, Finish))
            return 0.0;
        Visit(Start, 0.0);
        if (Best == std::numeric_limits<double>::infinity())
            return std::nullopt;
        return Best;
    }

private:
    void Visit(TGridPoint Cur, double G) {
        Used[Cur.X][Cur.Y] = true;
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint N{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
            if (Map[N.X][N.Y].Terrain == trWall || Used[N.X][N.Y])
                continue;
            const double NG = StepG(Map[N.X][N.Y], i, G);
            if (PointsEqual(N, Finish))
                Best = std::min(Best, NG);
            else
                Visit(N, NG);
        }
        Used[Cur.X][Cur.Y] = false;
    }
    const TMap& Map;
    TGridPoint Finish;
    double Best = 0.0;
    bool Used[MapSize + 2][MapSize + 2] = {};
};

TEST(CheapestCost, MatchesEveryRouteTriedOnSmallMaps) {
    TSeededRandom Random(2024);
    TTestGrid T;
    int Reachable = 0, Unreachable = 0;
    for (int Round = 0; Round < 150; ++Round) {
        const int W = 2 + int(Random.Below(3)), H = 2 + int(Random.Below(3)); // up to 4 x 4
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                std::uint8_t Terrain = trWall;
                if (X <= W && Y <= H) {
                    const std::uint32_t Roll = Random.Below(10);
                    Terrain = Roll < 2   ? trWall
                              : Roll < 6 ? trFree
                                         : std::uint8_t(trWeight1 + Roll - 6);
                }
                T.SetTerrain(X, Y, Terrain);
            }
        const TGridPoint Start{1 + int(Random.Below(W)), 1 + int(Random.Below(H))};
        const TGridPoint Finish{1 + int(Random.Below(W)), 1 + int(Random.Below(H))};
        const std::optional<double> Want = TBruteForce(T.Map, Finish).Cheapest(Start);
        const std::optional<double> Got = CheapestCost(T.Map, Start, Finish);
        SCOPED_TRACE("round " + std::to_string(Round));
        ASSERT_EQ(Got.has_value(), Want.has_value());
        if (Want) {
            EXPECT_EQ(*Got, *Want); // exact: the same sums in the same order
            ++Reachable;
        } else {
            ++Unreachable;
        }
    }
    // The rounds must have tried both outcomes to mean anything.
    EXPECT_GT(Reachable, 50);
    EXPECT_GT(Unreachable, 5);
}

TEST(CheapestCost, FollowsTheSearchsRules) {
    TTestGrid T;
    // One cell: nothing to pay.
    EXPECT_EQ(CheapestCost(T.Map, {5, 5}, {5, 5}), 0.0);
    // A diagonal between two walls is allowed; the start's own cost is not paid,
    // the finish's is.
    T.SetTerrain(6, 5, trWall);
    T.SetTerrain(5, 6, trWall);
    T.SetTerrain(5, 5, trWeight1);
    T.SetTerrain(6, 6, trWeight5); // any detour to a straight step in costs more
    EXPECT_EQ(CheapestCost(T.Map, {5, 5}, {6, 6}), StepG(T.At(6, 6), 4, 0.0));
    // A passable cost that is not a whole number is refused, not rounded.
    TTestGrid Odd;
    Odd.At(3, 3).Cost = 1.5;
    EXPECT_THROW(CheapestCost(Odd.Map, {1, 1}, {5, 5}), std::invalid_argument);
    // A wall as the finish is never reached.
    EXPECT_EQ(CheapestCost(T.Map, {1, 1}, {6, 5}), std::nullopt);
    // On open ground: straight steps 1, diagonal 1.42.
    TTestGrid Open;
    EXPECT_EQ(CheapestCost(Open.Map, {1, 1}, {56, 56}), *CheapestCost(Open.Map, {56, 56}, {1, 1}));
    EXPECT_NEAR(*CheapestCost(Open.Map, {1, 1}, {4, 2}), 1.42 + 1 + 1, 1e-12);
}

// The search never improves an open cell, so it can pay more; never less.
TEST(CheapestCost, IsNeverAboveTheSearchsPath) {
    TTestGrid T;
    int Dearer = 0;
    for (std::uint64_t Seed = 1; Seed <= 60; ++Seed) {
        const TMapKind Kind = Seed % 2 ? TMapKind::Weights : TMapKind::Random;
        GenerateMap({Kind, Seed, std::nullopt}, std::nullopt, std::nullopt, T.Map, T.StartPoint,
                    T.FinishPoint);
        const std::optional<double> Cheapest = CheapestCost(T.Map, T.StartPoint, T.FinishPoint);
        ResetForSearch(T.Map);
        const bool Found = FindPath(T.StartPoint, T.FinishPoint, T.Map);
        ASSERT_EQ(Found, Cheapest.has_value()) << Seed;
        if (!Found)
            continue;
        const TGridPoint P = CellAt(T.Map, T.FinishPoint).Parent;
        double Cost = 0;
        for (int i = 1; i <= 8; ++i)
            if (P.X + Directions[i].DX == T.FinishPoint.X &&
                P.Y + Directions[i].DY == T.FinishPoint.Y)
                Cost = StepG(CellAt(T.Map, T.FinishPoint), i, CellAt(T.Map, P).G);
        EXPECT_LE(*Cheapest, Cost) << Seed;
        Dearer += *Cheapest < Cost;
    }
    EXPECT_GT(Dearer, 10); // the weighted maps show the difference
}

} // namespace

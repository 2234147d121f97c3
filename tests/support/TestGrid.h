// Grids for tests: TMap is large, so each test owns one on the heap.
#pragma once

#include "PathFinder.h"

#include <memory>

struct TTestGrid {
    std::unique_ptr<TMap> Owner = std::make_unique<TMap>(); // zeroed, as at program start
    TMap& Map = *Owner;
    TGridPoint StartPoint = NoPoint;
    TGridPoint FinishPoint = NoPoint;

    TTestGrid() { InitMap(Map, StartPoint, FinishPoint); }

    void SetTerrain(int X, int Y, std::uint8_t Terrain) {
        Map[X][Y].Terrain = Terrain;
        Map[X][Y].Cost = TerrainCosts[Terrain];
    }
    void PlaceStart(int X, int Y) {
        Map[X][Y].Mark = mkStart;
        StartPoint = {X, Y};
    }
    void PlaceFinish(int X, int Y) {
        Map[X][Y].Mark = mkFinish;
        FinishPoint = {X, Y};
    }
    TCell& At(int X, int Y) { return Map[X][Y]; }
};

// Every field of every cell that is ever addressed, the border included.
inline bool SameCells(const TMap& A, const TMap& B) {
    for (int X = 0; X <= MapSize + 1; ++X)
        for (int Y = 0; Y <= MapSize + 1; ++Y) {
            const TCell& P = A[X][Y];
            const TCell& Q = B[X][Y];
            if (P.Terrain != Q.Terrain || P.Mark != Q.Mark || P.Cost != Q.Cost || P.G != Q.G ||
                P.H != Q.H || P.F != Q.F || !PointsEqual(P.Parent, Q.Parent))
                return false;
        }
    return true;
}

// How many field cells carry Mark.
inline int CountMark(const TMap& Map, std::uint8_t Mark) {
    int N = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            N += Map[X][Y].Mark == Mark;
    return N;
}

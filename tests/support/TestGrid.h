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

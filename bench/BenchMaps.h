// The fixed maps every benchmark case runs on. They are built in code from fixed
// seeds, so every run and every machine measures the same searches.
#pragma once

#include "PathFinder.h"

#include <memory>
#include <string>
#include <vector>

struct TBenchMap {
    std::string Name;
    std::shared_ptr<const TMap> Map; // shared: each case copies it before it writes
    TGridPoint Start;
    TGridPoint Finish;
    int Expanded; // by FindPath, counted once when the maps are built
};

// OpenField, FullField, Maze, Checkerboard, DenseRandom, in this order.
const std::vector<TBenchMap>& BenchMaps();

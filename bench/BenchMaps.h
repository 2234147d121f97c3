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
};

// OpenField, FullField, Maze, Checkerboard, DenseRandom, in this order.
const std::vector<TBenchMap>& BenchMaps();

// The cells a search expanded, read from the marks it left: every closed cell,
// every cell the path walk marked, and the start, which is always expanded first.
int ExpandedCells(const TMap& Map);

// SPDX-License-Identifier: MIT
// The fixed maps every benchmark case runs on. They are built in code from fixed
// seeds, so every run and every machine measures the same searches.
#pragma once

#include "PathFinder.h"

#include <cstdint>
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

// Many different maps, searched one after the other as a user's clicks are: the
// terrain of each, kept small, written into one map before its search.
struct TMixedMap {
    std::vector<std::uint8_t> Terrain; // field cells, column after column
    TGridPoint Start;
    TGridPoint Finish;
    int Expanded; // by FindPath
};

// 400 maps from the map generators, every kind in turn, from fixed seeds.
const std::vector<TMixedMap>& MixedMaps();

// Writes M's terrain and costs into Map and runs ResetForSearch: the map as the
// Find command hands it to the search.
void LoadMixed(const TMixedMap& M, TMap& Map);

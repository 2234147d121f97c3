// SPDX-License-Identifier: MIT
// A benchmark map read whole into a grid, and a grid written in the same format.
#pragma once

#include "BenchmarkMap.h"
#include "GridSearch.h"

#include <string>

// The whole map as a grid; the file's cell (X, Y) from 0 is the grid's (X + 1,
// Y + 1). Under the astar-grid rules swamp is trWeight5, as import reads it; under
// the octile rules it is free ground like '.' and 'G', as the sets count it.
// Throws std::invalid_argument, naming the limit, for a side above MaxGridSide.
TGrid GridFromBenchmark(const TBenchmarkMap& Map, TRules Rules);

// The grid as a benchmark map file: '.' free, '@' wall, 'S' any weight. A grid of
// free cells and walls reads back as the same grid under either rules.
std::string BenchmarkMapText(const TGrid& Grid);

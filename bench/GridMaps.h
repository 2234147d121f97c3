// SPDX-License-Identifier: MIT
// The grids the grid searches are measured on, made in one place: the benchmark
// programs here generate them, and astar-write-grid-maps writes the same grids as
// benchmark map files with their endpoints, for a peer's script to read.
#pragma once

#include "GridGenerators.h"
#include "GridSearch.h"

#include <memory>
#include <string>
#include <vector>

struct TBenchGrid {
    std::string Name; // "Random512", ...
    std::shared_ptr<const TGrid> Grid;
    TGridPoint Start; // two cells far apart, connected under both rules
    TGridPoint Finish;
};

// The octile set, 512 x 512 and 1024 x 1024: random 25 % walls, a maze, rooms,
// streets.
std::vector<TBenchGrid> OctileBenchGrids();

// The window's search's open list as it grows, at 128 x 128, 1024 x 1024 and
// 2048 x 2048: an open field searched from its centre to itself (every cell is
// expanded, the list a ring around them), and a checkerboard of free and
// trWeight1 cells from corner to corner.
std::vector<TBenchGrid> ListBenchGrids();

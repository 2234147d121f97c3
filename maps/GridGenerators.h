// SPDX-License-Identifier: MIT
// Grids of any size made from a seed, for the tests and the benchmarks: the same
// recipe gives the same grid on every machine.
#pragma once

#include "GridSearch.h"

#include <cstdint>
#include <optional>

enum class TGridKind {
    Open,         // every cell free
    Random,       // walls scattered at Density
    Weights,      // every cell a random class of the six passable ones
    Maze,         // corridors one cell wide between the cells of odd coordinates
    Rooms,        // square rooms of 8 x 8 behind walls, a door in most walls
    Streets,      // blocks of buildings of random size between streets 1 to 3 wide
    Checkerboard, // free cells on one colour, trWeight1 on the other
};

struct TGridRecipe {
    TGridKind Kind = TGridKind::Open;
    int Width = 1;
    int Height = 1;
    std::uint64_t Seed = 1;
    double Density = 0.25; // Random only: the share of walls, 0..1
};

TGrid GenerateGrid(const TGridRecipe& Recipe);

// Two passable cells far apart: from the first passable cell in reading order, the
// farthest cell by steps, then the farthest from that (steps in eight directions
// without cutting a corner, so that the cells are connected under both rules).
// None when no cell is passable.
struct TGridEnds {
    TGridPoint Start;
    TGridPoint Finish;
};
std::optional<TGridEnds> FarApartCells(const TGrid& Grid);

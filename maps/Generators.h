// SPDX-License-Identifier: MIT
// Maps made from a seed: the same kind, seed and density give the same map on
// every machine. Used by the runner's gen command, the tests and the benchmarks.
#pragma once

#include "PathFinder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class TMapKind { Empty, Random, Weights, Maze, Rooms, Checkerboard };

struct TMapKindInfo {
    TMapKind Kind;
    const char* Name;
    const char* Summary;
    std::optional<double> DefaultDensity; // empty: the kind takes no density
};

extern const std::array<TMapKindInfo, 6> MapKinds;

const TMapKindInfo& MapKindInfo(TMapKind Kind);
std::optional<TMapKind> FindMapKind(std::string_view Name);

struct TMapRecipe {
    TMapKind Kind = TMapKind::Empty;
    std::uint64_t Seed = 1;
    std::optional<double> Density; // 0..1; the kind's default when empty
};

// Fills the whole map afresh: the wall frame, every field cell's terrain and
// cost from the recipe, every mark mkNone. Throws std::invalid_argument for a
// density outside 0..1 or one given to a kind that takes none.
void GenerateTerrain(const TMapRecipe& Recipe, TMap& Map);

struct TEndpoints {
    TGridPoint Start;
    TGridPoint Finish;
};

// Two free (trFree) cells far apart along the grid: in the connected area with
// the most free cells, the farther end of a double sweep of breadth-first
// searches. Where no two free cells are connected, the first and the last free
// cell; none when the map has fewer than two free cells. Depends only on the
// terrain.
std::optional<TEndpoints> FarApartFreeCells(const TMap& Map);

// The free cell farthest along the grid from From, From excluded; where none is
// connected to it, the free cell farthest in a straight line; none when From is
// the only free cell.
std::optional<TGridPoint> FarthestFreeCell(const TMap& Map, TGridPoint From);

// Terrain from the recipe, then the start and the finish: the points given are
// made free ground, and a missing point is placed by the rules above. Marks
// both cells and sets the two points. Throws std::invalid_argument when the
// points cannot be placed (fewer than two free cells, or one cell given twice).
void GenerateMap(const TMapRecipe& Recipe, std::optional<TGridPoint> WantStart,
                 std::optional<TGridPoint> WantFinish, TMap& Map, TGridPoint& Start,
                 TGridPoint& Finish);

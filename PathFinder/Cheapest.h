// SPDX-License-Identifier: MIT
// The cheapest route by the search's own step rule, found by Dijkstra's method:
// entering a cell costs its Cost times 1.0 straight or 1.42 diagonally, each
// sum evaluated as the search does (StepG). The search never improves an open
// cell, so its route can cost more; this is the figure to compare it with.
#pragma once

#include "Grid.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

// A passable cell's Cost as the whole number the cheapest costs sum. Throws
// std::invalid_argument unless it is a whole number from 1 to 1000, a bound that
// keeps every route's sum of hundredths well inside 31 bits.
inline std::uint32_t WholeStepCost(double Cost) {
    if (!(Cost >= 1.0 && Cost <= 1000.0) ||
        static_cast<double>(static_cast<std::uint32_t>(Cost)) != Cost)
        throw std::invalid_argument("a passable cell's cost is not a whole number from 1 to 1000");
    return static_cast<std::uint32_t>(Cost);
}

// The cost of the cheapest route from Start to Finish: 0 when they are one cell,
// none when no route exists. Walls are never entered (a finish on a wall is never
// reached); the start's own terrain plays no part. Reads Terrain and Cost only.
// Throws std::invalid_argument when a passable cell's cost is not a whole number
// from 1 to 1000 (every terrain's cost is).
std::optional<double> CheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish);

// The same for a map whose cells cost what their terrain does (SetTerrain), from
// its codes. Only the field's codes are read; a code above LastTerrain is taken
// for a wall.
std::optional<double> CheapestCost(const TTerrainCodes& Terrain, TGridPoint Start,
                                   TGridPoint Finish);

// SPDX-License-Identifier: MIT
// The A* search's entry points. The open list, the loop and the arithmetic behind
// them are the library's own (internal/); other folders call these.
#pragma once

#include "Grid.h"

#include <limits>
#include <vector>

// The search's tie-breaks depend on x87 extended precision (64-bit significand);
// another long double would silently give other paths.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the search needs long double with a 64-bit significand");

// Room for every field cell, so no cell the search reaches is ever left off the list.
constexpr int OpenListCapacity = FieldCellCount;

// What one search did, counted as it ran.
struct TSearchOutcome {
    bool Found = false;
    int Opened = 0;        // cells given G, F and a parent, the start and the dropped included
    int Expanded = 0;      // cells taken from the list, the start first
    double PathCost = 0.0; // the G the finish would get from its parent; 0 without a path
};

// Searches from Start to Finish; true when the finish was reached. Marks, G, F and
// Parent of every cell it reached stay in the map. The caller has run ResetForSearch.
bool FindPath(TGridPoint Start, TGridPoint Finish, TMap& Map);
// The same search, with its figures.
TSearchOutcome SearchPath(TGridPoint Start, TGridPoint Finish, TMap& Map);

// The same search with the plain list, as the algorithm reads it: the reference
// FindPath is held to. A Capacity below OpenListCapacity shows what a smaller list drops.
bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map,
                    int Capacity = OpenListCapacity);

// The estimate H the search gives Cell on its way from Start to Finish, to the bit.
// The search keeps it in the start cell only; the tooltip and the replay show it
// for every cell.
double SearchEstimate(TGridPoint Cell, TGridPoint Start, TGridPoint Finish);

// The cells strictly between Start and Finish on the path a search left in Map,
// from the start's side, following Parent back from the finish. The walk stops at
// a cell without a parent, and after FieldCellCount cells, so a broken chain
// cannot loop; a sound search always leads back to the start.
std::vector<TGridPoint> PathCells(const TMap& Map, TGridPoint Start, TGridPoint Finish);

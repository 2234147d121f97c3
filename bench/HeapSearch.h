// SPDX-License-Identifier: MIT
// A textbook A* for comparison: a binary heap (std::priority_queue) with lazy
// deletion, better routes to an open cell accepted, the goal recognised when it
// is taken from the heap. Same step costs and heuristic as the program's search,
// but it expands other cells, so it is context for the figures, not a reference.
#pragma once

#include "PathFinder.h"

struct THeapResult {
    bool Found = false;
    int Expanded = 0;
    double Cost = 0.0;
};

// Reads only Terrain and Cost; keeps its working values in its own arrays.
THeapResult HeapSearch(TGridPoint Start, TGridPoint Finish, const TMap& Map);

// SPDX-License-Identifier: MIT
// The searches of any grid, written down event by event: the trace, the replay and
// the animated picture read the same record as for the window's search.
#pragma once

#include "GridSearch.h"
#include "SearchRecord.h"

#include <cstdint>
#include <vector>

// Runs Algorithm under Rules from Start to Finish with the recorder; Search holds
// the cells' state afterwards (its Route, G, Parent). Throws std::invalid_argument
// as TGridSearch::Run does. Event fields as in SearchRecord.h; the searches other
// than astar-grid have no list positions (Position 0), report a cheaper route to an
// open cell as Improved, and jump point search opens jump points that may lie far
// from the cell they were reached from (Parent holds it).
TSearchRecord RecordGridSearch(const TGrid& Grid, TGridPoint Start, TGridPoint Finish, TRules Rules,
                               TAlgorithm Algorithm, TGridSearch& Search);

// The mark of every cell, indexed by Grid.Index, as the recorded search left them
// after step Step (0: before the first expansion; Record.Steps(): at the end):
// mkNone, mkOpen, mkClosed, the finish mkFinish, the start mkStart once the search
// has ended. Marks is resized to Grid.CellCount(). A Step outside 0..Steps() is
// taken as the nearer end.
void RebuildGridMarks(const TGrid& Grid, const TSearchRecord& Record, int Step,
                      std::vector<std::uint8_t>& Marks);

// SPDX-License-Identifier: MIT
#include "Search.h"

#include "MapSearch.h"
#include "OpenList.h"
#include "SearchValues.h"

#include <algorithm>

TSearchOutcome SearchPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TFastOpenList List;
    TNoObserver Quiet;
    return RunMapSearch(Start, Finish, Map, List, Quiet);
}

bool FindPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    return SearchPath(Start, Finish, Map).Found;
}

bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map, int Capacity) {
    TPlainOpenList List(Map, Capacity);
    TNoObserver Quiet;
    return RunMapSearch(Start, Finish, Map, List, Quiet).Found;
}

double SearchEstimate(TGridPoint Cell, TGridPoint Start, TGridPoint Finish) {
    // Both cells are passed as offsets from the finish, the form the estimate works in.
    return Estimate(Cell.X - Finish.X, Cell.Y - Finish.Y, Start.X - Finish.X, Start.Y - Finish.Y);
}

std::vector<TGridPoint> PathCells(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    std::vector<TGridPoint> Cells;
    // Beginning at the finish's parent leaves the finish itself out. The result is empty when
    // start and finish are neighbours and also when the finish has no parent, so it does not tell
    // whether a path exists.
    TGridPoint P = CellAt(Map, Finish).Parent;
    for (int Guard = 0;
         !PointsEqual(P, Start) && !PointsEqual(P, NoPoint) && Guard < FieldCellCount;
         ++Guard, P = CellAt(Map, P).Parent)
        Cells.push_back(P);
    // The walk runs from the finish towards the start, and callers want the opposite order.
    std::reverse(Cells.begin(), Cells.end());
    return Cells;
}

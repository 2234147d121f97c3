// SPDX-License-Identifier: MIT
#include "RecordedGridSearch.h"

#include "GridRecord.h"

TRecordedGridSearch::TRecordedGridSearch(const TMap& From, TGridPoint Start, TGridPoint Finish,
                                         TRules Rules, TAlgorithm Algorithm)
    : Map(std::make_unique<TMap>(From)), Before(std::make_unique<TMap>(From)),
      Grid(GridFromMap(From)), Rules_(Rules), Algorithm_(Algorithm) {
    // Only Before is reset; MapAt overwrites Map from it on each call.
    ResetForSearch(*Before);
    TGridSearch Search;
    Record_ = RecordGridSearch(Grid, Start, Finish, Rules, Algorithm, Search);
    // Without a route, Route_ stays empty and Cost stays 0.
    if (Search.Found()) {
        Route_ = Search.RouteCells();
        Cost = Search.G(Finish);
    }
}

TRecordedGridSearch::~TRecordedGridSearch() = default;

// Starting from Before wipes the marks of the step shown last, so steps can be asked for in any
// order.
const TMap& TRecordedGridSearch::MapAt(int Step) {
    *Map = *Before;
    RebuildGridMarks(Grid, Record_, Step, Marks);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            (*Map)[X][Y].Mark = Marks[Grid.Index({X, Y})];
    // The ends keep their own marks: a route of 4 cells marks indices 1 and 2.
    if (Step > Expansions() && Route_.size() > 2)
        for (std::size_t i = 1; i + 1 < Route_.size(); ++i)
            CellAt(*Map, Route_[i]).Mark = mkPath;
    return *Map;
}

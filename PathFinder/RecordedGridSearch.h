// SPDX-License-Identifier: MIT
// Any of the searches on a map of the window, recorded, and its map as of any
// step: what the replay window's second pane and the runner's side-by-side
// animation show. Steps are counted as for the window's own recorded search.
#pragma once

#include "GridSearch.h"
#include "SearchRecord.h"

#include <memory>
#include <vector>

class TRecordedGridSearch {
public:
    // Searches Map's field (terrain and cost) from Start to Finish. Throws
    // std::invalid_argument, with the reason, for a search the rules refuse.
    TRecordedGridSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish, TRules Rules,
                        TAlgorithm Algorithm);
    ~TRecordedGridSearch();
    TRecordedGridSearch(const TRecordedGridSearch&) = delete;
    TRecordedGridSearch& operator=(const TRecordedGridSearch&) = delete;

    const TSearchRecord& Record() const { return Record_; }
    TRules Rules() const { return Rules_; }
    TAlgorithm Algorithm() const { return Algorithm_; }
    int Expansions() const { return Record_.Steps(); }
    bool Found() const { return Record_.Found; }
    // The route's cells from the start to the finish, both included (every cell,
    // for jump points too); its moves and its cost. Empty, 0 and 0 without one.
    const std::vector<TGridPoint>& Route() const { return Route_; }
    int PathLength() const { return Route_.empty() ? 0 : static_cast<int>(Route_.size()) - 1; }
    double PathCost() const { return Cost; }

    // Step 0..Expansions() as the search stood after it; Expansions() + 1 and
    // beyond the end with the path marked. Marks only; the reference holds until
    // the next call.
    const TMap& MapAt(int Step);

private:
    std::unique_ptr<TMap> Map;    // the terrain, marks as of the step asked for last
    std::unique_ptr<TMap> Before; // the terrain with every field mark mkNone
    TGrid Grid;
    TSearchRecord Record_;
    TRules Rules_;
    TAlgorithm Algorithm_;
    std::vector<TGridPoint> Route_;
    double Cost = 0.0;
    std::vector<std::uint8_t> Marks;
};

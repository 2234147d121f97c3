// One search recorded for the replay window: the map as of any step, and what
// each step did. Plain C++; the window draws what it gives.
#pragma once

#include "PathFinder.h"

#include <cstdint>
#include <memory>

class TReplaySearch {
public:
    // Copies Map and searches it from Start to Finish as the Find command does
    // (the reset, the search, the path walk), with every step recorded.
    TReplaySearch(const TMap& Map, TGridPoint Start, TGridPoint Finish);
    ~TReplaySearch();
    TReplaySearch(const TReplaySearch&) = delete;
    TReplaySearch& operator=(const TReplaySearch&) = delete;

    int Expansions() const;
    TGridPoint Start() const { return StartPoint; }
    TGridPoint Finish() const { return FinishPoint; }
    bool Found() const;
    std::uint16_t PathLength() const;
    TGridPoint ReachedFrom() const; // the finish's parent when found

    // Step 0 is the map before the first expansion, step k (1..Expansions())
    // after the k-th, step Expansions() + 1 the map as the Find command leaves
    // it, the path marked. The reference holds until the next call.
    const TMap& MapAt(int Step);

    struct TStep {
        TGridPoint Cell;  // the cell expanded
        double G, H, F;   // its values
        int Position;     // the list position it was taken from
        TGridPoint Moved; // the entry that moved into that position
        int MovedFrom;    // from where, 0 when none moved
    };
    TStep StepInfo(int Step) const; // 1..Expansions()
    // Entries on the open list after Step.
    int ListSize(int Step) const;

private:
    struct TData;
    std::unique_ptr<TData> Data;
    TGridPoint StartPoint, FinishPoint;
};

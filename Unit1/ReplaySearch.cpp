#include "ReplaySearch.h"

#include "SearchRecord.h"
#include "SearchReport.h"

struct TReplaySearch::TData {
    TMap Before; // reset, as the search was handed it
    TMap End;    // as the Find command leaves it
    TMap Shown;  // as of the step asked for last
    TSearchRecord Record;
    std::uint16_t PathLength = 0;
    TGridPoint ReachedFrom = NoPoint;
};

TReplaySearch::TReplaySearch(const TMap& Map, TGridPoint Start, TGridPoint Finish)
    : Data(std::make_unique<TData>()), StartPoint(Start), FinishPoint(Finish) {
    TData& D = *Data;
    D.Before = Map;
    ResetForSearch(D.Before);
    D.End = D.Before;
    D.Record = RecordSearch(Start, Finish, D.End);
    if (D.Record.Found) {
        D.ReachedFrom = CellAt(D.End, Finish).Parent;
        D.PathLength = TracePath(D.End, Start, Finish);
    }
}

TReplaySearch::~TReplaySearch() = default;

int TReplaySearch::Expansions() const {
    return Data->Record.Steps();
}
bool TReplaySearch::Found() const {
    return Data->Record.Found;
}
std::uint16_t TReplaySearch::PathLength() const {
    return Data->PathLength;
}
TGridPoint TReplaySearch::ReachedFrom() const {
    return Data->ReachedFrom;
}

const TMap& TReplaySearch::MapAt(int Step) {
    TData& D = *Data;
    if (Step > Expansions())
        return D.End;
    // A whole rebuild each time: 0.02 ms for the last step of a search of 1168
    // steps round a wall, so playing and stepping back need no cache.
    D.Shown = D.Before;
    RebuildSearch(D.Shown, D.Record, Step);
    return D.Shown;
}

TReplaySearch::TStep TReplaySearch::StepInfo(int Step) const {
    const TData& D = *Data;
    const TSearchEvent& E = D.Record.Events[D.Record.StepFirst(Step)];
    const double H = SearchEstimate(E.Cell, StartPoint, FinishPoint);
    // G never changes once a cell is open, so the end map has it.
    return {E.Cell, CellAt(D.End, E.Cell).G, H, E.F, E.Position, E.Moved, E.MovedFrom};
}

int TReplaySearch::ListSize(int Step) const {
    const TSearchRecord& R = Data->Record;
    if (Step <= 0 || R.ListSizes.empty())
        return 1;
    const int Last = static_cast<int>(R.ListSizes.size());
    return R.ListSizes[static_cast<std::size_t>(Step > Last ? Last : Step) - 1];
}

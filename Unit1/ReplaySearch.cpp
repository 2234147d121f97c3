#include "ReplaySearch.h"

#include "OpenList.h"
#include "SearchLoop.h"
#include "SearchReport.h"
#include "SearchValues.h"

#include <vector>

namespace {

enum class TKind { Opened, Dropped, Expanded, Reached, Exhausted };

struct TEvent {
    TKind Kind;
    TGridPoint Cell;
    double G = 0, F = 0;
    int Position = 0;
    TGridPoint Moved = NoPoint; // Expanded: the entry that fills the hole; Reached: the parent
    int MovedFrom = 0;
};

struct TRecorder : TNoObserver {
    static constexpr bool Active = true;
    std::vector<TEvent>* Events;
    void Opened(TGridPoint P, int, double G, double F, int Position) {
        Events->push_back({TKind::Opened, P, G, F, Position});
    }
    void Dropped(TGridPoint P, int, double G, double F) {
        Events->push_back({TKind::Dropped, P, G, F});
    }
    void Expanded(TGridPoint P, double F, int Position, TGridPoint Moved, int MovedFrom) {
        Events->push_back({TKind::Expanded, P, 0, F, Position, Moved, MovedFrom});
    }
    void Reached(TGridPoint Finish, TGridPoint From, int, double Cost) {
        Events->push_back({TKind::Reached, Finish, Cost, 0, 0, From});
    }
    void Exhausted() { Events->push_back({TKind::Exhausted, NoPoint}); }
};

} // namespace

struct TReplaySearch::TData {
    TMap Before; // reset, as the search found it
    TMap End;    // as the Find command leaves it
    TMap Shown;  // as of step ShownStep
    int ShownStep = -1;
    std::vector<TEvent> Events;
    std::vector<std::size_t> StepEnds; // Events[0, StepEnds[k]) make up step k
    std::vector<int> ListSizes;
    bool Found = false;
    std::uint16_t PathLength = 0;
    TGridPoint ReachedFrom = NoPoint;
    TGridPoint Current = NoPoint; // while applying: the cell being expanded

    void Apply(const TEvent& E, TMap& Map, TGridPoint Start) {
        TCell& C = CellAt(Map, E.Cell);
        switch (E.Kind) {
        case TKind::Opened:
        case TKind::Dropped:
            C.G = E.G;
            C.F = E.F;
            C.Mark = mkOpen;
            if (!PointsEqual(Current, NoPoint))
                C.Parent = Current;
            break;
        case TKind::Expanded:
            C.Mark = mkClosed;
            Current = E.Cell;
            break;
        case TKind::Reached:
            C.Parent = E.Moved;
            CellAt(Map, Start).Mark = mkStart;
            break;
        case TKind::Exhausted:
            CellAt(Map, Start).Mark = mkStart;
            break;
        }
    }
};

TReplaySearch::TReplaySearch(const TMap& Map, TGridPoint Start, TGridPoint Finish)
    : Data(std::make_unique<TData>()), StartPoint(Start), FinishPoint(Finish) {
    TData& D = *Data;
    D.Before = Map;
    ResetForSearch(D.Before);
    D.End = D.Before;
    // The start's own values and the finish's mark are written before the
    // first event; the rest the events rebuild.
    {
        TCell& S = CellAt(D.Before, Start);
        S.Mark = mkOpen;
        CellAt(D.Before, Finish).Mark = mkFinish;
        S.G = 0.0;
        S.H = Heuristic(Start, Finish, Start.X - Finish.X, Start.Y - Finish.Y);
        S.F = OpenF(S.H, S.G);
    }
    TFastOpenList List;
    TRecorder Recorder;
    Recorder.Events = &D.Events;
    const TSearchOutcome Out = RunSearch(Start, Finish, D.End, List, Recorder);
    D.Found = Out.Found;
    if (D.Found) {
        D.ReachedFrom = CellAt(D.End, Finish).Parent;
        D.PathLength = TracePath(D.End, Start, Finish);
    }

    int Listed = 0;
    for (std::size_t i = 0; i < D.Events.size(); ++i) {
        const TEvent& E = D.Events[i];
        if (E.Kind == TKind::Expanded) {
            D.StepEnds.push_back(i);
            D.ListSizes.push_back(Listed);
            --Listed;
        } else if (E.Kind == TKind::Opened) {
            ++Listed;
        }
    }
    D.StepEnds.push_back(D.Events.size());
    D.ListSizes.push_back(Listed);
}

TReplaySearch::~TReplaySearch() = default;

int TReplaySearch::Expansions() const {
    return static_cast<int>(Data->StepEnds.size()) - 1;
}
bool TReplaySearch::Found() const {
    return Data->Found;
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
    if (Step < D.ShownStep || D.ShownStep < 0) {
        D.Shown = D.Before;
        D.ShownStep = 0;
        D.Current = NoPoint;
    }
    // Step 0 is Before: the start's own opening, Events[0], is in it already.
    for (std::size_t i = D.StepEnds[D.ShownStep]; i < D.StepEnds[Step]; ++i)
        D.Apply(D.Events[i], D.Shown, StartPoint);
    D.ShownStep = Step;
    return D.Shown;
}

TReplaySearch::TStep TReplaySearch::StepInfo(int Step) const {
    const TData& D = *Data;
    const TEvent& E = D.Events[D.StepEnds[Step - 1]];
    const TCell& C = CellAt(D.End, E.Cell);
    const double H =
        Heuristic(E.Cell, FinishPoint, StartPoint.X - FinishPoint.X, StartPoint.Y - FinishPoint.Y);
    return {E.Cell, C.G, H, E.F, E.Position, E.Moved, E.MovedFrom};
}

int TReplaySearch::ListSize(int Step) const {
    const TData& D = *Data;
    return Step < static_cast<int>(D.ListSizes.size()) ? D.ListSizes[Step] : D.ListSizes.back();
}

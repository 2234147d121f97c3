// SPDX-License-Identifier: MIT
#include "SearchRecord.h"

#include "GridRecord.h"
#include "MapSearch.h"
#include "OpenList.h"

#include <cstdlib>
#include <optional>

// Step 0 holds what comes before the first expansion. If StepBegins is {1, 4} and there are 7
// events, step 1 starts at event 1 and step 2 at event 4.
std::size_t TSearchRecord::StepFirst(int Step) const {
    return Step <= 0 ? 0 : StepBegins[static_cast<std::size_t>(Step - 1)];
}

// The end is exclusive: in that example step 1 ends at 4 and step 2 at 7. The last step runs to
// the end of Events, so it takes in the closing Reached or Exhausted event.
std::size_t TSearchRecord::StepLast(int Step) const {
    return Step >= Steps() ? Events.size() : StepBegins[static_cast<std::size_t>(Step)];
}

TSearchRecorder::TSearchRecorder(TSearchRecord& Into, TGridPoint Start, TGridPoint Finish)
    : Record(Into) {
    // This clears the caller's own record, which is then filled through the reference and so has
    // to outlive the recorder.
    Record = TSearchRecord{};
    Record.Start = Start;
    Record.Finish = Finish;
}

namespace {

// Directions lead from parent to cell, so the parent is found by subtracting: (5,5) entered by the
// step (1,-1) came from (4,6).
TGridPoint StepBack(TGridPoint Cell, int Direction) {
    return {Cell.X - Directions[Direction].DX, Cell.Y - Directions[Direction].DY};
}

} // namespace

void TSearchRecorder::Opened(TGridPoint Cell, int Direction, double G, double F, int Position) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Opened;
    E.Direction = Direction;
    E.Cell = Cell;
    E.Parent = Direction == 0 ? NoPoint : StepBack(Cell, Direction);
    E.G = G;
    E.F = F;
    E.Position = Position;
    Record.Events.push_back(E);
    ++ListSize;
    // ListSizes has one entry per expansion and holds the size once the whole step is over, so
    // each push corrects the last entry. The start is opened before there is an entry to correct.
    if (!Record.ListSizes.empty())
        Record.ListSizes.back() = ListSize;
}

void TSearchRecorder::Dropped(TGridPoint Cell, int Direction, double G, double F) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Dropped;
    E.Direction = Direction;
    E.Cell = Cell;
    E.Parent = StepBack(Cell, Direction);
    E.G = G;
    E.F = F;
    // ListSize stays as it is, because the cell never got on the list.
    Record.Events.push_back(E);
}

void TSearchRecorder::Expanded(TGridPoint Cell, double F, int Position, TGridPoint Moved,
                               int MovedFrom) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Expanded;
    E.Cell = Cell;
    E.F = F;
    E.Position = Position;
    E.Moved = Moved;
    E.MovedFrom = MovedFrom;
    // Taken before the event is added, so it is the index of this very event and the step begins
    // with its expansion.
    Record.StepBegins.push_back(Record.Events.size());
    Record.Events.push_back(E);
    --ListSize;
    Record.ListSizes.push_back(ListSize);
}

void TSearchRecorder::Reached(TGridPoint Finish, TGridPoint From, int Direction, double Cost) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Reached;
    E.Direction = Direction;
    E.Cell = Finish;
    E.Parent = From;
    // The route's cost travels in G, where TRecordedSearch reads it back.
    E.G = Cost;
    Record.Events.push_back(E);
    Record.Found = true;
}

void TSearchRecorder::Exhausted() {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Exhausted;
    Record.Events.push_back(E);
}

namespace {

// An event of a cell given a route from From.
TSearchEvent RouteEvent(TSearchEventKind Kind, TGridPoint Cell, TGridPoint From, double G,
                        double F) {
    TSearchEvent E;
    E.Kind = Kind;
    E.Cell = Cell;
    E.Parent = From;
    E.G = G;
    E.F = F;
    return E;
}

} // namespace

void TSearchRecorder::Improved(TGridPoint Cell, TGridPoint From, double G, double F) {
    Record.Events.push_back(RouteEvent(TSearchEventKind::Improved, Cell, From, G, F));
}

void TSearchRecorder::Jumped(TGridPoint Cell, TGridPoint From, double G, double F) {
    // Recorded as Opened, so replays need no case of their own for jump points.
    TSearchEvent E = RouteEvent(TSearchEventKind::Opened, Cell, From, G, F);
    // The direction of the last step of the way from From: a diagonal, then a
    // straight line along the longer side.
    const int AX = std::abs(Cell.X - From.X), AY = std::abs(Cell.Y - From.Y);
    // The shorter axis is used up by the diagonal part and gets 0. From (2,2) to (7,4) the
    // distances are 5 and 2, so the last step is (1,0); from (2,2) to (5,5) they are equal and it
    // is (1,1).
    const int DX = AX < AY ? 0 : (Cell.X > From.X) - (Cell.X < From.X);
    const int DY = AY < AX ? 0 : (Cell.Y > From.Y) - (Cell.Y < From.Y);
    for (int i = 1; i <= 8; ++i)
        if (Directions[static_cast<std::size_t>(i)].DX == DX &&
            Directions[static_cast<std::size_t>(i)].DY == DY)
            E.Direction = i;
    Record.Events.push_back(E);
    ++ListSize;
    if (!Record.ListSizes.empty())
        Record.ListSizes.back() = ListSize;
}

TSearchRecord RecordSearch(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TSearchRecord Record;
    TSearchRecorder Recorder(Record, Start, Finish);
    TFastOpenList List;
    RunMapSearch(Start, Finish, Map, List, Recorder);
    return Record;
}

// Applies events on top of what Map holds, so Map has to be a freshly reset copy of the searched
// field.
void RebuildSearch(TMap& Map, const TSearchRecord& Record, int Step) {
    Step = Step < 0 ? 0 : Step > Record.Steps() ? Record.Steps() : Step;
    // What the loop does before its first expansion; the start's own opening event
    // then writes the same values again.
    TCell& S = CellAt(Map, Record.Start);
    S.Mark = mkOpen;
    CellAt(Map, Record.Finish).Mark = mkFinish;
    // Clamping Step first keeps this within the record for steps outside the range.
    const std::size_t Last = Record.StepLast(Step);
    for (std::size_t i = 0; i < Last; ++i) {
        const TSearchEvent& E = Record.Events[i];
        TCell& C = CellAt(Map, E.Cell);
        switch (E.Kind) {
        case TSearchEventKind::Opened:
        case TSearchEventKind::Dropped:
            C.G = E.G;
            C.F = E.F;
            if (E.Direction == 0) {
                C.H = E.F; // the start's F is its estimate: its G is 0
            } else {
                // The start is kept out of this branch: it has no parent, and its mark was set
                // above.
                C.Parent = E.Parent;
                C.Mark = mkOpen;
            }
            break;
        case TSearchEventKind::Improved:
            C.G = E.G;
            C.F = E.F;
            C.Parent = E.Parent;
            break;
        case TSearchEventKind::Expanded:
            C.Mark = mkClosed;
            break;
        case TSearchEventKind::Reached:
            C.Parent = E.Parent;
            // Written to the start, not to the event's cell, as the loop does when it ends.
            S.Mark = mkStart;
            break;
        case TSearchEventKind::Exhausted:
            S.Mark = mkStart;
            break;
        }
    }
}

// Before stays fixed once Begin has run, End is completed by the constructor, and Shown is
// rewritten for each step rebuilt.
struct TRecordedSearch::TData {
    TMap Before; // reset, as the search was handed it
    TMap End;    // as the search leaves it, the path marked
    TMap Shown;  // as of the step asked for last
    TSearchRecord Record;
    TRules Rules = TRules::AstarGrid;
    TAlgorithm Algorithm = TAlgorithm::AstarGrid;
    std::vector<TGridPoint> Route;
    double PathCost = 0.0;
    // The searches of any grid: the field they ran on, and the marks of a step.
    std::optional<TGrid> Grid;
    // Scratch space kept between calls; each grid step fills it anew.
    std::vector<std::uint8_t> Marks;

    void Begin(const TMap& Map) {
        Before = Map;
        ResetForSearch(Before);
        // Copied after the reset, because the search may run directly on End and needs it free of
        // old marks.
        End = Before;
    }
    // The route's cells between its ends, marked on the end map.
    void MarkRoute() {
        // Written as I + 1 < size() because size() - 1 would wrap round for an empty route.
        for (std::size_t I = 1; I + 1 < Route.size(); ++I)
            CellAt(End, Route[I]).Mark = mkPath;
    }
    // The marks of the grid search as of Step, onto a copy of Before.
    void ShowGridMarks(TMap& Map, int Step) {
        Map = Before;
        // Needs Grid to be set, which only the constructor taking rules and an algorithm does.
        RebuildGridMarks(*Grid, Record, Step, Marks);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                Map[X][Y].Mark = Marks[Grid->Index({X, Y})];
    }
};

TRecordedSearch::TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish)
    : TRecordedSearch(Map, Start, Finish,
                      [](TGridPoint S, TGridPoint F, TMap& M, TSearchRecorder& Recorder) {
                          TFastOpenList List;
                          RunMapSearch(S, F, M, List, Recorder);
                      }) {}

TRecordedSearch::TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish,
                                 const TRun& Run)
    : Data(std::make_unique<TData>()) {
    TData& D = *Data;
    D.Begin(Map);
    TSearchRecorder Recorder(D.Record, Start, Finish);
    // The search works on End itself, which is how its G values and parent links are there for the
    // route and for StepInfo.
    Run(Start, Finish, D.End, Recorder);
    if (D.Record.Found) {
        D.PathCost = D.Record.Events.back().G; // the Reached event ends the record
        D.Route.push_back(Start);
        // The :: is needed, since the member PathCells would hide the free function that walks the
        // parents.
        for (TGridPoint P : ::PathCells(D.End, Start, Finish))
            D.Route.push_back(P);
        D.Route.push_back(Finish);
        D.MarkRoute();
    }
}

TRecordedSearch::TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish, TRules Rules,
                                 TAlgorithm Algorithm)
    : Data(std::make_unique<TData>()) {
    TData& D = *Data;
    D.Begin(Map);
    D.Rules = Rules;
    D.Algorithm = Algorithm;
    D.Grid = GridFromMap(Map);
    TGridSearch Search;
    D.Record = RecordGridSearch(*D.Grid, Start, Finish, Rules, Algorithm, Search);
    if (Search.Found()) {
        D.Route = Search.RouteCells();
        D.PathCost = Search.G(Finish);
    }
    // This has to come before the two steps below: it overwrites the whole of End with Before and
    // would wipe out both the copied G values and the path marks.
    D.ShowGridMarks(D.End, D.Record.Steps());
    // G as the search left it, for the steps' values: a cell expanded keeps it.
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Search.Reached({X, Y}))
                D.End[X][Y].G = Search.G({X, Y});
    D.MarkRoute();
}

// Defined here, where TData is complete, as unique_ptr needs to delete it.
TRecordedSearch::~TRecordedSearch() = default;

const TSearchRecord& TRecordedSearch::Record() const {
    return Data->Record;
}
TRules TRecordedSearch::Rules() const {
    return Data->Rules;
}
TAlgorithm TRecordedSearch::Algorithm() const {
    return Data->Algorithm;
}
int TRecordedSearch::Expansions() const {
    return Data->Record.Steps();
}
TGridPoint TRecordedSearch::Start() const {
    return Data->Record.Start;
}
TGridPoint TRecordedSearch::Finish() const {
    return Data->Record.Finish;
}
bool TRecordedSearch::Found() const {
    // Both constructors fill Route only when the search reached the finish, so an empty route
    // means none was found.
    return !Data->Route.empty();
}
std::uint16_t TRecordedSearch::PathLength() const {
    // Moves are one fewer than cells; the empty case is kept apart because size() - 1 would wrap.
    return Data->Route.empty() ? 0 : static_cast<std::uint16_t>(Data->Route.size() - 1);
}
double TRecordedSearch::PathCost() const {
    return Data->PathCost;
}
TGridPoint TRecordedSearch::ReachedFrom() const {
    const std::vector<TGridPoint>& R = Data->Route;
    return R.size() < 2 ? NoPoint : R[R.size() - 2];
}
const std::vector<TGridPoint>& TRecordedSearch::Route() const {
    return Data->Route;
}

std::vector<TGridPoint> TRecordedSearch::PathCells() const {
    const std::vector<TGridPoint>& R = Data->Route;
    // Besides having nothing in between, an empty route would make the iterators below run outside
    // the vector.
    if (R.size() <= 2)
        return {};
    return std::vector<TGridPoint>(R.begin() + 1, R.end() - 1);
}

// The reference is to End or to Shown, and the next call may rewrite Shown. Step Expansions() is
// still rebuilt without the path; only later ones show it.
const TMap& TRecordedSearch::MapAt(int Step) {
    TData& D = *Data;
    if (Step > Expansions())
        return D.End;
    // A whole rebuild each time is quick enough for playing and stepping back
    // (bench/README.md), so no step is cached.
    if (D.Grid) {
        D.ShowGridMarks(D.Shown, Step);
    } else {
        // RebuildSearch only adds to a map, so the previous step's marks have to go first.
        D.Shown = D.Before;
        RebuildSearch(D.Shown, D.Record, Step);
    }
    return D.Shown;
}

// Step has to lie in 0..Expansions(). Step 0 gives the start's opening event and later steps their
// expansion.
TRecordedSearch::TStep TRecordedSearch::StepInfo(int Step) const {
    const TData& D = *Data;
    const TSearchEvent& E = D.Record.Events[D.Record.StepFirst(Step)];
    // A cell's G is final once it is expanded, so the end map has it.
    const double G = CellAt(D.End, E.Cell).G;
    double H = 0.0;
    switch (D.Algorithm) {
    case TAlgorithm::AstarGrid:
        // Computed afresh, since F is a rounded sum and F - G need not give the estimate back to
        // the bit.
        H = SearchEstimate(E.Cell, Start(), Finish());
        break;
    case TAlgorithm::Greedy:
        // Here F is the estimate alone, with no G in it to take off.
        H = E.F;
        break;
    default:
        // With F 14 and G 10 this gives 4.
        H = E.F - G;
        break;
    }
    return {E.Cell, G, H, E.F, E.Position, E.Moved, E.MovedFrom};
}
int TRecordedSearch::ListSize(int Step) const {
    const TSearchRecord& R = Data->Record;
    // Before any expansion the list holds the start alone.
    if (Step <= 0 || R.ListSizes.empty())
        return 1;
    const int Last = static_cast<int>(R.ListSizes.size());
    // Sizes {3, 5} give 3 for step 1 and 5 for step 2 and for any later step.
    return R.ListSizes[static_cast<std::size_t>(Step > Last ? Last : Step) - 1];
}

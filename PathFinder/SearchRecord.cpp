#include "SearchRecord.h"

#include "OpenList.h"
#include "SearchLoop.h"
#include "SearchReport.h"

std::size_t TSearchRecord::StepFirst(int Step) const {
    return Step <= 0 ? 0 : StepBegins[static_cast<std::size_t>(Step - 1)];
}

std::size_t TSearchRecord::StepLast(int Step) const {
    return Step >= Steps() ? Events.size() : StepBegins[static_cast<std::size_t>(Step)];
}

TSearchRecorder::TSearchRecorder(TSearchRecord& Into, TGridPoint Start, TGridPoint Finish)
    : Record(Into) {
    Record = TSearchRecord{};
    Record.Start = Start;
    Record.Finish = Finish;
}

namespace {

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
    E.G = Cost;
    Record.Events.push_back(E);
    Record.Found = true;
}

void TSearchRecorder::Exhausted() {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Exhausted;
    Record.Events.push_back(E);
}

void TSearchRecorder::Improved(TGridPoint Cell, TGridPoint From, double G, double F) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Improved;
    E.Cell = Cell;
    E.Parent = From;
    E.G = G;
    E.F = F;
    Record.Events.push_back(E);
}

void TSearchRecorder::Jumped(TGridPoint Cell, TGridPoint From, double G, double F) {
    TSearchEvent E;
    E.Kind = TSearchEventKind::Opened;
    // The direction of the last step of the line from From.
    const int DX = (Cell.X > From.X) - (Cell.X < From.X);
    const int DY = (Cell.Y > From.Y) - (Cell.Y < From.Y);
    for (int i = 1; i <= 8; ++i)
        if (Directions[static_cast<std::size_t>(i)].DX == DX &&
            Directions[static_cast<std::size_t>(i)].DY == DY)
            E.Direction = i;
    E.Cell = Cell;
    E.Parent = From;
    E.G = G;
    E.F = F;
    Record.Events.push_back(E);
    ++ListSize;
    if (!Record.ListSizes.empty())
        Record.ListSizes.back() = ListSize;
}

TSearchRecord RecordSearch(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TSearchRecord Record;
    TSearchRecorder Recorder(Record, Start, Finish);
    TFastOpenList List;
    RunSearch(Start, Finish, Map, List, Recorder);
    return Record;
}

void RebuildSearch(TMap& Map, const TSearchRecord& Record, int Step) {
    Step = Step < 0 ? 0 : Step > Record.Steps() ? Record.Steps() : Step;
    // What the loop does before its first expansion; the start's own opening event
    // then writes the same values again.
    TCell& S = CellAt(Map, Record.Start);
    S.Mark = mkOpen;
    CellAt(Map, Record.Finish).Mark = mkFinish;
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
            S.Mark = mkStart;
            break;
        case TSearchEventKind::Exhausted:
            S.Mark = mkStart;
            break;
        }
    }
}

struct TRecordedSearch::TData {
    TMap Before; // reset, as the search was handed it
    TMap End;    // as the Find command leaves it
    TMap Shown;  // as of the step asked for last
    TSearchRecord Record;
    std::uint16_t PathLength = 0;
    TGridPoint ReachedFrom = NoPoint;
};

TRecordedSearch::TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish)
    : TRecordedSearch(Map, Start, Finish,
                      [](TGridPoint S, TGridPoint F, TMap& M, TSearchRecorder& Recorder) {
                          TFastOpenList List;
                          RunSearch(S, F, M, List, Recorder);
                      }) {}

TRecordedSearch::TRecordedSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish,
                                 const TRun& Run)
    : Data(std::make_unique<TData>()) {
    TData& D = *Data;
    D.Before = Map;
    ResetForSearch(D.Before);
    D.End = D.Before;
    TSearchRecorder Recorder(D.Record, Start, Finish);
    Run(Start, Finish, D.End, Recorder);
    if (D.Record.Found) {
        D.ReachedFrom = CellAt(D.End, Finish).Parent;
        D.PathLength = TracePath(D.End, Start, Finish);
    }
}

TRecordedSearch::~TRecordedSearch() = default;

const TSearchRecord& TRecordedSearch::Record() const {
    return Data->Record;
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
    return Data->Record.Found;
}
std::uint16_t TRecordedSearch::PathLength() const {
    return Data->PathLength;
}
TGridPoint TRecordedSearch::ReachedFrom() const {
    return Data->ReachedFrom;
}

std::vector<TGridPoint> TRecordedSearch::PathCells() const {
    if (!Found())
        return {};
    return ::PathCells(Data->End, Start(), Finish());
}

const TMap& TRecordedSearch::MapAt(int Step) {
    TData& D = *Data;
    if (Step > Expansions())
        return D.End;
    // A whole rebuild each time is quick enough for playing and stepping back
    // (bench/README.md), so no step is cached.
    D.Shown = D.Before;
    RebuildSearch(D.Shown, D.Record, Step);
    return D.Shown;
}

TRecordedSearch::TStep TRecordedSearch::StepInfo(int Step) const {
    const TData& D = *Data;
    const TSearchEvent& E = D.Record.Events[D.Record.StepFirst(Step)];
    const double H = SearchEstimate(E.Cell, Start(), Finish());
    // G never changes once a cell is open, so the end map has it.
    return {E.Cell, CellAt(D.End, E.Cell).G, H, E.F, E.Position, E.Moved, E.MovedFrom};
}

int TRecordedSearch::ListSize(int Step) const {
    const TSearchRecord& R = Data->Record;
    if (Step <= 0 || R.ListSizes.empty())
        return 1;
    const int Last = static_cast<int>(R.ListSizes.size());
    return R.ListSizes[static_cast<std::size_t>(Step > Last ? Last : Step) - 1];
}

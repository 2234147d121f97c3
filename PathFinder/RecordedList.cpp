// SPDX-License-Identifier: MIT
#include "RecordedList.h"

#include <algorithm>

namespace {

bool Positioned(const TSearchRecord& Record) {
    // The start's own opening tells: position 1 in the window's list, 0 elsewhere.
    return !Record.Events.empty() && Record.Events.front().Position > 0;
}

// Where Cell is listed, or List.size() when it is not.
std::size_t IndexOf(const std::vector<TListEntry>& List, TGridPoint Cell) {
    return static_cast<std::size_t>(
        std::find_if(List.begin(), List.end(),
                     [Cell](const TListEntry& E) { return PointsEqual(E.Cell, Cell); }) -
        List.begin());
}

} // namespace

// Replays the events from the beginning up to the end of Step, so the cost grows with the step
// asked for.
std::vector<TListEntry> OpenListAfter(const TSearchRecord& Record, int Step) {
    Step = std::clamp(Step, 0, Record.Steps());
    const bool ByPosition = Positioned(Record);
    std::vector<TListEntry> List;
    const std::size_t Last = Record.StepLast(Step);
    for (std::size_t i = 0; i < Last; ++i) {
        const TSearchEvent& E = Record.Events[i];
        switch (E.Kind) {
        case TSearchEventKind::Opened:
            List.push_back({E.Cell, E.G, E.F});
            break;
        case TSearchEventKind::Improved:
            if (const std::size_t At = IndexOf(List, E.Cell); At < List.size()) {
                List[At].G = E.G;
                List[At].F = E.F;
            } else {
                // A closed cell given a cheaper route goes back on the list.
                List.push_back({E.Cell, E.G, E.F});
            }
            break;
        case TSearchEventKind::Expanded:
            if (ByPosition) {
                // Positions count from 1 and indices from 0. With Position 2 and MovedFrom 5,
                // index 4 is copied to index 1 and the tail is popped; MovedFrom 0 means the
                // expanded entry was the tail itself, so the pop alone removes it.
                const auto Hole = static_cast<std::size_t>(E.Position) - 1;
                if (E.MovedFrom > 0)
                    List[Hole] = List[static_cast<std::size_t>(E.MovedFrom) - 1];
                List.pop_back();
            } else if (const std::size_t At = IndexOf(List, E.Cell); At < List.size()) {
                // Erasing keeps the others in the order they were opened, which a swap with the
                // last entry would not.
                List.erase(List.begin() + static_cast<std::ptrdiff_t>(At));
            }
            break;
        case TSearchEventKind::Dropped: // never listed
        case TSearchEventKind::Reached:
        case TSearchEventKind::Exhausted:
            break;
        }
    }
    return List;
}

int NextChosen(const TSearchRecord& Record, const std::vector<TListEntry>& Entries, int Step) {
    if (Step < 0 || Step >= Record.Steps())
        return -1;
    // A step's first event is its expansion, so this names the cell taken next.
    const TSearchEvent& E = Record.Events[Record.StepFirst(Step + 1)];
    if (E.Position > 0)
        return E.Position - 1;
    // Without a position the cell has to be looked up, so Entries must be the list for this same
    // Step.
    const std::size_t At = IndexOf(Entries, E.Cell);
    return At < Entries.size() ? static_cast<int>(At) : -1;
}

namespace {

// The step whose events hold the first event of Kind about Cell.
int StepOf(const TSearchRecord& Record, TGridPoint Cell, TSearchEventKind Kind) {
    int Step = 0;
    for (std::size_t i = 0; i < Record.Events.size(); ++i) {
        // Events lie in step order, so one forward pass is enough. If steps 1 and 2 begin at
        // events 1 and 4, event 0 belongs to step 0, events 1 to 3 to step 1 and event 4 to step
        // 2.
        while (Step < Record.Steps() && Record.StepFirst(Step + 1) <= i)
            ++Step;
        const TSearchEvent& E = Record.Events[i];
        if (E.Kind == Kind && PointsEqual(E.Cell, Cell))
            return Step;
    }
    return -1;
}

} // namespace

// A cell dropped from a full list has a Dropped event instead, so it gives -1 here.
int StepOpened(const TSearchRecord& Record, TGridPoint Cell) {
    return StepOf(Record, Cell, TSearchEventKind::Opened);
}

int StepExpanded(const TSearchRecord& Record, TGridPoint Cell) {
    // A cell expanded more than once gives its earliest step.
    return StepOf(Record, Cell, TSearchEventKind::Expanded);
}

// SPDX-License-Identifier: MIT
// Undo and redo of the map's edits. A step is what one edit changed: the field
// cells it touched (each kept whole, search values and all), the start and
// finish, and the search the picture showed. Steps hold only the cells that
// changed, so a stroke costs a few cells and a New at most the whole field.
#pragma once

#include "CellHint.h"
#include "PathFinder.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

// What the history edits: the window's map and what goes with it.
struct TMapScene {
    TMap& Map;
    TGridPoint& Start;
    TGridPoint& Finish;
    TShownSearch& Shown;
};

class TMapHistory {
public:
    // The steps kept back; older ones are forgotten.
    static constexpr std::size_t Depth = 200;

    TMapHistory();
    ~TMapHistory();
    TMapHistory(const TMapHistory&) = delete;
    TMapHistory& operator=(const TMapHistory&) = delete;

    // An edit starts: Scene as it is now is what its step goes back to. A
    // second Begin before End changes nothing.
    void Begin(const TMapScene& Scene);
    // The edit is over: if it changed anything, that is one step, and what was
    // undone can no longer be redone. Without a Begin, nothing happens.
    void End(const TMapScene& Scene);
    bool Editing() const { return Open; }

    bool CanUndo() const { return !Steps.empty(); }
    bool CanRedo() const { return !Undone.empty(); }
    std::size_t UndoCount() const { return Steps.size(); }
    std::size_t RedoCount() const { return Undone.size(); }

    // Puts Scene back as it was before the last step, or after the step last
    // undone; false, and Scene untouched, when there is none or an edit is
    // under way.
    bool Undo(const TMapScene& Scene);
    bool Redo(const TMapScene& Scene);

private:
    struct TChangedCell {
        TGridPoint P;
        TCell Before, After;
    };
    struct TStep {
        std::vector<TChangedCell> Cells;
        TGridPoint StartBefore, FinishBefore, StartAfter, FinishAfter;
        TShownSearch ShownBefore, ShownAfter;
    };
    static void Apply(const TStep& Step, bool Forward, const TMapScene& Scene);

    std::unique_ptr<TMap> Before; // the scene at Begin
    TGridPoint StartBefore = NoPoint, FinishBefore = NoPoint;
    TShownSearch ShownBefore;
    bool Open = false;
    std::deque<TStep> Steps;   // oldest first
    std::vector<TStep> Undone; // the last undone at the back
};

// SPDX-License-Identifier: MIT
#include "MapHistory.h"

namespace {

// Turns each edit made between Begin and End into a step that holds only what differs, and passes
// steps between two stacks. Begin copies the scene, End compares the scene with that copy, and
// Undo and Redo give the newest step of one stack to Apply before moving it to the other. Undo and
// Redo refuse while an edit is open.
bool SameCell(const TCell& A, const TCell& B) {
    return A.Terrain == B.Terrain && A.Mark == B.Mark && A.Cost == B.Cost && A.G == B.G &&
           A.H == B.H && A.F == B.F && PointsEqual(A.Parent, B.Parent);
}

bool SameShown(const TShownSearch& A, const TShownSearch& B) {
    return PointsEqual(A.Start, B.Start) && PointsEqual(A.Finish, B.Finish);
}

} // namespace

TMapHistory::TMapHistory() = default;
TMapHistory::~TMapHistory() = default;

void TMapHistory::Begin(const TMapScene& Scene) {
    if (Open)
        return;
    // Allocated at the first edit, then overwritten by later ones.
    if (!Before)
        Before = std::make_unique<TMap>();
    *Before = Scene.Map;
    StartBefore = Scene.Start;
    FinishBefore = Scene.Finish;
    ShownBefore = Scene.Shown;
    Open = true;
}

void TMapHistory::End(const TMapScene& Scene) {
    if (!Open)
        return;
    Open = false;
    TStep Step{{}, StartBefore, FinishBefore, Scene.Start, Scene.Finish, ShownBefore, Scene.Shown};
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (!SameCell((*Before)[X][Y], Scene.Map[X][Y]))
                Step.Cells.push_back({{X, Y}, (*Before)[X][Y], Scene.Map[X][Y]});
    // Moving only the start or finish still makes a step. Returning here also leaves Undone alone,
    // so an edit without effect costs no redo.
    if (Step.Cells.empty() && PointsEqual(StartBefore, Scene.Start) &&
        PointsEqual(FinishBefore, Scene.Finish) && SameShown(ShownBefore, Scene.Shown))
        return;
    Steps.push_back(std::move(Step));
    // Each End adds at most one step, so a single pop restores the limit: the 201st drops the
    // oldest.
    if (Steps.size() > Depth)
        Steps.pop_front();
    Undone.clear();
}

void TMapHistory::Apply(const TStep& Step, bool Forward, const TMapScene& Scene) {
    for (const TChangedCell& C : Step.Cells)
        CellAt(Scene.Map, C.P) = Forward ? C.After : C.Before;
    Scene.Start = Forward ? Step.StartAfter : Step.StartBefore;
    Scene.Finish = Forward ? Step.FinishAfter : Step.FinishBefore;
    Scene.Shown = Forward ? Step.ShownAfter : Step.ShownBefore;
}

bool TMapHistory::Undo(const TMapScene& Scene) {
    if (Open || Steps.empty())
        return false;
    // Apply reads the step before the next line moves its contents away.
    Apply(Steps.back(), false, Scene);
    Undone.push_back(std::move(Steps.back()));
    Steps.pop_back();
    return true;
}

bool TMapHistory::Redo(const TMapScene& Scene) {
    if (Open || Undone.empty())
        return false;
    Apply(Undone.back(), true, Scene);
    Steps.push_back(std::move(Undone.back()));
    Undone.pop_back();
    return true;
}

// The one search loop, over any open list and any observer. FindPath runs it with
// the fast list, FindPathLinear with the plain list as the algorithm reads it; the
// equivalence test holds the two to the same map, so the list is all that differs.
//
// A list provides Count(), At(Position), FindMin(Map) (the first position of lowest
// F), Push(P, F) (false when the list is full and the push is dropped) and
// RemoveAt(Position) (the last entry moves into the hole).
#pragma once

#include "PathFinder.h"
#include "SearchObserver.h"
#include "SearchValues.h"

template <class List, class Observer>
TSearchOutcome RunSearch(TGridPoint Start, TGridPoint Finish, TMap& Map, List& Open,
                         Observer& Watch) {
    TSearchOutcome Out;
    const double StartDX = Start.X - Finish.X;
    const double StartDY = Start.Y - Finish.Y;

    TCell& S = CellAt(Map, Start);
    S.Mark = mkOpen;
    CellAt(Map, Finish).Mark = mkFinish;
    S.G = 0.0;
    S.H = Heuristic(Start, Finish, StartDX, StartDY);
    S.F = OpenF(S.H, S.G);
    Open.Push(Start, S.F);
    Out.Opened = 1;
    if constexpr (Observer::Active)
        Watch.Opened(Start, 0, S.G, S.F, 1);

    while (Open.Count() > 0) {
        const int Best = Open.FindMin(Map);
        const TGridPoint Cur = Open.At(Best);
        TCell& C = CellAt(Map, Cur);
        C.Mark = mkClosed;
        if constexpr (Observer::Active) {
            const int Last = Open.Count();
            Watch.Expanded(Cur, C.F, Best, Best < Last ? Open.At(Last) : NoPoint,
                           Best < Last ? Last : 0);
        }
        Open.RemoveAt(Best);
        ++Out.Expanded;

        // The eight neighbours through the three columns around the cell: no full
        // index computation for each.
        TMapColumn& Left = Map[Cur.X - 1];
        TMapColumn& Middle = Map[Cur.X];
        TMapColumn& Right = Map[Cur.X + 1];
        TCell* const Neighbours[9] = {nullptr,          &Middle[Cur.Y - 1], &Right[Cur.Y - 1],
                                      &Right[Cur.Y],    &Right[Cur.Y + 1],  &Middle[Cur.Y + 1],
                                      &Left[Cur.Y + 1], &Left[Cur.Y],       &Left[Cur.Y - 1]};
        for (int i = 1; i <= 8; ++i) {
            TCell& N = *Neighbours[i];
            if (N.Terrain == trWall)
                continue;
            if (N.Mark == mkNone) {
                const TGridPoint NP{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
                N.G = StepG(N, i, C.G);
                N.F = OpenF(Heuristic(NP, Finish, StartDX, StartDY), N.G);
                N.Parent = Cur;
                N.Mark = mkOpen;
                ++Out.Opened;
                const bool Listed = Open.Push(NP, N.F);
                if constexpr (Observer::Active) {
                    if (Listed)
                        Watch.Opened(NP, i, N.G, N.F, Open.Count());
                    else
                        Watch.Dropped(NP, i, N.G, N.F);
                }
            } else if (N.Mark == mkFinish) {
                N.Parent = Cur;
                S.Mark = mkStart;
                Out.Found = true;
                Out.PathCost = StepG(N, i, C.G);
                if constexpr (Observer::Active)
                    Watch.Reached(Finish, Cur, i, Out.PathCost);
                return Out;
            }
            // Any other mark: the cell is open or closed already, and keeps its first route.
        }
    }
    S.Mark = mkStart;
    if constexpr (Observer::Active)
        Watch.Exhausted();
    return Out;
}

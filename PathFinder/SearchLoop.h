// The search loop as the algorithm reads it, over any open list. The plain reference
// runs it; the fast search in PathFinder.cpp repeats it step for step with its own
// list, and the equivalence test holds the two to the same map.
#pragma once

#include "PathFinder.h"

template <class List> bool RunSearch(TGridPoint Start, TGridPoint Finish, TMap& Map, List& Open) {
    const double StartDX = Start.X - Finish.X;
    const double StartDY = Start.Y - Finish.Y;

    TCell& S = CellAt(Map, Start);
    S.Mark = mkOpen;
    CellAt(Map, Finish).Mark = mkFinish;
    S.G = 0.0;
    S.H = Heuristic(Start, Finish, StartDX, StartDY);
    S.F = OpenF(S.H, S.G);
    Open.Push(Start, S.F);

    while (Open.Count() > 0) {
        const int Best = Open.FindMin(Map);
        const TGridPoint Cur = Open.At(Best);
        TCell& C = CellAt(Map, Cur);
        C.Mark = mkClosed;
        Open.RemoveAt(Best);
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint NP{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
            TCell& N = CellAt(Map, NP);
            if (N.Terrain == trWall)
                continue;
            if (N.Mark == mkNone) {
                N.G = StepG(N, i, C.G);
                N.F = OpenF(Heuristic(NP, Finish, StartDX, StartDY), N.G);
                N.Parent = Cur;
                N.Mark = mkOpen;
                Open.Push(NP, N.F);
            } else if (N.Mark == mkFinish) {
                N.Parent = Cur;
                S.Mark = mkStart;
                return true;
            }
            // Any other mark: the cell is open or closed already, and keeps its first route.
        }
    }
    S.Mark = mkStart;
    return false;
}

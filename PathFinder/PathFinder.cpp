/*
 * Sets up the cell map and runs the A* search over it. The field is cells 1..MapSize on both axes,
 * ringed by walls at 0 and MapSize + 1; InitMap builds that ring, and the loop counts on it when
 * it looks at all eight neighbours without a bounds check. ResetForSearch has to clear old marks
 * before a search, which then leaves its marks, costs and parent links in the map. Costs are
 * summed in long double and rounded to double at the end, because the order of expansion hangs on
 * exact comparisons of F.
 */
#include "PathFinder.h"

#include "OpenList.h"
#include "SearchLoop.h"

#include <cmath>

namespace {

// Leaves the border ring alone, so NewMap can reuse the walls InitMap put there.
void FillField(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            TCell& C = Map[X][Y];
            C.Terrain = trFree;
            C.Cost = TerrainCosts[trFree];
            C.Mark = mkNone;
        }
}

} // namespace

void InitMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint) {
    StartPoint = NoPoint;
    FinishPoint = NoPoint;
    FillField(Map);
    for (int i = 0; i <= MapSize + 1; ++i) {
        Map[i][0].Terrain = trWall;
        Map[0][i].Terrain = trWall;
        Map[i][MapSize + 1].Terrain = trWall;
        Map[MapSize + 1][i].Terrain = trWall;
    }
}

void NewMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint) {
    FillField(Map);
    StartPoint = NoPoint;
    FinishPoint = NoPoint;
}

void ClearSearchMarks(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (IsSearchMark(Map[X][Y].Mark))
                Map[X][Y].Mark = mkNone;
}

void ResetForSearch(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            // The loop takes mkNone to mean unreached and writes such a cell's G and F before
            // reading them, so stale numbers can stay.
            Map[X][Y].Mark = mkNone;
            Map[X][Y].Parent = NoPoint;
        }
}

double MaxOf(double A, double B) {
    return A > B ? A : B;
}

// The larger axis distance plus a small penalty for straying from the line between start and
// finish. With start (1,1), finish (5,3) and P (3,1), the distances are 2 and 2, Cross is 4 - 8 =
// -4, made 4, and the result is 2.004.
double Heuristic(TGridPoint P, TGridPoint Finish, double StartDX, double StartDY) {
    const double DX = P.X - Finish.X;
    const double DY = P.Y - Finish.Y;
    double Cross = DX * StartDY - StartDX * DY; // whole numbers: exact
    if (Cross < 0)
        Cross = -Cross;
    const long double Estimate =
        static_cast<long double>(MaxOf(std::fabs(DX), std::fabs(DY))) + 0.001L * Cross;
    return static_cast<double>(Estimate);
}

double StepG(const TCell& N, int Direction, double CurG) {
    // Odd directions are straight and even ones diagonal, so the remainder picks the factor; the
    // cost is that of the cell entered.
    const long double G = static_cast<long double>(N.Cost) * StepFactors[Direction % 2] +
                          static_cast<long double>(CurG);
    return static_cast<double>(G);
}

double OpenF(double H, double G) {
    return static_cast<double>(static_cast<long double>(H) + static_cast<long double>(G));
}

int FindMinOpen(const TOpenList& List, const TMap& Map) {
    int Best = 1;
    // The strict comparison keeps the lowest position on a tie: F values 5, 3, 3 give position 2.
    // An empty list gives 1, so Count has to be checked first.
    for (int P = 1; P <= List.Count; ++P)
        if (CellAt(Map, List.Items[Best]).F > CellAt(Map, List.Items[P]).F)
            Best = P;
    return Best;
}

void PushOpen(TOpenList& List, TGridPoint P) {
    if (List.Count == List.Capacity)
        return;
    ++List.Count;
    List.Items[List.Count] = P;
}

namespace {

// Adapts the plain list to the search loop without changing how it works.
struct TPlainAdapter {
    TOpenList& List;
    int Count() const { return List.Count; }
    TGridPoint At(int Position) const { return List.Items[Position]; }
    int FindMin(const TMap& Map) const { return FindMinOpen(List, Map); }
    void Push(TGridPoint P, double) { PushOpen(List, P); }
    void RemoveAt(int Position) {
        List.Items[Position] = List.Items[List.Count];
        --List.Count;
    }
};

// The loop of RunSearch, step for step, with the fast list and with the eight
// neighbours addressed through the three columns around the cell instead of a full
// index computation each.
bool RunFastSearch(TGridPoint Start, TGridPoint Finish, TMap& Map, TFastOpenList& Open) {
    const double StartDX = Start.X - Finish.X;
    const double StartDY = Start.Y - Finish.Y;

    TCell& S = CellAt(Map, Start);
    S.Mark = mkOpen;
    // The finish is known by this mark alone, so it is never pushed or expanded.
    CellAt(Map, Finish).Mark = mkFinish;
    S.G = 0.0;
    S.H = Heuristic(Start, Finish, StartDX, StartDY);
    S.F = OpenF(S.H, S.G);
    Open.Push(Start, S.F);

    while (Open.Count() > 0) {
        const int Best = Open.FindMin();
        const TGridPoint Cur = Open.At(Best);
        TCell& C = CellAt(Map, Cur);
        C.Mark = mkClosed;
        // Removal comes before the pushes; afterwards, a new neighbour would be the last entry and
        // would fill the hole, changing later ties.
        Open.RemoveAt(Best);

        TMapColumn& Left = Map[Cur.X - 1];
        TMapColumn& Middle = Map[Cur.X];
        TMapColumn& Right = Map[Cur.X + 1];
        // The order has to match Directions, since i also gives the neighbour's coordinates and
        // its step factor.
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
                Open.Push(NP, N.F);
            } else if (N.Mark == mkFinish) {
                // The search ends as soon as the finish is seen, not when it would be the cheapest
                // entry; its G and F are not written.
                N.Parent = Cur;
                S.Mark = mkStart;
                return true;
            }
        }
    }
    // The first expansion left the start marked mkClosed.
    S.Mark = mkStart;
    return false;
}

} // namespace

bool FindPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TFastOpenList List;
    return RunFastSearch(Start, Finish, Map, List);
}

bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map, int Capacity) {
    TOpenList List;
    // Items has no room beyond OpenListCapacity, so a larger request is cut down.
    List.Capacity = Capacity < OpenListCapacity ? Capacity : OpenListCapacity;
    TPlainAdapter Open{List};
    return RunSearch(Start, Finish, Map, Open);
}

#include "PathFinder.h"

#include "OpenList.h"
#include "SearchLoop.h"

#include <cmath>

namespace {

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
            Map[X][Y].Mark = mkNone;
            Map[X][Y].Parent = NoPoint;
        }
}

double MaxOf(double A, double B) {
    return A > B ? A : B;
}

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
    const long double G = static_cast<long double>(N.Cost) * StepFactors[Direction % 2] +
                          static_cast<long double>(CurG);
    return static_cast<double>(G);
}

double OpenF(double H, double G) {
    return static_cast<double>(static_cast<long double>(H) + static_cast<long double>(G));
}

int FindMinOpen(const TOpenList& List, const TMap& Map) {
    int Best = 1;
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

void TFastOpenList::Refresh(int Position) {
    int Node = (Leaves + Position - 1) / 2;
    while (Node >= 1) {
        Tree[Node] = Better(Tree[2 * Node], Tree[2 * Node + 1]);
        Node /= 2;
    }
}

void TFastOpenList::Push(TGridPoint P, double F) {
    ++Count_;
    Points[Count_] = P;
    Fs[Count_] = F;
    Tree[Leaves + Count_ - 1] = static_cast<std::uint16_t>(Count_);
    Refresh(Count_);
}

void TFastOpenList::RemoveAt(int Position) {
    const int Last = Count_;
    if (Position != Last) {
        Points[Position] = Points[Last];
        Fs[Position] = Fs[Last];
    }
    Tree[Leaves + Last - 1] = 0;
    --Count_;
    Refresh(Last);
    if (Position != Last)
        Refresh(Position);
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

struct TFastAdapter {
    TFastOpenList& List;
    int Count() const { return List.Count(); }
    TGridPoint At(int Position) const { return List.At(Position); }
    int FindMin(const TMap&) const { return List.FindMin(); }
    void Push(TGridPoint P, double F) { List.Push(P, F); }
    void RemoveAt(int Position) { List.RemoveAt(Position); }
};

} // namespace

bool FindPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TFastOpenList List;
    TFastAdapter Open{List};
    return RunSearch(Start, Finish, Map, Open);
}

bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map, int Capacity) {
    TOpenList List;
    List.Capacity = Capacity < OpenListCapacity ? Capacity : OpenListCapacity;
    TPlainAdapter Open{List};
    return RunSearch(Start, Finish, Map, Open);
}

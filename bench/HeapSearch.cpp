// SPDX-License-Identifier: MIT
#include "HeapSearch.h"

#include "SearchValues.h"

#include <array>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace {

// Runs one A* from Start to Finish on arrays local to the call, so calls share no state. A cell
// may sit in the heap several times, once for each improvement of its G; the first copy popped
// closes it and later ones are dropped. The search ends when Finish is closed, or with Found still
// false when the heap runs dry.
struct TEntry {
    double F;
    int Index;
    bool operator>(const TEntry& Other) const { return F > Other.F; }
};

} // namespace

THeapResult HeapSearch(TGridPoint Start, TGridPoint Finish, const TMap& Map) {
    const int StartDX = Start.X - Finish.X;
    const int StartDY = Start.Y - Finish.Y;
    std::array<double, IndexedCells> G;
    G.fill(std::numeric_limits<double>::infinity());
    std::array<bool, IndexedCells> Closed{};
    std::vector<TEntry> Storage;
    Storage.reserve(4 * FieldCellCount);
    // std::greater puts the smallest F on top; the default order would expand the worst cell
    // first.
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> Heap(
        std::greater<TEntry>(), std::move(Storage));

    THeapResult Result;
    const int Goal = CellIndex(Finish);
    G[CellIndex(Start)] = 0.0;
    Heap.push({Estimate(StartDX, StartDY, StartDX, StartDY), CellIndex(Start)});
    while (!Heap.empty()) {
        const int Cur = Heap.top().Index;
        Heap.pop();
        if (Closed[Cur])
            continue;
        Closed[Cur] = true;
        ++Result.Expanded;
        if (Cur == Goal) {
            Result.Found = true;
            Result.Cost = G[Cur];
            return Result;
        }
        const TGridPoint C = CellOfIndex(Cur);
        for (int i = 1; i <= 8; ++i) {
            const int NX = C.X + Directions[i].DX;
            const int NY = C.Y + Directions[i].DY;
            // There is no range check, so the search relies on walls around the field to keep NX
            // and NY inside the map.
            const TCell& N = Map[NX][NY];
            if (N.Terrain == trWall)
                continue;
            const int Next = CellIndex({NX, NY});
            if (Closed[Next])
                continue;
            const double Tentative = StepG(N, i, G[Cur]);
            if (Tentative < G[Next]) {
                G[Next] = Tentative;
                Heap.push(
                    {OpenF(Estimate(NX - Finish.X, NY - Finish.Y, StartDX, StartDY), Tentative),
                     Next});
            }
        }
    }
    return Result;
}

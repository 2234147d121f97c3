#include "HeapSearch.h"

#include "SearchValues.h"

#include <array>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace {

constexpr int Side = MapSize + 2;

struct TEntry {
    double F;
    int Index;
    bool operator>(const TEntry& Other) const { return F > Other.F; }
};

int IndexOf(int X, int Y) {
    return X * Side + Y;
}

} // namespace

THeapResult HeapSearch(TGridPoint Start, TGridPoint Finish, const TMap& Map) {
    const double StartDX = Start.X - Finish.X;
    const double StartDY = Start.Y - Finish.Y;
    std::array<double, Side * Side> G;
    G.fill(std::numeric_limits<double>::infinity());
    std::array<bool, Side * Side> Closed{};
    std::vector<TEntry> Storage;
    Storage.reserve(4 * FieldCellCount);
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> Heap(
        std::greater<TEntry>(), std::move(Storage));

    THeapResult Result;
    const int Goal = IndexOf(Finish.X, Finish.Y);
    G[IndexOf(Start.X, Start.Y)] = 0.0;
    Heap.push({Heuristic(Start, Finish, StartDX, StartDY), IndexOf(Start.X, Start.Y)});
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
        const int CX = Cur / Side;
        const int CY = Cur % Side;
        for (int i = 1; i <= 8; ++i) {
            const int NX = CX + Directions[i].DX;
            const int NY = CY + Directions[i].DY;
            const TCell& N = Map[NX][NY];
            if (N.Terrain == trWall)
                continue;
            const int Next = IndexOf(NX, NY);
            if (Closed[Next])
                continue;
            const double Tentative = StepG(N, i, G[Cur]);
            if (Tentative < G[Next]) {
                G[Next] = Tentative;
                Heap.push({OpenF(Heuristic({NX, NY}, Finish, StartDX, StartDY), Tentative), Next});
            }
        }
    }
    return Result;
}

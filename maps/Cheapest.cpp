#include "Cheapest.h"

#include "SearchValues.h"

#include <array>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

// Exact for the rounded sums too: rounding is monotone, so a cheaper G before a
// step never gives a dearer G after it, and every step adds a positive cost.
std::optional<double> CheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    if (PointsEqual(Start, Finish))
        return 0.0;
    constexpr int Side = MapSize + 2;
    constexpr double Unreached = std::numeric_limits<double>::infinity();
    std::array<double, Side * Side> Best;
    Best.fill(Unreached);
    const auto Index = [](TGridPoint P) { return P.X * Side + P.Y; };
    using TEntry = std::pair<double, int>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> Queue;
    Best[Index(Start)] = 0.0;
    Queue.push({0.0, Index(Start)});
    while (!Queue.empty()) {
        const auto [G, I] = Queue.top();
        Queue.pop();
        if (G > Best[I])
            continue;
        const TGridPoint Cur{I / Side, I % Side};
        if (PointsEqual(Cur, Finish))
            return G;
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint NP{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
            const TCell& N = CellAt(Map, NP);
            if (N.Terrain == trWall)
                continue;
            const double NG = StepG(N, i, G);
            if (NG < Best[Index(NP)]) {
                Best[Index(NP)] = NG;
                Queue.push({NG, Index(NP)});
            }
        }
    }
    return std::nullopt;
}

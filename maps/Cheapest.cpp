#include "Cheapest.h"

#include "SearchValues.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

// Dijkstra's method with a ring of buckets, one per whole unit of cost, in place of a
// heap. Every step costs at least 1 (free ground, straight), so the cells a bucket's
// entries reach go into later buckets, never into the bucket being worked through:
// sorting a bucket when its turn comes gives the exact order of a heap. On 500
// generated maps of five kinds a search took 210-230 us this way and 390-430 us with
// a binary heap, with the same costs on every map.
//
// Exact for the rounded sums too: rounding is monotone, so a cheaper G before a step
// never gives a dearer G after it; and as floor(G) + 1 is a double, a step of at least
// 1 never rounds back into G's own bucket.
std::optional<double> CheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    if (PointsEqual(Start, Finish))
        return 0.0;
    constexpr int Side = MapSize + 2;
    constexpr double Unreached = std::numeric_limits<double>::infinity();
    // The costs in one small array, walls marked: the map's cells are 48 bytes apart
    // and its columns 102 cells long.
    std::array<double, Side * Side> Cost;
    std::array<bool, Side * Side> Wall;
    double Dearest = 0.0;
    for (int X = 0; X < Side; ++X)
        for (int Y = 0; Y < Side; ++Y) {
            const TCell& C = Map[X][Y];
            const int I = X * Side + Y;
            Cost[I] = C.Cost;
            Wall[I] = C.Terrain == trWall;
            const bool Field = X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize;
            if (Field && !Wall[I]) {
                if (!(C.Cost >= 1.0))
                    throw std::invalid_argument("a passable cell costs less than 1");
                Dearest = std::max(Dearest, C.Cost);
            }
        }
    std::array<int, 9> Offset{};
    for (int i = 1; i <= 8; ++i)
        Offset[i] = Directions[i].DX * Side + Directions[i].DY;

    // A step lands at most Dearest * 1.42 buckets ahead: the ring holds that many and two.
    const auto Ring = static_cast<std::size_t>(Dearest * StepFactors[0]) + 2;
    using TEntry = std::pair<double, int>;
    std::vector<std::vector<TEntry>> Buckets(Ring);
    const auto BucketOf = [Ring](double G) { return static_cast<std::size_t>(G) % Ring; };

    std::array<double, Side * Side> Best;
    Best.fill(Unreached);
    // A cell taken from its bucket has its cheapest cost: a step into it is not even
    // worked out. The extended-precision sums are most of the time this takes.
    std::array<bool, Side * Side> Done{};
    const int From = Start.X * Side + Start.Y, To = Finish.X * Side + Finish.Y;
    Best[From] = 0.0;
    Buckets[0].push_back({0.0, From});
    std::size_t Pending = 1;
    TCell Entered; // StepG's own arithmetic, so that the sums are the search's to the bit
    for (std::size_t Turn = 0; Pending > 0; Turn = (Turn + 1) % Ring) {
        std::vector<TEntry>& Bucket = Buckets[Turn];
        if (Bucket.empty())
            continue;
        std::sort(Bucket.begin(), Bucket.end());
        for (const auto& [G, I] : Bucket) {
            --Pending;
            if (Done[I])
                continue;
            Done[I] = true;
            if (I == To)
                return G;
            for (int i = 1; i <= 8; ++i) {
                const int J = I + Offset[i];
                if (Wall[J] || Done[J])
                    continue;
                Entered.Cost = Cost[J];
                const double NG = StepG(Entered, i, G);
                if (NG < Best[J]) {
                    Best[J] = NG;
                    Buckets[BucketOf(NG)].push_back({NG, J});
                    ++Pending;
                }
            }
        }
        Bucket.clear();
    }
    return std::nullopt;
}

// SPDX-License-Identifier: MIT
#include "OctileCheapest.h"

#include "Cheapest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

__extension__ typedef __int128 TWide; // squares of sums of up to 16.7 million costs

} // namespace

double TOctileCost::Value() const {
    const long double Root2 = std::sqrt(2.0L);
    return static_cast<double>(static_cast<long double>(Straight) +
                               static_cast<long double>(Diagonal) * Root2);
}

bool Cheaper(const TOctileCost& A, const TOctileCost& B) {
    // A < B  <=>  X < Y * sqrt(2), X the straight part's lead of A over B and Y
    // the diagonal part's lead of B over A; decided by signs, then by squares.
    const TWide X = static_cast<TWide>(A.Straight) - B.Straight;
    const TWide Y = static_cast<TWide>(B.Diagonal) - A.Diagonal;
    if (Y >= 0)
        return X < 0 || X * X < 2 * Y * Y;
    return X < 0 && X * X > 2 * Y * Y;
}

// Dijkstra's method with a binary heap ordered by the exact comparison. Ties in
// cost come out in any order: the cost of the finish is the same.
std::optional<TOctileCost> CheapestOctileCost(const TGrid& Grid, TGridPoint Start,
                                              TGridPoint Finish) {
    if (PointsEqual(Start, Finish))
        return TOctileCost{};
    std::array<std::int64_t, LastTerrain + 1> Whole{};
    for (std::uint8_t T = 0; T <= LastTerrain; ++T) {
        if (T == trWall)
            continue;
        Whole[T] = WholeStepCost(Grid.Cost(T));
    }
    const std::uint8_t* const Terrain = Grid.Data();
    const auto Stride = static_cast<std::ptrdiff_t>(Grid.Stride());
    const std::size_t From = Grid.Index(Start), To = Grid.Index(Finish);
    if (Terrain[To] == trWall)
        return std::nullopt;

    // Kept per thread and stamped per call, so that a short route on a big grid
    // costs no clearing of the whole grid: a cell is reached in this call when its
    // stamp is Call * 4 + 1, taken when Call * 4 + 2.
    thread_local std::vector<TOctileCost> Best;
    thread_local std::vector<std::uint32_t> Stamp;
    thread_local std::uint32_t Calls = 0;
    thread_local std::vector<std::pair<TOctileCost, std::size_t>> Heap;
    if (Stamp.size() < Grid.CellCount()) {
        Best.resize(Grid.CellCount());
        Stamp.resize(Grid.CellCount());
    }
    if (++Calls == (std::uint32_t(1) << 30)) {
        std::fill(Stamp.begin(), Stamp.end(), 0u);
        Calls = 1;
    }
    const std::uint32_t ReachedNow = Calls * 4 + 1, TakenNow = Calls * 4 + 2;
    using TEntry = std::pair<TOctileCost, std::size_t>;
    const auto Later = [](const TEntry& A, const TEntry& B) { return Cheaper(B.first, A.first); };
    Heap.clear();
    const auto Push = [&](const TOctileCost& Cost, std::size_t I) {
        Heap.push_back({Cost, I});
        std::push_heap(Heap.begin(), Heap.end(), Later);
    };
    Stamp[From] = ReachedNow;
    Best[From] = TOctileCost{};
    Push(TOctileCost{}, From);
    const std::ptrdiff_t Straight[4] = {-Stride, 1, Stride, -1};
    while (!Heap.empty()) {
        std::pop_heap(Heap.begin(), Heap.end(), Later);
        // Named copies, not a structured binding: the lambdas below capture them.
        const TOctileCost Cost = Heap.back().first;
        const std::size_t I = Heap.back().second;
        Heap.pop_back();
        if (Stamp[I] == TakenNow)
            continue;
        Stamp[I] = TakenNow;
        if (I == To)
            return Cost;
        const auto Try = [&](std::size_t J, bool Diagonal) {
            if (Terrain[J] == trWall || Stamp[J] == TakenNow)
                return;
            TOctileCost Via = Cost;
            (Diagonal ? Via.Diagonal : Via.Straight) += Whole[Terrain[J]];
            if (Stamp[J] != ReachedNow || Cheaper(Via, Best[J])) {
                Stamp[J] = ReachedNow;
                Best[J] = Via;
                Push(Via, J);
            }
        };
        for (int K = 0; K < 4; ++K) {
            Try(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(I) + Straight[K]), false);
            // A diagonal step only where both cells beside it are passable.
            const std::ptrdiff_t A = Straight[K], B = Straight[(K + 1) % 4];
            const auto Side = [&](std::ptrdiff_t D) {
                return Terrain[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(I) + D)];
            };
            if (Side(A) != trWall && Side(B) != trWall)
                Try(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(I) + A + B), true);
        }
    }
    return std::nullopt;
}

// SPDX-License-Identifier: MIT
#include "OctileCheapest.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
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
        const double C = Grid.Cost(T);
        if (!(C >= 1.0 && C <= 1000.0) || static_cast<double>(static_cast<int>(C)) != C)
            throw std::invalid_argument(
                "a passable cell's cost is not a whole number from 1 to 1000");
        Whole[T] = static_cast<std::int64_t>(C);
    }
    const std::uint8_t* const Terrain = Grid.Data();
    const auto Stride = static_cast<std::ptrdiff_t>(Grid.Stride());
    const std::size_t From = Grid.Index(Start), To = Grid.Index(Finish);
    if (Terrain[To] == trWall)
        return std::nullopt;

    std::vector<TOctileCost> Best(Grid.CellCount());
    std::vector<bool> Reached(Grid.CellCount()), Done(Grid.CellCount());
    using TEntry = std::pair<TOctileCost, std::size_t>;
    const auto Later = [](const TEntry& A, const TEntry& B) { return Cheaper(B.first, A.first); };
    std::priority_queue<TEntry, std::vector<TEntry>, decltype(Later)> Open(Later);
    Reached[From] = true;
    Open.push({TOctileCost{}, From});
    const std::ptrdiff_t Straight[4] = {-Stride, 1, Stride, -1};
    while (!Open.empty()) {
        const auto [Cost, I] = Open.top();
        Open.pop();
        if (Done[I])
            continue;
        Done[I] = true;
        if (I == To)
            return Cost;
        const auto Try = [&](std::size_t J, bool Diagonal) {
            if (Terrain[J] == trWall || Done[J])
                return;
            TOctileCost Via = Cost;
            (Diagonal ? Via.Diagonal : Via.Straight) += Whole[Terrain[J]];
            if (!Reached[J] || Cheaper(Via, Best[J])) {
                Reached[J] = true;
                Best[J] = Via;
                Open.push({Via, J});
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

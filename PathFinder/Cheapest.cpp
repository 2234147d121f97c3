#include "Cheapest.h"

#include "SearchValues.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

// Dijkstra's method on whole numbers. A passable cell's cost is a whole number c,
// so a straight step into it is 100c hundredths and a diagonal one 142c: integer
// sums, compared exactly. The queue is a ring of buckets, each as wide as the
// cheapest step (100): whatever a bucket's cells reach lands in a later bucket, so
// every cell in the lowest bucket already has its cheapest sum and the bucket is
// worked through in any order, with no sorting.
//
// The figure returned is the search's own double arithmetic (StepG) along the
// cheapest routes: beside its whole sum each cell keeps the least StepG sum over
// the routes that reach it at that whole sum. A cell's cheapest predecessors lie a
// whole bucket or more below it, so that figure is final before the cell is taken.
// The least StepG sum over all routes lies on a route that is cheapest in whole
// hundredths (the sums' rounding is some 1e-10 where routes differ by 0.01 or
// more), and rounding is monotone, so this is the figure a Dijkstra over the
// StepG sums themselves gives, to the bit.
namespace {

constexpr std::uint32_t BucketWidth = 100;
constexpr std::uint32_t Unreached = std::numeric_limits<std::uint32_t>::max();
// Costs above this are refused, which keeps every sum well inside 32 bits.
constexpr double DearestCost = 1000.0;

struct TWorkspace {
    std::array<std::uint32_t, IndexedCells> Straight; // hundredths; 0 for a wall or a cell done
    std::array<std::uint32_t, IndexedCells> Diagonal;
    std::array<double, IndexedCells> Cost;
    std::array<std::uint32_t, IndexedCells> Best;
    std::array<double, IndexedCells> G; // the StepG sum that goes with Best
    std::vector<std::vector<std::uint16_t>> Buckets;
};

} // namespace

std::optional<double> CheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    if (PointsEqual(Start, Finish))
        return 0.0;
    // Kept per thread: the arrays are rewritten by every call, never zeroed whole.
    thread_local TWorkspace W;
    double Dearest = 1.0;
    for (int X = 0; X < IndexedSide; ++X) {
        const TMapColumn& Column = Map[X];
        for (int Y = 0; Y < IndexedSide; ++Y) {
            const TCell& C = Column[Y];
            const int I = CellIndex({X, Y});
            const bool Field = X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize;
            if (!Field || C.Terrain == trWall) {
                W.Straight[I] = W.Diagonal[I] = 0;
                continue;
            }
            if (!(C.Cost >= 1.0) || C.Cost > DearestCost || C.Cost != std::floor(C.Cost))
                throw std::invalid_argument(
                    "a passable cell's cost is not a whole number from 1 to 1000");
            const auto Whole = static_cast<std::uint32_t>(C.Cost);
            W.Straight[I] = Whole * 100;
            W.Diagonal[I] = Whole * 142;
            W.Cost[I] = C.Cost;
            W.Best[I] = Unreached;
            Dearest = C.Cost > Dearest ? C.Cost : Dearest;
        }
    }
    std::array<int, 9> Offset{};
    for (int i = 1; i <= 8; ++i)
        Offset[i] = CellIndex({Directions[i].DX, Directions[i].DY});

    // A step lands at most Dearest * 142 / 100 buckets ahead: the ring holds more.
    std::size_t Ring = 1;
    while (Ring < static_cast<std::size_t>(Dearest) * 142 / BucketWidth + 2)
        Ring *= 2;
    if (W.Buckets.size() < Ring)
        W.Buckets.resize(Ring);
    const std::size_t Mask = Ring - 1;

    const int From = CellIndex(Start), To = CellIndex(Finish);
    if (W.Straight[To] == 0)
        return std::nullopt;
    W.Best[From] = 0;
    W.G[From] = 0.0;
    W.Straight[From] = W.Diagonal[From] = 0; // never entered again
    W.Buckets[0].push_back(static_cast<std::uint16_t>(From));
    std::size_t Pending = 1;
    TCell Entered; // StepG's own arithmetic, so that the sums are the search's to the bit
    std::optional<double> Result;
    for (std::size_t Turn = 0; Pending > 0 && !Result; ++Turn) {
        std::vector<std::uint16_t>& Bucket = W.Buckets[Turn & Mask];
        // Steps from this bucket land in later ones: it does not grow while read.
        for (const std::uint16_t I : Bucket) {
            --Pending;
            if (W.Straight[I] == 0 && I != From)
                continue; // done already: an entry left behind by a cheaper one
            W.Straight[I] = W.Diagonal[I] = 0;
            if (I == To) {
                Result = W.G[I];
                break;
            }
            const std::uint32_t BestI = W.Best[I];
            const double GI = W.G[I];
            for (int i = 1; i <= 8; ++i) {
                const int J = I + Offset[i];
                const std::uint32_t Step = i % 2 ? W.Straight[J] : W.Diagonal[J];
                if (Step == 0)
                    continue;
                const std::uint32_t Sum = BestI + Step;
                if (Sum > W.Best[J])
                    continue;
                Entered.Cost = W.Cost[J];
                const double NG = StepG(Entered, i, GI);
                if (Sum < W.Best[J]) {
                    W.Best[J] = Sum;
                    W.G[J] = NG;
                    W.Buckets[(Sum / BucketWidth) & Mask].push_back(static_cast<std::uint16_t>(J));
                    ++Pending;
                } else if (NG < W.G[J]) {
                    W.G[J] = NG;
                }
            }
        }
        Bucket.clear();
    }
    for (std::size_t B = 0; B < Ring; ++B)
        W.Buckets[B].clear(); // what the finish left waiting
    return Result;
}

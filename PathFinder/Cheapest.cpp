#include "Cheapest.h"

#include "SearchValues.h"

#include <array>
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
// cheapest routes: once the finish is reached, the cells on some cheapest route
// to it are marked, walking back over the steps whose whole sums add up, and
// each of them gets the least StepG sum over those routes, in the order the cells
// were taken (a cell's cheapest predecessors lie a whole bucket or more below it,
// so they come first). The least StepG sum over all routes lies on a route that
// is cheapest in whole hundredths (the sums' rounding is some 1e-10 where routes
// differ by 0.01 or more), and rounding is monotone, so this is the figure a
// Dijkstra over the StepG sums themselves gives, to the bit.
namespace {

constexpr std::uint32_t BucketWidth = 100;
constexpr std::uint32_t Unreached = std::numeric_limits<std::uint32_t>::max();
// Costs above this are refused, which keeps every sum well inside 32 bits.
constexpr double DearestCost = 1000.0;

struct TWorkspace {
    std::array<std::uint32_t, IndexedCells> Straight; // hundredths; 0: a wall or a cell taken
    std::array<std::uint32_t, IndexedCells> Diagonal;
    std::array<std::uint32_t, IndexedCells> Best;
    std::array<std::uint16_t, IndexedCells> Taken; // the cells in the order they were taken
    std::array<std::uint8_t, IndexedCells> OnRoute;
    std::array<double, IndexedCells> G; // StepG sums, for the cells on a cheapest route
    // The ring: each bucket a list of entries, newest first, in one flat array.
    // A cell taken gives at most eight entries, so the array never fills.
    std::array<std::uint16_t, 8 * IndexedCells + 1> Entry;
    std::array<std::uint32_t, 8 * IndexedCells + 1> Below; // the entry after it, 0 for none
    std::vector<std::uint32_t> Head;                       // each bucket's first entry
};

constexpr std::array<int, 9> Offsets() {
    std::array<int, 9> Offset{};
    for (int i = 1; i <= 8; ++i)
        Offset[i] = CellIndex({Directions[i].DX, Directions[i].DY});
    return Offset;
}
constexpr std::array<int, 9> Offset = Offsets();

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
            W.Best[I] = Unreached;
            const bool Field = X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize;
            if (!Field || C.Terrain == trWall) {
                W.Straight[I] = W.Diagonal[I] = 0;
                continue;
            }
            if (!(C.Cost >= 1.0 && C.Cost <= DearestCost) ||
                static_cast<double>(static_cast<std::uint32_t>(C.Cost)) != C.Cost)
                throw std::invalid_argument(
                    "a passable cell's cost is not a whole number from 1 to 1000");
            const auto Whole = static_cast<std::uint32_t>(C.Cost);
            W.Straight[I] = Whole * 100;
            W.Diagonal[I] = Whole * 142;
            Dearest = C.Cost > Dearest ? C.Cost : Dearest;
        }
    }

    // A step lands at most Dearest * 142 / 100 buckets ahead: the ring holds more.
    std::size_t Ring = 1;
    while (Ring < static_cast<std::size_t>(Dearest) * 142 / BucketWidth + 2)
        Ring *= 2;
    W.Head.assign(Ring, 0);
    const std::size_t Mask = Ring - 1;

    const int From = CellIndex(Start), To = CellIndex(Finish);
    if (W.Straight[To] == 0)
        return std::nullopt;
    W.Best[From] = 0;
    W.Straight[From] = W.Diagonal[From] = 0; // never entered again
    std::uint32_t Entries = 1;               // entry 0 is "none"
    W.Entry[Entries] = static_cast<std::uint16_t>(From);
    W.Below[Entries] = 0;
    W.Head[0] = Entries++;
    std::size_t Pending = 1, Count = 0;
    bool Reached = false;
    for (std::size_t Turn = 0; Pending > 0 && !Reached; ++Turn) {
        // Steps from this bucket land in later ones: it does not grow while read.
        std::uint32_t E = W.Head[Turn & Mask];
        W.Head[Turn & Mask] = 0;
        for (; E != 0; E = W.Below[E]) {
            --Pending;
            const int I = W.Entry[E];
            if (W.Straight[I] == 0 && I != From)
                continue; // taken already: an entry left behind by a cheaper one
            W.Straight[I] = W.Diagonal[I] = 0;
            W.Taken[Count++] = static_cast<std::uint16_t>(I);
            if (I == To) {
                Reached = true;
                break;
            }
            const std::uint32_t BestI = W.Best[I];
            for (int i = 1; i <= 8; ++i) {
                const int J = I + Offset[i];
                const std::uint32_t Step = i % 2 ? W.Straight[J] : W.Diagonal[J];
                const std::uint32_t Sum = BestI + Step;
                if (Step != 0 && Sum < W.Best[J]) {
                    W.Best[J] = Sum;
                    std::uint32_t& Head = W.Head[(Sum / BucketWidth) & Mask];
                    W.Entry[Entries] = static_cast<std::uint16_t>(J);
                    W.Below[Entries] = Head;
                    Head = Entries++;
                    ++Pending;
                }
            }
        }
    }
    if (!Reached)
        return std::nullopt;

    // Back from the finish over the steps of cheapest routes. A step's whole cost
    // is read from the map again: the taken cells have given theirs up.
    const auto StepCost = [&Map](int J, int i) {
        const TGridPoint P = CellOfIndex(J);
        return static_cast<std::uint32_t>(Map[P.X][P.Y].Cost) * (i % 2 ? 100u : 142u);
    };
    const auto Tight = [&](int I, int J, int i) {
        // Only a taken cell can precede on a cheapest route; walls and the
        // cells never reached are not taken.
        return W.Straight[I] == 0 && W.Best[I] != Unreached && W.Best[I] < W.Best[J] &&
               W.Best[I] + StepCost(J, i) == W.Best[J];
    };
    for (std::size_t K = 0; K < Count; ++K)
        W.OnRoute[W.Taken[K]] = 0;
    W.OnRoute[To] = 1;
    for (std::size_t K = Count; K-- > 1;) {
        const int J = W.Taken[K];
        if (W.OnRoute[J])
            for (int i = 1; i <= 8; ++i)
                if (Tight(J - Offset[i], J, i))
                    W.OnRoute[J - Offset[i]] = 1;
    }
    TCell Entered; // StepG's own arithmetic, so that the sums are the search's to the bit
    W.G[From] = 0.0;
    for (std::size_t K = 1; K < Count; ++K) {
        const int J = W.Taken[K];
        if (!W.OnRoute[J])
            continue;
        const TGridPoint P = CellOfIndex(J);
        Entered.Cost = Map[P.X][P.Y].Cost;
        double Least = std::numeric_limits<double>::infinity();
        for (int i = 1; i <= 8; ++i) {
            const int I = J - Offset[i];
            if (Tight(I, J, i)) {
                const double G = StepG(Entered, i, W.G[I]);
                Least = G < Least ? G : Least;
            }
        }
        W.G[J] = Least;
    }
    return W.G[To];
}

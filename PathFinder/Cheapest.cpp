// SPDX-License-Identifier: MIT
#include "Cheapest.h"

#include "SearchValues.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// A* on whole numbers. A passable cell's cost is a whole number c, so a straight
// step into it is 100c hundredths and a diagonal one 142c: integer sums, compared
// exactly. The estimate, the cheapest passable cost times 100 per straight and 142
// per diagonal step of the octile distance, never overestimates and never drops by
// more than a step costs, so a cell taken has its cheapest sum, as with Dijkstra's
// method, but far fewer cells are taken. The queue is a ring of buckets, one per
// value of sum + estimate, with a bitmap to find the next one in use: no sorting.
//
// The figure returned is the search's own double arithmetic (StepG) along the
// cheapest routes. Every cell of a cheapest route has sum + estimate at most the
// finish's, so all of them are taken once that bucket is worked through; then,
// from the finish back, each cell on such a route gets the least StepG sum over
// the routes reaching it at its whole sum. The least StepG sum over all routes lies
// on a route that is cheapest in whole hundredths (the sums' rounding is some
// 1e-10 where routes differ by 0.01 or more), and rounding is monotone, so this is
// the figure a Dijkstra over the StepG sums themselves gives, to the bit.
namespace {

constexpr std::uint32_t Unreached = std::numeric_limits<std::uint32_t>::max();
// Costs above this are refused, which keeps every sum well inside 32 bits.
constexpr double DearestCost = 1000.0;

struct TWorkspace {
    std::array<std::uint32_t, IndexedCells> Straight; // hundredths; 0: a wall or a cell taken
    std::array<std::uint32_t, IndexedCells> Diagonal;
    std::array<std::uint32_t, IndexedCells> Best;
    std::array<std::uint32_t, IndexedCells> Estimate; // in steps of the cheapest cost
    std::array<std::uint32_t, IndexedCells> Solved;   // the call whose G the cell holds
    std::array<double, IndexedCells> G;               // StepG sums, for cells on a cheapest route
    // The ring: each bucket a list of entries, newest first, in one flat array.
    // A cell taken gives at most eight entries, so the array never fills; the
    // walk back from the finish uses it again as its stack.
    std::array<std::uint16_t, 8 * IndexedCells + 1> Entry;
    std::array<std::uint32_t, 8 * IndexedCells + 1> Below; // the entry after it, 0 for none
    std::vector<std::uint32_t> Head;                       // each bucket's first entry
    std::vector<std::uint64_t> Used;                       // a bit per bucket in use
    std::uint32_t Call = 0;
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
    // Made at a thread's first call: as a thread_local of its own the quarter
    // megabyte would be zeroed at every start of a program that links it, and
    // of each of its threads, whether they run this or not.
    thread_local std::unique_ptr<TWorkspace> Owner;
    if (!Owner)
        Owner = std::make_unique<TWorkspace>();
    TWorkspace& W = *Owner;
    double Dearest = 1.0, Cheapest = DearestCost;
    for (int X = 0; X < IndexedSide; ++X) {
        const TMapColumn& Column = Map[X];
        for (int Y = 0; Y < IndexedSide; ++Y) {
            const TCell& C = Column[Y];
            const int I = CellIndex({X, Y});
            W.Best[I] = Unreached;
            const auto DX = static_cast<std::uint32_t>(X > Finish.X ? X - Finish.X : Finish.X - X);
            const auto DY = static_cast<std::uint32_t>(Y > Finish.Y ? Y - Finish.Y : Finish.Y - Y);
            W.Estimate[I] = DX > DY ? 100 * DX + 42 * DY : 100 * DY + 42 * DX;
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
            Cheapest = C.Cost < Cheapest ? C.Cost : Cheapest;
        }
    }
    const auto Least = static_cast<std::uint32_t>(Cheapest);
    const auto Estimate = [Least, &W](int I) { return Least * W.Estimate[I]; };

    // A step raises sum + estimate by at most its cost and one diagonal's worth of
    // estimate: the ring holds more buckets than that, and at least 64.
    std::size_t Ring = 64;
    while (Ring <= static_cast<std::size_t>(Dearest + Cheapest) * 142)
        Ring *= 2;
    W.Head.assign(Ring, 0);
    W.Used.assign(Ring / 64, 0);
    const std::size_t Mask = Ring - 1;

    const int From = CellIndex(Start), To = CellIndex(Finish);
    if (W.Straight[To] == 0)
        return std::nullopt;
    std::uint32_t Entries = 1; // entry 0 is "none"
    const auto Push = [&](int J, std::uint32_t Key) {
        const std::size_t Slot = Key & Mask;
        W.Entry[Entries] = static_cast<std::uint16_t>(J);
        W.Below[Entries] = W.Head[Slot];
        W.Head[Slot] = Entries++;
        W.Used[Slot >> 6] |= std::uint64_t(1) << (Slot & 63);
    };
    W.Best[From] = 0;
    W.Straight[From] = W.Diagonal[From] = 0; // never entered again
    std::size_t Turn = Estimate(From);
    Push(From, static_cast<std::uint32_t>(Turn));
    std::size_t Pending = 1;
    bool Reached = false;
    while (Pending > 0) {
        // On to the next bucket in use.
        for (;;) {
            const std::size_t Slot = Turn & Mask;
            const std::uint64_t Bits = W.Used[Slot >> 6] >> (Slot & 63);
            if (Bits != 0) {
                Turn += static_cast<std::size_t>(__builtin_ctzll(Bits));
                break;
            }
            Turn += 64 - (Slot & 63);
        }
        if (Reached)
            break; // the finish's bucket is done: every cheapest route is in
        const std::size_t Slot = Turn & Mask;
        // Steps that cost no more than the estimate drops land in this very bucket:
        // it is emptied one entry at a time.
        while (W.Head[Slot] != 0) {
            const std::uint32_t E = W.Head[Slot];
            W.Head[Slot] = W.Below[E];
            --Pending;
            const int I = W.Entry[E];
            if (W.Straight[I] == 0 && I != From)
                continue; // taken already: an entry left behind by a cheaper one
            W.Straight[I] = W.Diagonal[I] = 0;
            Reached = Reached || I == To;
            const std::uint32_t BestI = W.Best[I];
            for (int i = 1; i <= 8; ++i) {
                const int J = I + Offset[i];
                const std::uint32_t Step = i % 2 ? W.Straight[J] : W.Diagonal[J];
                const std::uint32_t Sum = BestI + Step;
                if (Step != 0 && Sum < W.Best[J]) {
                    W.Best[J] = Sum;
                    Push(J, Sum + Estimate(J));
                    ++Pending;
                }
            }
        }
        W.Used[Slot >> 6] &= ~(std::uint64_t(1) << (Slot & 63));
    }
    if (!Reached)
        return std::nullopt;

    // Back from the finish over the steps of cheapest routes, solving each cell
    // once its predecessors on them are solved. A step's whole cost is read from
    // the map again: the taken cells have given theirs up.
    const auto StepCost = [&Map](int J, int i) {
        const TGridPoint P = CellOfIndex(J);
        return static_cast<std::uint32_t>(Map[P.X][P.Y].Cost) * (i % 2 ? 100u : 142u);
    };
    const auto Tight = [&](int I, int J, int i) {
        // Only a taken cell can precede on a cheapest route; walls and the cells
        // never reached are not taken.
        return W.Straight[I] == 0 && W.Best[I] < W.Best[J] &&
               W.Best[I] + StepCost(J, i) == W.Best[J];
    };
    const std::uint32_t Call = ++W.Call;
    W.Solved[From] = Call;
    W.G[From] = 0.0;
    TCell Entered; // StepG's own arithmetic, so that the sums are the search's to the bit
    std::uint32_t Depth = 0;
    W.Entry[Depth++] = static_cast<std::uint16_t>(To);
    while (Depth > 0) {
        const int J = W.Entry[Depth - 1];
        if (W.Solved[J] == Call) {
            --Depth;
            continue;
        }
        bool Ready = true;
        for (int i = 1; i <= 8; ++i) {
            const int I = J - Offset[i]; // the step from I into J goes in direction i
            if (W.Solved[I] != Call && Tight(I, J, i)) {
                W.Entry[Depth++] = static_cast<std::uint16_t>(I);
                Ready = false;
            }
        }
        if (!Ready)
            continue;
        const TGridPoint P = CellOfIndex(J);
        Entered.Cost = Map[P.X][P.Y].Cost;
        double G = std::numeric_limits<double>::infinity();
        for (int i = 1; i <= 8; ++i) {
            const int I = J - Offset[i];
            if (Tight(I, J, i)) {
                const double Via = StepG(Entered, i, W.G[I]);
                G = Via < G ? Via : G;
            }
        }
        W.G[J] = G;
        W.Solved[J] = Call;
        --Depth;
    }
    return W.G[To];
}

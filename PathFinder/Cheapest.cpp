// SPDX-License-Identifier: MIT
#include "Cheapest.h"

#include "SearchValues.h"

#include <algorithm>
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
// method, and no later step improves it; but far fewer cells are taken. The queue
// is a ring of buckets, one per value of sum + estimate, with a bitmap to find the
// next one in use: no sorting. A cell has at most one entry whose key is its own
// sum + estimate; every other entry of it is older and dearer, and is dropped
// when it comes up.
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

// A wall's step costs this much, as does reaching a cell never reached: no sum
// through a wall can improve anything, so the steps need no wall test.
constexpr std::uint32_t Unreached = 0x7fffffff;

// An entry of the ring: the cell in the low bits, the next entry of its bucket
// above them (0 for none).
constexpr unsigned CellBits = 12;
static_assert(IndexedCells <= (1 << CellBits));
constexpr std::uint32_t CellMask = (1u << CellBits) - 1;

struct TWorkspace {
    TWorkspace() {
        Straight.fill(Unreached);
        Diagonal.fill(Unreached);
        Best.fill(Unreached);
        Solved.fill(0);
    }
    // Hundredths; Unreached for a wall and for the frame, which no call changes.
    std::array<std::uint32_t, IndexedCells> Straight;
    std::array<std::uint32_t, IndexedCells> Diagonal;
    std::array<std::uint32_t, IndexedCells> Best;
    std::array<std::uint16_t, IndexedCells> Octile; // 100 a straight, 142 a diagonal step
    std::array<std::uint32_t, IndexedCells> Solved; // the call whose G the cell holds
    std::array<double, IndexedCells> G;             // StepG sums, for cells on a cheapest route
    // The ring's entries, newest first in each bucket. A cell taken gives at most
    // eight, so the array never fills; the walk back from the finish uses it again
    // as its stack.
    std::array<std::uint64_t, 8 * IndexedCells + 1> Node;
    std::vector<std::uint32_t> Head; // each bucket's first entry; all 0 between calls
    std::vector<std::uint64_t> Used; // a bit per bucket in use; all 0 between calls
    std::uint32_t Call = 0;
};

// Kept per thread: the field's part of the arrays is rewritten by every call, the
// rest never changes. Made at a thread's first call: as a thread_local of its own
// the quarter megabyte would be zeroed at every start of a program that links it,
// and of each of its threads, whether they run this or not.
TWorkspace& Workspace() {
    thread_local std::unique_ptr<TWorkspace> Owner;
    if (!Owner)
        Owner = std::make_unique<TWorkspace>();
    return *Owner;
}

constexpr int Offset(int i) {
    return CellIndex({Directions[i].DX, Directions[i].DY});
}

// WholeCost(X, Y) gives a field cell's cost as a whole number, 0 for a wall.
template <class TWholeCost>
std::optional<double> CheapestOf(const TWholeCost& WholeCost, TGridPoint Start, TGridPoint Finish) {
    if (PointsEqual(Start, Finish))
        return 0.0;
    TWorkspace& W = Workspace();
    // Three passes over the field, each without a branch: the costs, the
    // estimates and the sums' reset.
    std::uint32_t Dearest = 0, Cheapest = Unreached;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int I = CellIndex({X, Y});
            const std::uint32_t Whole = WholeCost(X, Y); // 0 for a wall
            const std::uint32_t Wall = Whole == 0 ? Unreached : 0;
            W.Straight[I] = Whole * 100 | Wall;
            W.Diagonal[I] = Whole * 142 | Wall;
            Dearest = Whole > Dearest ? Whole : Dearest;
            Cheapest = (Whole | Wall) < Cheapest ? (Whole | Wall) : Cheapest;
        }
    for (int X = 1; X <= MapSize; ++X) {
        const int DX = X > Finish.X ? X - Finish.X : Finish.X - X;
        std::uint16_t* const Column = &W.Octile[static_cast<std::size_t>(CellIndex({X, 0}))];
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int DY = Y > Finish.Y ? Y - Finish.Y : Finish.Y - Y;
            const int Longer = DX > DY ? DX : DY;
            Column[Y] = static_cast<std::uint16_t>(42 * (DX + DY) + 58 * Longer);
        }
    }
    std::fill(W.Best.begin(), W.Best.end(), Unreached);
    if (Dearest == 0)
        return std::nullopt; // no passable cell at all
    const std::uint32_t Least = Cheapest;

    // A step raises sum + estimate by at most its cost and one diagonal's worth of
    // estimate: the ring holds more buckets than that, and at least 64.
    std::size_t Ring = 64;
    while (Ring <= std::size_t(Dearest + Cheapest) * 142)
        Ring *= 2;
    if (W.Head.size() < Ring) {
        W.Head.assign(Ring, 0);
        W.Used.assign(Ring / 64, 0);
    }
    const std::size_t Mask = Ring - 1;

    const int From = CellIndex(Start), To = CellIndex(Finish);
    if (W.Straight[To] == Unreached)
        return std::nullopt;
    std::uint32_t* const Best = W.Best.data();
    const std::uint32_t* const Straight = W.Straight.data();
    const std::uint32_t* const Diagonal = W.Diagonal.data();
    std::uint32_t* const Head = W.Head.data();
    std::uint64_t* const Used = W.Used.data();
    std::uint64_t* const Node = W.Node.data();
    const std::uint16_t* const Octile = W.Octile.data();
    std::uint32_t Entries = 1; // entry 0 is "none"
    std::size_t Pending = 0;
    const auto Push = [&](int J, std::uint32_t Sum, std::size_t Key) {
        const std::size_t Slot = Key & Mask;
        Node[Entries] = static_cast<std::uint64_t>(Sum) << 32 | static_cast<std::uint32_t>(J) |
                        Head[Slot] << CellBits;
        Head[Slot] = Entries++;
        Used[Slot >> 6] |= std::uint64_t(1) << (Slot & 63);
        ++Pending;
    };
    Best[From] = 0;
    std::size_t Turn = Least * Octile[From];
    Push(From, 0, Turn);
    bool Reached = false;
    while (Pending > 0) {
        // On to the next bucket in use.
        for (;;) {
            const std::size_t Slot = Turn & Mask;
            const std::uint64_t Bits = Used[Slot >> 6] >> (Slot & 63);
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
        while (Head[Slot] != 0) {
            const std::uint64_t E = Node[Head[Slot]];
            Head[Slot] = static_cast<std::uint32_t>(E) >> CellBits;
            --Pending;
            const int I = static_cast<int>(E & CellMask);
            const auto BestI = static_cast<std::uint32_t>(E >> 32);
            if (BestI != Best[I])
                continue; // a dearer entry, left behind by a cheaper one
            Reached = Reached || I == To;
            const auto Relax = [&](int J, const std::uint32_t* Step) {
                const std::uint32_t Sum = BestI + Step[J];
                if (Sum < Best[J]) {
                    Best[J] = Sum;
                    Push(J, Sum, Sum + Least * Octile[J]);
                }
            };
            Relax(I + Offset(1), Straight);
            Relax(I + Offset(2), Diagonal);
            Relax(I + Offset(3), Straight);
            Relax(I + Offset(4), Diagonal);
            Relax(I + Offset(5), Straight);
            Relax(I + Offset(6), Diagonal);
            Relax(I + Offset(7), Straight);
            Relax(I + Offset(8), Diagonal);
        }
        Used[Slot >> 6] &= ~(std::uint64_t(1) << (Slot & 63));
    }
    // The buckets left in use are emptied for the next call.
    for (std::size_t Word = 0; Word < Ring / 64; ++Word)
        for (std::uint64_t Bits = Used[Word]; Bits != 0; Bits &= Bits - 1)
            Head[Word * 64 + static_cast<std::size_t>(__builtin_ctzll(Bits))] = 0;
    std::fill_n(Used, Ring / 64, 0);
    if (!Reached)
        return std::nullopt;

    // Back from the finish over the steps of cheapest routes, solving each cell
    // once its predecessors on them are solved. A step ends a cheapest route to J
    // exactly when the sums add up: J's sum is the cheapest, so then I's is too.
    const auto Tight = [&](int I, int J, int i) {
        return Best[I] + (i % 2 ? Straight[J] : Diagonal[J]) == Best[J];
    };
    if (++W.Call == 0) {
        W.Solved.fill(0);
        W.Call = 1;
    }
    const std::uint32_t Call = W.Call;
    W.Solved[From] = Call;
    W.G[From] = 0.0;
    TCell Entered; // StepG's own arithmetic, so that the sums are the search's to the bit
    // A stack of cells; a cell whose predecessors are being solved above it keeps
    // the directions of its steps from them, found at its first visit.
    constexpr std::uint64_t Waiting = std::uint64_t(1) << 24;
    std::uint32_t Depth = 0;
    Node[Depth++] = static_cast<std::uint64_t>(To);
    while (Depth > 0) {
        const std::uint64_t Top = Node[Depth - 1];
        const int J = static_cast<int>(Top & CellMask);
        unsigned Steps = 0; // bit i: the step in direction i from a predecessor
        if ((Top & Waiting) == 0) {
            if (W.Solved[J] == Call) {
                --Depth;
                continue;
            }
            const std::uint32_t Own = Depth - 1;
            for (int i = 1; i <= 8; ++i) {
                const int I = J - Offset(i); // the step from I into J goes in direction i
                if (Tight(I, J, i)) {
                    Steps |= 1u << i;
                    if (W.Solved[I] != Call)
                        Node[Depth++] = static_cast<std::uint64_t>(I);
                }
            }
            if (Depth - 1 != Own) {
                Node[Own] = static_cast<std::uint64_t>(J) | Steps << CellBits | Waiting;
                continue;
            }
        } else {
            Steps = static_cast<unsigned>(Top >> CellBits) & 0x1ff;
        }
        Entered.Cost = static_cast<double>(Straight[J] / 100);
        double G = std::numeric_limits<double>::infinity();
        for (int i = 1; i <= 8; ++i)
            if (Steps & (1u << i)) {
                const double Via = StepG(Entered, i, W.G[J - Offset(i)]);
                G = Via < G ? Via : G;
            }
        W.G[J] = G;
        W.Solved[J] = Call;
        --Depth;
    }
    return W.G[To];
}

} // namespace

std::optional<double> CheapestCost(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    return CheapestOf(
        [&Map](int X, int Y) -> std::uint32_t {
            const TCell& C = Map[X][Y];
            if (C.Terrain == trWall)
                return 0;
            return WholeStepCost(C.Cost);
        },
        Start, Finish);
}

std::optional<double> CheapestCost(const TTerrainCodes& Terrain, TGridPoint Start,
                                   TGridPoint Finish) {
    // Each code's cost as a whole number; 0 for a wall and for no terrain.
    static constexpr std::array<std::uint32_t, 256> Whole = [] {
        std::array<std::uint32_t, 256> Costs{};
        for (std::uint8_t T = trWall + 1; T <= LastTerrain; ++T)
            Costs[T] = static_cast<std::uint32_t>(TerrainCosts[T]);
        return Costs;
    }();
    return CheapestOf(
        [&Terrain](int X, int Y) {
            return Whole[Terrain[CellIndex({X, Y})]];
        },
        Start, Finish);
}

// SPDX-License-Identifier: MIT
// The open lists of the grid searches. The window's search (astar-grid) keeps the
// window's list exactly: entries at positions 1..Count in push order, the last
// entry moving into the hole an expansion leaves, the first position of lowest F
// expanded. The textbook searches share one heap and one tie-break: the lowest F
// first, and among equal F the entry pushed last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace GridDetail {

#if defined(__SSE2__)
// The least of N values from V, in both halves; and the mask of those of the N
// equal to Least, bit I for V[I]. Unrolled when compiled.
template <std::size_t N> inline __m128d LeastOf(const double* V) {
    if constexpr (N == 2)
        return _mm_loadu_pd(V);
    else
        return _mm_min_pd(LeastOf<N / 2>(V), LeastOf<N / 2>(V + N / 2));
}
template <std::size_t N> inline unsigned EqualMask(const double* V, __m128d Least) {
    if constexpr (N == 2)
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(V), Least)));
    else
        return EqualMask<N / 2>(V, Least) | EqualMask<N / 2>(V + N / 2, Least) << (N / 2);
}
#endif

// The first of the lowest of Width values from V (no NaN): that value and its
// index. The least value is found first and then the first entry equal to it,
// which takes either zero for the other, as a comparison does. The value does not
// wait for the index, so a level above can go on with it while the index is found.
struct TLowest {
    double Value;
    std::size_t Index;
};
template <std::size_t Width> inline TLowest FirstLowest(const double* V) {
#if defined(__SSE2__)
    static_assert(Width >= 2 && Width <= 32 && (Width & (Width - 1)) == 0,
                  "a power of two, one mask word");
    const __m128d Pair = LeastOf<Width>(V);
    const __m128d High = _mm_unpackhi_pd(Pair, Pair);
    const __m128d Least = _mm_unpacklo_pd(_mm_min_pd(Pair, High), _mm_min_pd(Pair, High));
    const unsigned Mask = EqualMask<Width>(V, Least);
    return {_mm_cvtsd_f64(Least), Mask == 0 ? 0 : static_cast<std::size_t>(__builtin_ctz(Mask))};
#else
    std::size_t Best = 0;
    for (std::size_t I = 1; I < Width; ++I)
        if (V[I] < V[Best])
            Best = I;
    return {V[Best], Best};
#endif
}

// The window's list without its scan: entries at positions 1..Count, and above
// them a tree of minima, each node the first position of lowest F among Width
// consecutive nodes (or positions) below it. An expansion rescans the nodes above
// the position it empties and above the last position, one short run a level,
// where the window's scan reads the whole list and a heap follows a path of
// unpredictable turns. Unused positions hold an infinite F.
class TPositionList {
public:
    // Costs the length the list had, not the room it keeps: the positions above it
    // are empty already, and so are the nodes above those.
    void Clear() {
        const auto Used = static_cast<std::size_t>(Count_) + 1;
        std::fill_n(Fs.begin(), std::min(Fs.size(), Used), Empty);
        for (TLevel& L : Levels)
            std::fill_n(L.Min.begin(), std::min(L.Min.size(), (Used >> L.Shift) + 1), Empty);
        Count_ = 0;
    }
    int Count() const { return Count_; }
    std::uint32_t CellAt(int Position) const { return Cells[static_cast<std::size_t>(Position)]; }
    double FAt(int Position) const { return Fs[static_cast<std::size_t>(Position)]; }
    int FindMin() const { return static_cast<int>(Levels.back().Pos[0]); }

    void Push(std::uint32_t Cell, double F) {
        const auto P = static_cast<std::size_t>(++Count_);
        if (P >= Fs.size())
            Grow();
        Cells[P] = Cell;
        Fs[P] = F;
        // A later position wins only by a lower F.
        for (TLevel& L : Levels) {
            const std::size_t J = P >> L.Shift;
            if (!(F < L.Min[J]))
                break;
            L.Min[J] = F;
            L.Pos[J] = static_cast<std::uint32_t>(P);
        }
    }

    // Position is FindMin()'s; the last entry moves into its hole.
    void RemoveMin() {
        const std::size_t Position = Levels.back().Pos[0];
        const auto Last = static_cast<std::size_t>(Count_--);
        Cells[Position] = Cells[Last];
        Fs[Position] = Fs[Last];
        Fs[Last] = Empty;
        // Above the last position, the nodes it was the minimum of; above the hole,
        // every node, which the removed entry was the minimum of.
        for (std::size_t K = 0; K < Levels.size() && Levels[K].Pos[Last >> Levels[K].Shift] == Last;
             ++K)
            Rescan(K, Last >> Levels[K].Shift);
        if (Position < Last)
            for (std::size_t K = 0; K < Levels.size(); ++K)
                Rescan(K, Position >> Levels[K].Shift);
    }

private:
    static constexpr std::size_t Bits = 4;
    static constexpr std::size_t Width = std::size_t{1} << Bits;
    static constexpr double Empty = std::numeric_limits<double>::infinity();

    // Node J of a level covers the positions whose Shift high bits are J.
    struct TLevel {
        std::size_t Shift; // log2 of the positions a node covers
        std::vector<double> Min;
        std::vector<std::uint32_t> Pos;
    };

    void Rescan(std::size_t K, std::size_t J) {
        TLevel& L = Levels[K];
        const std::size_t First = J * Width;
        if (K == 0) {
            const TLowest Low = FirstLowest<Width>(Fs.data() + First);
            L.Min[J] = Low.Value;
            L.Pos[J] = static_cast<std::uint32_t>(First + Low.Index);
        } else {
            const TLevel& Below = Levels[K - 1];
            const TLowest Low = FirstLowest<Width>(Below.Min.data() + First);
            L.Min[J] = Low.Value;
            L.Pos[J] = Below.Pos[First + Low.Index];
        }
    }

    // Room for four times as many positions, and the tree rebuilt over them, up to
    // a single node.
    void Grow() {
        const std::size_t Size = std::max<std::size_t>(Width * Width, 4 * Fs.size());
        Fs.resize(Size, Empty);
        Cells.resize(Size);
        Levels.clear();
        for (std::size_t Shift = Bits, Nodes = Size / Width;; Shift += Bits) {
            TLevel L{Shift, std::vector<double>((Nodes + Width - 1) / Width * Width, Empty),
                     std::vector<std::uint32_t>((Nodes + Width - 1) / Width * Width)};
            Levels.push_back(std::move(L));
            for (std::size_t J = 0; J < Levels.back().Pos.size(); ++J) {
                Levels.back().Pos[J] = static_cast<std::uint32_t>(J << Shift);
                if (J < Nodes)
                    Rescan(Levels.size() - 1, J);
            }
            if (Nodes == 1)
                break;
            Nodes = (Nodes + Width - 1) / Width;
        }
    }

    int Count_ = 0;
    std::vector<std::uint32_t> Cells; // by position, 1..Count
    std::vector<double> Fs;
    std::vector<TLevel> Levels; // the lowest first; the last has the single root
};

// The textbook searches' list: every push an entry of its own, a cell given a
// cheaper route pushed again; an entry whose cell is closed already is passed over.
// An entry is one 128-bit key: F mapped to an unsigned integer of the same order,
// then the pushes after it counted down, then the cell. The lower key leaves
// first, so the heap compares whole keys without a branch.
__extension__ typedef unsigned __int128 THeapKey;

struct THeapEntry {
    THeapKey Key;
    std::uint32_t Cell() const { return static_cast<std::uint32_t>(Key); }
    double F() const { return FOfOrdered(static_cast<std::uint64_t>(Key >> 64)); }

    static THeapEntry Make(double F, std::uint32_t Order, std::uint32_t Cell) {
        const std::uint64_t Low =
            (static_cast<std::uint64_t>(~Order) << 32) | static_cast<std::uint64_t>(Cell);
        return {(static_cast<THeapKey>(Ordered(F)) << 64) | Low};
    }
    // Doubles in the order of their values (no NaN): a sign bit set flips every
    // bit, a clear one sets the sign bit. Both zeros meet: +0 stands for both.
    static std::uint64_t Ordered(double F) {
        std::uint64_t Bits;
        std::memcpy(&Bits, &F, sizeof Bits);
        if (Bits == (std::uint64_t{1} << 63))
            Bits = 0;
        const std::uint64_t Mask =
            static_cast<std::uint64_t>(-static_cast<std::int64_t>(Bits >> 63)) |
            (std::uint64_t{1} << 63);
        return Bits ^ Mask;
    }
    static double FOfOrdered(std::uint64_t O) {
        const std::uint64_t Bits = O >> 63 ? O ^ (std::uint64_t{1} << 63) : ~O;
        double F;
        std::memcpy(&F, &Bits, sizeof F);
        return F;
    }
};
static_assert(sizeof(THeapEntry) == 16, "a heap entry is 16 bytes");

class TBestFirstHeap {
public:
    void Clear() {
        Heap.clear();
        Pushes = 0;
        Held = false;
    }
    bool Empty() const { return !Held && Heap.empty(); }
    std::size_t Size() const { return Heap.size() + (Held ? 1 : 0); }

    // An entry that would leave before every entry of the heap waits beside it
    // (an expansion's step that keeps F, taken next), and skips the heap's work.
    void Push(std::uint32_t Cell, double F) {
        THeapEntry E = THeapEntry::Make(F, Pushes++, Cell);
        if (!Held) {
            if (Heap.empty() || E.Key < Heap.front().Key) {
                Hold = E;
                Held = true;
                return;
            }
        } else if (E.Key < Hold.Key) {
            std::swap(E, Hold);
        }
        PushHeap(E);
    }

    THeapEntry Pop() {
        if (Held) {
            Held = false;
            return Hold;
        }
        return PopHeap();
    }

private:
    void PushHeap(const THeapEntry E) {
        std::size_t I = Heap.size();
        Heap.push_back(E);
        while (I > 0) {
            const std::size_t Up = (I - 1) / Arity;
            if (!(E.Key < Heap[Up].Key))
                break;
            Heap[I] = Heap[Up];
            I = Up;
        }
        Heap[I] = E;
    }

    THeapEntry PopHeap() {
        const THeapEntry Top = Heap.front();
        const THeapEntry Last = Heap.back();
        Heap.pop_back();
        const std::size_t N = Heap.size();
        if (N == 0)
            return Top;
        THeapEntry* const H = Heap.data();
        std::size_t I = 0;
        for (;;) {
            const std::size_t First = Arity * I + 1;
            std::size_t Best;
            if (First + Arity <= N) {
                // A full node: the least of four picked without a branch.
                const std::size_t A = H[First + 1].Key < H[First].Key ? First + 1 : First;
                const std::size_t B = H[First + 3].Key < H[First + 2].Key ? First + 3 : First + 2;
                Best = H[B].Key < H[A].Key ? B : A;
            } else {
                if (First >= N)
                    break;
                Best = First;
                for (std::size_t C = First + 1; C < N; ++C)
                    if (H[C].Key < H[Best].Key)
                        Best = C;
            }
            if (!(H[Best].Key < Last.Key))
                break;
            H[I] = H[Best];
            I = Best;
        }
        H[I] = Last;
        return Top;
    }

    // Four children a node: the 16-byte entries of a node's children share one
    // 64-byte line, and the heap is half as deep as a binary one.
    static constexpr std::size_t Arity = 4;
    std::vector<THeapEntry> Heap;
    std::uint32_t Pushes = 0;
    bool Held = false;
    THeapEntry Hold{};
};

} // namespace GridDetail

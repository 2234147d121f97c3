// SPDX-License-Identifier: MIT
// The open lists of the grid searches. The window's search (astar-grid) keeps the
// window's list exactly: entries at positions 1..Count in push order, the last
// entry moving into the hole an expansion leaves, the first position of lowest F
// expanded. The textbook searches share one list and one tie-break: the lowest F
// first, and among equal F the entry pushed last.
#pragma once

#include <algorithm>
#include <cmath>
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
// The comparisons' results for N values (N up to 16), all ones or all zeros a
// value, narrowed by saturating packs to 16 / N bytes a value, in order: sixteen
// of them give one mask in one step instead of eight.
template <std::size_t N> inline __m128i EqualBytes(const double* V, __m128d Least) {
    if constexpr (N == 4) {
        return _mm_packs_epi32(_mm_castpd_si128(_mm_cmpeq_pd(_mm_loadu_pd(V), Least)),
                               _mm_castpd_si128(_mm_cmpeq_pd(_mm_loadu_pd(V + 2), Least)));
    } else {
        return _mm_packs_epi16(EqualBytes<N / 2>(V, Least), EqualBytes<N / 2>(V + N / 2, Least));
    }
}
template <std::size_t N> inline unsigned EqualMask(const double* V, __m128d Least) {
    if constexpr (N == 2) {
        return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(V), Least)));
    } else if constexpr (N == 16) {
        return static_cast<unsigned>(_mm_movemask_epi8(EqualBytes<16>(V, Least)));
    } else {
        return EqualMask<N / 2>(V, Least) | EqualMask<N / 2>(V + N / 2, Least) << (N / 2);
    }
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
    // The key's halves as two words. Entries move as keys in registers and are
    // stored word by word: a 16-byte value read back from two words just written
    // cannot be forwarded from the stores, and waits for them.
    std::uint64_t Low;
    std::uint64_t High;
    THeapKey Key() const { return (static_cast<THeapKey>(High) << 64) | Low; }
    void Set(THeapKey K) {
        Low = static_cast<std::uint64_t>(K);
        High = static_cast<std::uint64_t>(K >> 64);
    }
    std::uint32_t Cell() const { return static_cast<std::uint32_t>(Low); }
    double F() const { return FOfOrdered(High); }

    static THeapEntry Of(THeapKey K) {
        return {static_cast<std::uint64_t>(K), static_cast<std::uint64_t>(K >> 64)};
    }
    static THeapKey Make(double F, std::uint32_t Order, std::uint32_t Cell) {
        return (static_cast<THeapKey>(Ordered(F)) << 64) |
               (static_cast<std::uint64_t>(~Order) << 32) | static_cast<std::uint64_t>(Cell);
    }
    static double FOfKey(THeapKey K) { return FOfOrdered(static_cast<std::uint64_t>(K >> 64)); }
    static void Append(std::vector<THeapEntry>& To, THeapKey K) {
        To.emplace_back();
        To.back().Set(K);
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

// The heap work of the entries of one bucket (see TBestFirstHeap): a heap of four
// children a node, whose 16-byte entries of a node's children share one 64-byte
// line, the least of them picked without a branch. The places past the last entry
// hold a key above every entry's, so that a node of fewer than four children is
// compared as a whole one: a short heap's sift-down takes no turn by its length.
class TQuadHeap {
public:
    bool Empty() const { return Count == 0; }
    std::size_t Size() const { return Count; }
    const THeapEntry& Top() const { return Heap.front(); }
    void Clear() {
        std::fill_n(Heap.begin(), Count, Above);
        Count = 0;
    }

    void Push(const THeapKey K) {
        if (Count + 1 + Arity > Heap.size())
            Heap.resize(std::max<std::size_t>(4 * Arity, 2 * Heap.size()), Above);
        std::size_t I = Count++;
        while (I > 0) {
            const std::size_t Up = (I - 1) / Arity;
            if (!(K < Heap[Up].Key()))
                break;
            Heap[I] = Heap[Up];
            I = Up;
        }
        Heap[I].Set(K);
    }

    THeapKey Pop() {
        const THeapKey Top = Heap.front().Key();
        const THeapKey Last = Heap[--Count].Key();
        Heap[Count] = Above;
        if (Count != 0)
            Sink(0, Last);
        return Top;
    }

private:
    // K into the hole at I, moving the lesser children up past it.
    void Sink(std::size_t I, const THeapKey K) {
        THeapEntry* const H = Heap.data();
        for (;;) {
            const std::size_t First = Arity * I + 1;
            if (First >= Count)
                break;
            const std::size_t A = H[First + 1].Key() < H[First].Key() ? First + 1 : First;
            const std::size_t B = H[First + 3].Key() < H[First + 2].Key() ? First + 3 : First + 2;
            const std::size_t Best = H[B].Key() < H[A].Key() ? B : A;
            if (!(H[Best].Key() < K))
                break;
            H[I] = H[Best];
            I = Best;
        }
        H[I].Set(K);
    }

    static constexpr std::size_t Arity = 4;
    // Above every entry's key: F's bits in order are never all ones (no NaN).
    static constexpr THeapEntry Above{~std::uint64_t{0}, ~std::uint64_t{0}};
    std::vector<THeapEntry> Heap; // Count entries, then at least Arity places above
    std::size_t Count = 0;
};

// The textbook searches' list, in the order of the keys above, kept in buckets of
// F: an entry's bucket is F times a power of two, rounded toward zero, and since
// that is monotone in F, a lower bucket holds only lower F. Only the current
// bucket, with every entry pushed at or below it, is kept in order; the later
// buckets, up to Slots of them ahead, are unsorted arrays in a ring with a bit for
// each one in use, and an entry further ahead waits in a heap of its own until the
// current bucket comes near it. A push beyond the current bucket costs a store.
//
// The current bucket's entries are a run in order, leaving from its end (Run); an
// entry pushed to the current bucket that does not fit the run's end waits in a
// small heap (Rest), and the lower of the two leaves first. Entries of one F leave
// in the reverse order of their pushes, the order they are stored in, so a bucket
// of one F needs no sort, and one of a few F only a count of each.
class TBestFirstHeap {
public:
    // Width: about the span of F a bucket holds; a small fraction of the cheapest
    // step keeps the buckets short. Any positive width keeps the order.
    void Clear(double Width = 1.0) {
        Run.clear();
        Rest.Clear();
        Beyond.Clear();
        if (Ring.empty()) {
            Ring.resize(Slots);
            Used.assign(Slots / 64, 0);
        }
        for (std::size_t W = 0; W < Used.size(); ++W)
            for (std::uint64_t Bits = Used[W]; Bits != 0; Bits &= Bits - 1)
                Ring[W * 64 + static_cast<std::size_t>(__builtin_ctzll(Bits))].clear();
        std::fill(Used.begin(), Used.end(), 0);
        Count = 0;
        Far = 0;
        Pushes = 0;
        // The power of two is put together from the bits: std::ilogb alone would
        // make the runner load libm at every start.
        std::uint64_t Bits = 0;
        std::memcpy(&Bits, &Width, sizeof Bits);
        const int Exponent =
            Width > 0 && Width < 1e300 ? 1023 - static_cast<int>((Bits >> 52) & 0x7FF) : 0;
        const auto Power = static_cast<std::uint64_t>(std::max(-64, std::min(64, Exponent)) + 1023)
                           << 52;
        std::memcpy(&Scale, &Power, sizeof Scale);
    }
    bool Empty() const { return Count == 0; }
    std::size_t Size() const { return Count; }

    void Push(std::uint32_t Cell, double F) {
        const THeapKey E = THeapEntry::Make(F, Pushes++, Cell);
        const std::int64_t B = BucketOf(F);
        if (Count++ == 0)
            Current = B;
        // A short list is all in the current bucket: with nothing in the later ones,
        // the current bucket moves up to take the entry. The list's length decides
        // first, not the entry's F, so that the branch follows the list's phases
        // instead of each entry's place in it.
        if (Far == 0 && Beyond.Empty() && Run.size() + Rest.Size() < ShortList) {
            Current = std::max(Current, B);
        } else if (B > Current) {
            if (static_cast<std::uint64_t>(B - Current) < Slots)
                ToRing(E, B);
            else
                Beyond.Push(E);
            return;
        }
        if (Run.empty() || E < Run.back().Key())
            THeapEntry::Append(Run, E);
        else
            Rest.Push(E);
    }

    // The list is not empty.
    THeapEntry Pop() {
        --Count;
        if (Run.empty() && Rest.Empty())
            Advance();
        return TakeFirst();
    }

    // The first entry, as Pop takes them, whose cell is not closed: the entries
    // before it are passed over, and false is returned when none is left.
    // IsClosed(Cell) is asked of an entry when it is taken, and of every entry of
    // a bucket as the bucket becomes the current one: a cell listed again with a
    // lower F has mostly been expanded by then, and its old entries leave the list
    // before they are ordered. Coming(Cell) is told of each entry kept as its
    // bucket is taken.
    template <class Closed, class Ahead>
    bool PopOpen(THeapEntry& Out, const Closed& IsClosed, const Ahead& Coming) {
        for (;;) {
            if (Count == 0)
                return false;
            if (Run.empty() && Rest.Empty()) {
                TakeBucket();
                std::size_t Kept = 0;
                for (const THeapEntry& E : Run) {
                    Run[Kept] = E;
                    const bool Open = !IsClosed(E.Cell());
                    if (Open)
                        Coming(E.Cell());
                    Kept += Open;
                }
                Count -= Run.size() - Kept;
                Run.resize(Kept);
                OrderRun();
                continue;
            }
            --Count;
            Out = TakeFirst();
            if (!IsClosed(Out.Cell()))
                return true;
        }
    }

private:
    static constexpr std::uint64_t Slots = 4096;
    static constexpr std::size_t ShortList = 64;
    static constexpr std::size_t MaxF = 32;     // the most F a bucket is placed by
    static constexpr std::size_t ShortRun = 16; // a bucket sorted rather than placed

    std::int64_t BucketOf(double F) const {
        constexpr double Limit = 1LL << 61;
        return static_cast<std::int64_t>(std::max(-Limit, std::min(Limit, F * Scale)));
    }
    void ToRing(const THeapKey E, std::int64_t B) {
        const std::size_t Slot = static_cast<std::uint64_t>(B) & (Slots - 1);
        std::uint64_t& Word = Used[Slot / 64];
        const std::uint64_t Bit = std::uint64_t{1} << (Slot % 64);
        if ((Word & Bit) == 0) {
            // A bucket begins in the array a bucket left last, whose memory is
            // still in the caches.
            Word |= Bit;
            if (!Spares.empty()) {
                Ring[Slot] = std::move(Spares.back());
                Spares.pop_back();
            }
        }
        THeapEntry::Append(Ring[Slot], E);
        ++Far;
    }

    void Advance() {
        TakeBucket();
        OrderRun();
    }
    // The lower of the run's end and the heap's top; one of them holds an entry.
    THeapEntry TakeFirst() {
        if (Rest.Empty() || (!Run.empty() && Run.back().Key() < Rest.Top().Key())) {
            const THeapKey E = Run.back().Key();
            Run.pop_back();
            return THeapEntry::Of(E);
        }
        return THeapEntry::Of(Rest.Pop());
    }
    // The lowest bucket in use becomes the current one, its entries the run: the
    // next in the ring, or with none the first waiting beyond it. An entry waits
    // beyond the ring only while it lies Slots or more ahead of the current
    // bucket, so every entry that comes within the ring's reach now is taken into
    // it.
    void TakeBucket() {
        std::int64_t Next = 0;
        bool InRing = false;
        const std::size_t From = (static_cast<std::uint64_t>(Current) + 1) & (Slots - 1);
        std::size_t W = From / 64;
        std::uint64_t Bits = Used[W] & (~std::uint64_t{0} << (From % 64));
        for (std::size_t Seen = 0; Seen <= Used.size(); ++Seen) {
            if (Bits != 0) {
                const std::size_t Slot = W * 64 + static_cast<std::size_t>(__builtin_ctzll(Bits));
                Next = Current + static_cast<std::int64_t>(
                                     (Slot - static_cast<std::uint64_t>(Current)) & (Slots - 1));
                InRing = true;
                break;
            }
            W = (W + 1) % Used.size();
            Bits = Used[W];
        }
        if (!InRing)
            Next = BucketOf(Beyond.Top().F());
        while (!Beyond.Empty()) {
            const std::int64_t B = BucketOf(Beyond.Top().F());
            if (static_cast<std::uint64_t>(B - Next) >= Slots)
                break;
            ToRing(Beyond.Pop(), B);
        }
        Current = Next;
        const std::size_t Slot = static_cast<std::uint64_t>(Current) & (Slots - 1);
        Used[Slot / 64] &= ~(std::uint64_t{1} << (Slot % 64));
        Spares.push_back(std::move(Run));
        Run = std::move(Ring[Slot]);
        Ring[Slot] = std::vector<THeapEntry>();
        Far -= Run.size();
    }
    // The run in order: as it is when it holds one F (in the order of the pushes),
    // else placed by its F, or sorted when it is short or placing leaves it out
    // of order; a sort of a short bucket costs less than the heap's work.
    void OrderRun() {
        if (InOrder(Run))
            return;
        if (Run.size() <= ShortRun || !PlaceByF() || !InOrder(Run))
            std::sort(Run.begin(), Run.end(),
                      [](const THeapEntry& A, const THeapEntry& B) { return B.Key() < A.Key(); });
    }

    // The run's entries placed by F, the highest first, those of one F kept in the
    // order they lie in: a bucket holds entries of a few F, each pushed in order
    // (the later push nearer the end), so a count of each F and one pass place
    // them where a sort would. False, with the run untouched, for a bucket of more
    // F than MaxF; entries that came from beyond the ring lie in key order instead
    // of push order, which the caller's test of the result finds.
    bool PlaceByF() {
        const std::size_t N = Run.size();
        std::uint64_t Fs[MaxF];
        std::uint32_t At[MaxF];
        std::size_t Kinds = 0, Seen = 0;
        Ranks.resize(N);
        for (std::size_t I = 0; I < N; ++I) {
            const std::uint64_t F = Run[I].High;
            if (Kinds == 0 || Fs[Seen] != F) {
                Seen = 0;
                while (Seen < Kinds && Fs[Seen] != F)
                    ++Seen;
                if (Seen == Kinds) {
                    if (Kinds == MaxF)
                        return false;
                    Fs[Kinds] = F;
                    At[Kinds++] = 0;
                }
            }
            ++At[Seen];
            Ranks[I] = static_cast<std::uint8_t>(Seen);
        }
        // The kinds by F, the highest first; each one's first place from the counts.
        std::uint8_t ByF[MaxF];
        for (std::size_t K = 0; K < Kinds; ++K) {
            std::size_t J = K;
            for (; J > 0 && Fs[ByF[J - 1]] < Fs[K]; --J)
                ByF[J] = ByF[J - 1];
            ByF[J] = static_cast<std::uint8_t>(K);
        }
        std::uint32_t Place = 0;
        for (std::size_t K = 0; K < Kinds; ++K) {
            const std::uint32_t Count = At[ByF[K]];
            At[ByF[K]] = Place;
            Place += Count;
        }
        Placed.resize(N);
        for (std::size_t I = 0; I < N; ++I)
            Placed[At[Ranks[I]]++] = Run[I];
        std::swap(Run, Placed);
        return true;
    }
    static bool InOrder(const std::vector<THeapEntry>& R) {
        for (std::size_t K = 1; K < R.size(); ++K)
            if (!(R[K].Key() < R[K - 1].Key()))
                return false;
        return true;
    }

    std::vector<THeapEntry> Run; // the current bucket's entries in order, the first last
    TQuadHeap Rest;              // the current bucket's others
    std::vector<std::vector<THeapEntry>> Ring;   // bucket B at B mod Slots
    std::vector<std::uint64_t> Used;             // a bit for each slot in use
    std::vector<std::vector<THeapEntry>> Spares; // emptied arrays, the latest last
    std::vector<THeapEntry> Placed;              // PlaceByF's work: the run placed
    std::vector<std::uint8_t> Ranks;             // and each entry's F among the bucket's
    TQuadHeap Beyond;                            // Slots or more ahead of the current bucket
    std::int64_t Current = 0;
    double Scale = 1.0;
    std::size_t Count = 0;
    std::size_t Far = 0; // entries in the ring
    std::uint32_t Pushes = 0;
};

} // namespace GridDetail

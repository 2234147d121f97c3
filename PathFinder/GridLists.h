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
#include <utility>
#include <vector>

namespace GridDetail {

// The window's list without its scan: the positions and their F by position, and a
// binary heap of positions ordered by F, then position. A move into a hole lowers
// the moved entry's position, so it only ever rises in the heap; an expansion costs
// a logarithm of the list's length, where the scan costs the whole list.
class TPositionList {
public:
    void Clear() {
        Count_ = 0;
        Heap.clear();
    }
    int Count() const { return Count_; }
    std::uint32_t CellAt(int Position) const { return Cells[static_cast<std::size_t>(Position)]; }
    double FAt(int Position) const { return Fs[static_cast<std::size_t>(Position)]; }
    int FindMin() const { return static_cast<int>(Heap.front()); }

    void Push(std::uint32_t Cell, double F) {
        const auto P = static_cast<std::uint32_t>(++Count_);
        if (P >= Cells.size()) {
            const std::size_t Size = 2 * static_cast<std::size_t>(P) + 64;
            Cells.resize(Size);
            Fs.resize(Size);
            Slots.resize(Size);
        }
        Cells[P] = Cell;
        Fs[P] = F;
        Heap.push_back(P);
        Slots[P] = static_cast<std::uint32_t>(Heap.size() - 1);
        Rise(Heap.size() - 1);
    }

    // Position is FindMin()'s.
    void RemoveMin() {
        const std::uint32_t Position = Heap.front();
        const std::uint32_t Tail = Heap.back();
        Heap.pop_back();
        if (!Heap.empty()) {
            Heap.front() = Tail;
            Slots[Tail] = 0;
            Sink(0);
        }
        const auto Last = static_cast<std::uint32_t>(Count_--);
        if (Position < Last) {
            Cells[Position] = Cells[Last];
            Fs[Position] = Fs[Last];
            const std::uint32_t Slot = Slots[Last];
            Heap[Slot] = Position;
            Slots[Position] = Slot;
            Rise(Slot);
        }
    }

private:
    bool Before(std::uint32_t A, std::uint32_t B) const {
        return Fs[A] < Fs[B] || (Fs[A] == Fs[B] && A < B);
    }
    void Rise(std::size_t I) {
        const std::uint32_t P = Heap[I];
        while (I > 0) {
            const std::size_t Up = (I - 1) / 2;
            if (!Before(P, Heap[Up]))
                break;
            Heap[I] = Heap[Up];
            Slots[Heap[I]] = static_cast<std::uint32_t>(I);
            I = Up;
        }
        Heap[I] = P;
        Slots[P] = static_cast<std::uint32_t>(I);
    }
    void Sink(std::size_t I) {
        const std::uint32_t P = Heap[I];
        const std::size_t N = Heap.size();
        for (;;) {
            std::size_t Child = 2 * I + 1;
            if (Child >= N)
                break;
            if (Child + 1 < N && Before(Heap[Child + 1], Heap[Child]))
                ++Child;
            if (!Before(Heap[Child], P))
                break;
            Heap[I] = Heap[Child];
            Slots[Heap[I]] = static_cast<std::uint32_t>(I);
            I = Child;
        }
        Heap[I] = P;
        Slots[P] = static_cast<std::uint32_t>(I);
    }

    int Count_ = 0;
    std::vector<std::uint32_t> Cells; // by position, 1..Count
    std::vector<double> Fs;
    std::vector<std::uint32_t> Slots; // by position: its place in Heap
    std::vector<std::uint32_t> Heap;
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

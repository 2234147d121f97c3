// SPDX-License-Identifier: MIT
// The two open lists the search can run with. Both keep the same positions:
// entries sit at 1..Count in the order they were pushed, the last entry fills the
// hole an expansion leaves, and the first of equal F at the lowest position wins.
#pragma once

#include "Search.h"

#include <array>
#include <cstdint>

#include <emmintrin.h>

// The first of Items[1..Count] whose cell in Cells has the lowest F.
int FindMinOpen(const TCell* Cells, const std::uint32_t* Items, int Count);

// The list as the algorithm reads it: FindMin scans every entry and reads its F
// through the map. It is the reference the fast list is checked against. Entries
// are the cells' places in the map (MapIndex).
class TPlainOpenList {
public:
    // Room for up to OpenListCapacity entries; a push to a full list is dropped.
    explicit TPlainOpenList(const TMap& Map, int Capacity = OpenListCapacity)
        : Cells(Map[0].data()),
          Capacity(Capacity < OpenListCapacity ? Capacity : OpenListCapacity) {}

    void Clear() { Count_ = 0; }
    int Count() const { return Count_; }
    std::uint32_t CellAt(int Position) const { return Items[Position]; }
    double FAt(int Position) const { return Cells[Items[Position]].F; }
    int FindMin() const {
        Chosen = FindMinOpen(Cells, Items.data(), Count_);
        return Chosen;
    }
    bool Push(std::uint32_t Cell, double) {
        if (Count_ == Capacity)
            return false;
        Items[++Count_] = Cell;
        return true;
    }
    void RemoveAt(int Position) {
        Items[Position] = Items[Count_];
        --Count_;
    }
    void RemoveMin() { RemoveAt(Chosen); }

private:
    const TCell* Cells;
    int Capacity;
    int Count_ = 0;
    mutable int Chosen = 0;
    std::array<std::uint32_t, OpenListCapacity + 1> Items{}; // position 0 unused
};

// The same positions, found without scanning the whole list: each entry keeps its F
// beside it in one contiguous array (F never changes once a cell is open), and the
// positions are cut into blocks of BlockSize that each remember their lowest F and
// its first position. The minimum is the first block minimum of lowest F; only the
// blocks an expansion changes are scanned again.
class TFastOpenList {
public:
    void Clear() { Count_ = 0; }
    int Count() const { return Count_; }
    std::uint32_t CellAt(int Position) const { return Points[Position]; }
    double FAt(int Position) const { return Fs[Position]; }

    int FindMin() const {
        int Best = 0;
        double BestF = BlockF[0];
        const int LastBlock = BlockOf(Count_);
        for (int B = 1; B <= LastBlock; ++B)
            if (BlockF[B] < BestF) {
                BestF = BlockF[B];
                Best = B;
            }
        Chosen = BlockMin[Best];
        return Chosen;
    }

    // Never full: a cell is listed at most once, and there is a slot for every cell.
    bool Push(std::uint32_t Cell, double F) {
        const int Position = ++Count_;
        const int Block = BlockOf(Position);
        const bool Opens = FirstOf(Block) == Position;
        Points[Position] = static_cast<std::uint16_t>(Cell);
        Fs[Position] = F;
        // A later position wins only with a strictly lower F. Written as selects:
        // whether it wins is as good as random, a branch would mispredict.
        const bool Wins = Opens || F < BlockF[Block];
        BlockF[Block] = Wins ? F : BlockF[Block];
        BlockMin[Block] = Wins ? Position : BlockMin[Block];
        return true;
    }

    void RemoveAt(int Position) {
        const int Last = Count_--;
        const int Block = BlockOf(Position);
        if (Position < Last) {
            Points[Position] = Points[Last];
            Fs[Position] = Fs[Last];
            Rescan(Block);
        }
        // The block that lost its last entry needs a new minimum if that entry was
        // its minimum and the block still holds entries; a scan of the same block
        // above has seen to it already.
        const int LastBlock = BlockOf(Last);
        if ((LastBlock != Block || Position == Last) && BlockMin[LastBlock] == Last &&
            FirstOf(LastBlock) <= Count_)
            Rescan(LastBlock);
    }
    void RemoveMin() { RemoveAt(Chosen); }

private:
    // The best size on the benchmark maps, whose lists stay far below the capacity
    // (bench/README.md): few entries a block to scan and few block minima.
    static constexpr int BlockSize = 16;
    static constexpr int Blocks = (OpenListCapacity + BlockSize - 1) / BlockSize;
    static int BlockOf(int Position) {
        return static_cast<int>(static_cast<unsigned>(Position - 1) / BlockSize);
    }
    static int FirstOf(int Block) { return Block * BlockSize + 1; }

    // The first position of lowest F in the block, as the plain scan would find it.
    // A full block by a tree of minima, then the first slot holding the lowest from
    // a mask: a running minimum is a chain of 16 dependent steps on the way to the
    // next expansion, the tree four. The last block, part full, by a running minimum
    // over its entries: in a maze the list holds a few entries, and the whole tree
    // over a block kept at infinity past them made the maze slower.
    // Tried and slower (bench/README.md): a running minimum over the block minima
    // by groups of four in FindMin, or two running minima; groups of 16 blocks with
    // their own minimum, so that FindMin scans one group (a second rescan on every
    // expansion).
    void Rescan(int Block) {
        const int First = FirstOf(Block);
        const int Last = First + BlockSize - 1;
        if (Last > Count_) {
            RescanPart(First, Count_, Block);
            return;
        }
        const double* const Slots = &Fs[First];
        __m128d V[BlockSize / 2];
        // Two 8-byte loads a pair: the slot an expansion has just written is forwarded
        // from its 8-byte store, which a 16-byte load spanning it would wait out.
        for (int I = 0; I < BlockSize / 2; ++I)
            V[I] = _mm_loadh_pd(_mm_load_sd(Slots + 2 * I), Slots + 2 * I + 1);
        __m128d M[BlockSize / 2];
        for (int I = 0; I < BlockSize / 2; ++I)
            M[I] = V[I];
        for (int Width = BlockSize / 4; Width >= 1; Width /= 2)
            for (int I = 0; I < Width; ++I)
                M[I] = _mm_min_pd(M[2 * I], M[2 * I + 1]);
        const __m128d Lowest = _mm_min_pd(M[0], _mm_unpackhi_pd(M[0], M[0]));
        const __m128d All = _mm_unpacklo_pd(Lowest, Lowest);
        unsigned Mask = 0;
        for (int I = 0; I < BlockSize / 2; ++I)
            Mask |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(V[I], All))) << (2 * I);
        BlockF[Block] = _mm_cvtsd_f64(Lowest);
        BlockMin[Block] = First + __builtin_ctz(Mask);
    }

    void RescanPart(int First, int Last, int Block) { // Last: the list's last entry
        int Best = First;
        double BestF = Fs[First];
        for (int P = First + 1; P <= Last; ++P)
            if (Fs[P] < BestF) {
                BestF = Fs[P];
                Best = P;
            }
        BlockF[Block] = BestF;
        BlockMin[Block] = Best;
    }

    // A cell's place in the map fits two bytes, which keeps the list small and
    // leaves nothing to clear when a search begins.
    static_assert((MapBound + 1) * (MapBound + 1) <= 65536, "a map index fits 16 bits");

    int Count_ = 0;
    mutable int Chosen = 0;
    std::array<std::uint16_t, OpenListCapacity + 1> Points; // position 0 unused
    std::array<double, OpenListCapacity + 1> Fs;
    std::array<double, Blocks> BlockF; // lowest F of each block in use
    std::array<int, Blocks> BlockMin;  // its first position
};

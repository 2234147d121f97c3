// The two open lists the search can run with. Both keep the same positions:
// entries sit at 1..Count in the order they were pushed, the last entry fills the
// hole an expansion leaves, and the first of equal F at the lowest position wins.
#pragma once

#include "PathFinder.h"

#include <array>
#include <cstdint>

// The list as the algorithm reads it: FindMinOpen scans every entry and reads its F
// through the map. It is the reference the fast list is checked against.
struct TOpenList {
    int Capacity = OpenListCapacity; // up to OpenListCapacity; a push to a full list is dropped
    int Count = 0;
    std::array<TGridPoint, OpenListCapacity + 1> Items{}; // position 0 unused
};

int FindMinOpen(const TOpenList& List, const TMap& Map);
void PushOpen(TOpenList& List, TGridPoint P);

// The same positions, found without a scan: each entry keeps its F beside it (F
// never changes once a cell is open) and a tree over the positions holds, at every
// node, the position of the lowest F below it, the lower position on a tie.
class TFastOpenList {
public:
    TFastOpenList() { Tree.fill(0); }
    int Count() const { return Count_; }
    TGridPoint At(int Position) const { return Points[Position]; }
    int FindMin() const { return Tree[1]; }
    void Push(TGridPoint P, double F);
    void RemoveAt(int Position);

private:
    static constexpr int Leaves = 4096;
    static_assert(Leaves >= OpenListCapacity, "the tree must cover every position");

    std::uint16_t Better(std::uint16_t A, std::uint16_t B) const {
        if (A == 0)
            return B;
        if (B == 0)
            return A;
        return Fs[A] > Fs[B] ? B : A; // A is always the lower position
    }
    void Refresh(int Position);

    int Count_ = 0;
    std::array<TGridPoint, OpenListCapacity + 1> Points;
    std::array<double, OpenListCapacity + 1> Fs;
    std::array<std::uint16_t, 2 * Leaves> Tree; // node 1 is the root; 0 means empty
};

// The search with the plain list, as the algorithm reads it. Capacity below
// OpenListCapacity shows what a smaller list drops.
bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map,
                    int Capacity = OpenListCapacity);

// SPDX-License-Identifier: MIT
// The one search loop, over any open list and any observer. FindPath runs it with
// the fast list, FindPathLinear with the plain list as the algorithm reads it; the
// equivalence test holds the two to the same map, so the list is all that differs.
//
// A list provides Count(), At(Position), FindMin(Map) (the first position of lowest
// F), Push(P, F) (false when the list is full and the push is dropped) and
// RemoveAt(Position) (the last entry moves into the hole).
//
// The caller has run ResetForSearch: every field cell is mkNone, so the finish is
// the one cell the loop marks mkFinish.
#pragma once

#include "Search.h"
#include "SearchObserver.h"
#include "SearchValues.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SearchDetail {

// 1 for a cell the search has not reached and may enter: not a wall, mark mkNone.
// Terrain and Mark are adjacent bytes, read as one word: the word lies in
// mkNone * 256 + 1 .. mkNone * 256 + 255 exactly then, one comparison.
static_assert(offsetof(TCell, Mark) == offsetof(TCell, Terrain) + 1 && trWall == 0,
              "IsFresh reads Terrain and Mark as one word");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "IsFresh reads the word little-endian");
inline unsigned IsFresh(const TCell& N) {
    std::uint16_t Word;
    std::memcpy(&Word, &N.Terrain, sizeof Word);
    return static_cast<std::uint16_t>(Word - (mkNone * 256 + 1)) < 255;
}

// How far each neighbour lies from a cell in the map's memory, in cells: the map is
// one block of columns of MapBound + 1 cells each.
static_assert(sizeof(TMapColumn) == (MapBound + 1) * sizeof(TCell) &&
                  sizeof(TMap) == (MapBound + 1) * sizeof(TMapColumn),
              "the map is one block of cells");
constexpr int Column = MapBound + 1;
constexpr std::ptrdiff_t Step[9] = {0, -1,         Column - 1, Column,     Column + 1,
                                    1, 1 - Column, -Column,    -Column - 1};

// The direction 1..8 of the step (DX, DY), indexed [DX + 1][DY + 1].
constexpr int DirectionTo[3][3] = {{8, 7, 6}, {1, 0, 5}, {2, 3, 4}};

} // namespace SearchDetail

template <class List, class Observer>
TSearchOutcome RunSearch(TGridPoint Start, TGridPoint Finish, TMap& Map, List& Open,
                         Observer& Watch) {
    using namespace SearchDetail;
    TSearchOutcome Out;
    const int StartX = Start.X - Finish.X;
    const int StartY = Start.Y - Finish.Y;

    TCell& S = CellAt(Map, Start);
    S.Mark = mkOpen;
    CellAt(Map, Finish).Mark = mkFinish;
    S.G = 0.0;
    S.H = Estimate(StartX, StartY, StartX, StartY);
    S.F = OpenF(S.H, S.G);
    Open.Push(Start, S.F);
    Out.Opened = 1;
    if constexpr (Observer::Active)
        Watch.Opened(Start, 0, S.G, S.F, 1);

    while (Open.Count() > 0) {
        const int Best = Open.FindMin(Map);
        const TGridPoint Cur = Open.At(Best);
        TCell& C = CellAt(Map, Cur);
        C.Mark = mkClosed;
        if constexpr (Observer::Active) {
            const int Last = Open.Count();
            Watch.Expanded(Cur, C.F, Best, Best < Last ? Open.At(Last) : NoPoint,
                           Best < Last ? Last : 0);
        }
        Open.RemoveAt(Best);
        ++Out.Expanded;

        // The eight neighbours at fixed distances from the cell in the map's memory,
        // column after column: no index computation for each.
        TCell* const Here = &C;
        TCell* const Neighbours[9] = {nullptr,        Here + Step[1], Here + Step[2],
                                      Here + Step[3], Here + Step[4], Here + Step[5],
                                      Here + Step[6], Here + Step[7], Here + Step[8]};
        // The finish is the one cell marked mkFinish, so it can only be among the
        // neighbours when it lies next to the cell: rarely, and so well predicted.
        // Directions after it are never looked at.
        int Last = 8;
        bool Reached = false;
        const int ToFinishX = Finish.X - Cur.X;
        const int ToFinishY = Finish.Y - Cur.Y;
        if (static_cast<unsigned>(ToFinishX + 1) <= 2 &&
            static_cast<unsigned>(ToFinishY + 1) <= 2 && (ToFinishX | ToFinishY) != 0) {
            const int i = DirectionTo[ToFinishX + 1][ToFinishY + 1];
            const TCell& N = *Neighbours[i];
            if (N.Terrain != trWall && N.Mark == mkFinish) {
                Last = i - 1;
                Reached = true;
            }
        }
        // One test per neighbour, on its terrain and mark at once: a wall is never
        // entered, and a cell open or closed already keeps its first route. Unrolled,
        // every direction's distance, step and factor are constants, which paid on
        // every benchmark map (bench/README.md).
#pragma GCC unroll 8
        for (int i = 1; i <= 8; ++i) {
            TCell& N = *Neighbours[i];
            if (!IsFresh(N) || i > Last)
                continue;
            const TGridPoint NP{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
            N.G = StepG(N, i, C.G);
            N.F = OpenF(Estimate(NP.X - Finish.X, NP.Y - Finish.Y, StartX, StartY), N.G);
            N.Parent = Cur;
            N.Mark = mkOpen;
            ++Out.Opened;
            const bool Listed = Open.Push(NP, N.F);
            if constexpr (Observer::Active) {
                if (Listed)
                    Watch.Opened(NP, i, N.G, N.F, Open.Count());
                else
                    Watch.Dropped(NP, i, N.G, N.F);
            }
        }
        if (Reached) {
            const int i = Last + 1;
            TCell& N = *Neighbours[i];
            N.Parent = Cur;
            S.Mark = mkStart;
            Out.Found = true;
            Out.PathCost = StepG(N, i, C.G);
            if constexpr (Observer::Active)
                Watch.Reached(Finish, Cur, i, Out.PathCost);
            return Out;
        }
    }
    S.Mark = mkStart;
    if constexpr (Observer::Active)
        Watch.Exhausted();
    return Out;
}

// SPDX-License-Identifier: MIT
// The window's search on the window's map: the one grid loop (GridSearchLoop.h)
// with the map's own cells as its cell state, so that marks, G, H, F and parents
// land in the map as the window paints them and the tooltip shows them. FindPath
// runs it with the fast list, FindPathLinear with the plain list as the algorithm
// reads it; the equivalence test holds the two to the same map, so the list is all
// that differs.
//
// The caller has run ResetForSearch: every field cell is mkNone, so the finish is
// the one cell the loop marks mkFinish.
#pragma once

#include "GridSearchLoop.h"
#include "Search.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SearchDetail {

// The map is one block of columns of MapBound + 1 cells each: a cell's index is its
// place in that block, and every neighbour lies at a fixed distance from it.
static_assert(sizeof(TMapColumn) == (MapBound + 1) * sizeof(TCell) &&
                  sizeof(TMap) == (MapBound + 1) * sizeof(TMapColumn),
              "the map is one block of cells");
constexpr int Column = MapBound + 1;

constexpr std::size_t MapIndex(TGridPoint P) {
    return static_cast<std::size_t>(P.X * Column + P.Y);
}
constexpr TGridPoint MapPoint(std::size_t I) {
    return {static_cast<int>(I / Column), static_cast<int>(I % Column)};
}

// 1 for a cell the search has not reached and may enter: not a wall, mark mkNone.
// Terrain and Mark are adjacent bytes, read as one word: the word lies in
// mkNone * 256 + 1 .. mkNone * 256 + 255 exactly then, one comparison.
static_assert(offsetof(TCell, Mark) == offsetof(TCell, Terrain) + 1 && trWall == 0,
              "IsFresh reads Terrain and Mark as one word");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "IsFresh reads the word little-endian");
inline bool IsFresh(const TCell& N) {
    std::uint16_t Word;
    std::memcpy(&Word, &N.Terrain, sizeof Word);
    return static_cast<std::uint16_t>(Word - (mkNone * 256 + 1)) < 255;
}

// The map's cells as the loop's cell state. A cell is reached when its mark is no
// longer mkNone; the start is marked mkOpen and the finish mkFinish before the
// first expansion, and the start mkStart when the search ends.
class TMapCells {
public:
    TMapCells(TMap& Map, TGridPoint Start, TGridPoint Finish)
        : C(Map[0].data()), S(MapIndex(Start)) {
        C[S].Mark = mkOpen;
        C[MapIndex(Finish)].Mark = mkFinish;
    }

    static std::size_t Index(TGridPoint P) { return MapIndex(P); }
    static TGridPoint PointAt(std::size_t I) { return MapPoint(I); }
    static std::size_t Offset(int DX, int DY) { return static_cast<std::size_t>(DX * Column + DY); }

    bool Passable(std::size_t I) const { return C[I].Terrain != trWall; }
    bool Enterable(std::size_t I) const { return IsFresh(C[I]); }
    bool FinishOpen(std::size_t I) const { return C[I].Terrain != trWall && C[I].Mark == mkFinish; }
    double Cost(std::size_t I) const { return C[I].Cost; }
    double G(std::size_t I) const { return C[I].G; }

    void EnterStart(std::size_t I, double H, double F) {
        C[I].G = 0.0;
        C[I].H = H;
        C[I].F = F;
    }
    void Enter(std::size_t I, double G, double F, std::size_t /*From*/, TGridPoint FromP) {
        TCell& N = C[I];
        N.G = G;
        N.F = F;
        N.Parent = FromP;
        N.Mark = mkOpen;
    }
    void Close(std::size_t I) { C[I].Mark = mkClosed; }
    // The finish keeps its mark, G and F; only its parent tells the route.
    void ReachFinish(std::size_t I, double /*G*/, std::size_t /*From*/, TGridPoint FromP) {
        C[I].Parent = FromP;
        C[S].Mark = mkStart;
    }
    void Exhausted() { C[S].Mark = mkStart; }

private:
    TCell* C;
    std::size_t S;
};

} // namespace SearchDetail

// The window's search from Start to Finish on Map with the list Open.
template <class List, class Observer>
TSearchOutcome RunMapSearch(TGridPoint Start, TGridPoint Finish, TMap& Map, List& Open,
                            Observer& Watch) {
    return RunGridLoop<GridDetail::TWindowRules, GridDetail::TWindowPolicy>(
        SearchDetail::TMapCells(Map, Start, Finish), Start, Finish, Open, Watch);
}

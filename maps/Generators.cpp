// SPDX-License-Identifier: MIT
#include "Generators.h"

#include "SeededRandom.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Turns a recipe of kind, seed and density into terrain, then places a start and a finish on it.
// GenerateMap is the full path: GenerateTerrain checks the recipe against this table, resets the
// map and hands it to the painter of the kind, and breadth-first sweeps then choose the points the
// caller left open. One random generator, made from the seed, passes through the painters, so the
// order of draws is part of the result: reordering loops or adding a draw changes the map a seed
// gives. The sweeps and the maze also rely on the frame of walls around cells 1..MapSize.
const std::array<TMapKindInfo, 6> MapKinds{{
    {TMapKind::Empty, "empty", "free ground everywhere", std::nullopt},
    {TMapKind::Random, "random", "walls scattered at the density (default 0.3)", 0.3},
    {TMapKind::Weights, "weights", "weights 1..5 scattered at the density (default 0.5), no walls",
     0.5},
    {TMapKind::Maze, "maze", "depth-first corridors; the density knocks out walls (default 0)",
     0.0},
    {TMapKind::Rooms, "rooms", "rooms divided by walls with doors", std::nullopt},
    {TMapKind::Checkerboard, "checkerboard",
     "free cells on one colour, the heaviest weight on the other", std::nullopt},
}};

// Returns a reference into the static table, so it stays valid after the call. A kind without a
// row in MapKinds throws, which makes the table the place to register a new kind.
const TMapKindInfo& MapKindInfo(TMapKind Kind) {
    for (const TMapKindInfo& Info : MapKinds)
        if (Info.Kind == Kind)
            return Info;
    throw std::invalid_argument("unknown map kind");
}

std::optional<TMapKind> FindMapKind(std::string_view Name) {
    for (const TMapKindInfo& Info : MapKinds)
        if (Name == Info.Name)
            return Info.Kind;
    return std::nullopt;
}

namespace {

// Touches the field cells 1..MapSize only; the frame at 0 and MapSize + 1 keeps its walls.
void FillField(TMap& Map, std::uint8_t Terrain) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            SetTerrain(Map[X][Y], Terrain);
}

// Below(5) gives 0..4, so this counts on the five weight classes having consecutive codes from
// trWeight1 up.
std::uint8_t AnyWeight(TSeededRandom& Random) {
    return static_cast<std::uint8_t>(trWeight1 + Random.Below(5));
}

// The density is a chance per cell, not an exact share of the map. A weight is drawn only after a
// hit, so the number of draws depends on the hits.
void Scatter(TMap& Map, TSeededRandom& Random, double Density, bool Walls) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Random.Chance(Density))
                SetTerrain(Map[X][Y], Walls ? trWall : AnyWeight(Random));
}

// Corridors one cell wide between the odd cells 1..55, carved depth first from a
// cell the seed picks: one winding route between any two cells and many dead
// ends. Knocking out a share of the walls between two corridor cells joins
// routes again, so that ties between routes arise.
void Maze(TMap& Map, TSeededRandom& Random, double Braid) {
    FillField(Map, trWall);
    constexpr int Cells = MapSize / 2; // odd coordinates 1, 3, ..., 55
    // Below(28) gives 0..27, hence the odd coordinates 1..55.
    const auto Pick = [&] { return 1 + 2 * static_cast<int>(Random.Below(Cells)); };
    // An explicit stack holds the route back to the first cell. Braces evaluate from left to
    // right, so X is drawn before Y on every compiler.
    std::vector<TGridPoint> Stack{{Pick(), Pick()}};
    SetTerrain(Map[Stack.back().X][Stack.back().Y], trFree);
    constexpr TStep Jumps[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
    while (!Stack.empty()) {
        const TGridPoint Cur = Stack.back();
        TGridPoint Options[4];
        std::uint32_t Count = 0;
        for (const TStep& J : Jumps) {
            const TGridPoint N{Cur.X + J.DX, Cur.Y + J.DY};
            // A wall on an odd cell means it has not been visited yet, so no separate record is
            // kept. Jumps of 2 stay on odd coordinates, and the bound below MapSize leaves row and
            // column 56 as walls.
            if (N.X >= 1 && N.X < MapSize && N.Y >= 1 && N.Y < MapSize &&
                Map[N.X][N.Y].Terrain == trWall)
                Options[Count++] = N;
        }
        // A dead end: step back to the cell before, which may still have unvisited neighbours.
        if (Count == 0) {
            Stack.pop_back();
            continue;
        }
        const TGridPoint N = Options[Random.Below(Count)];
        // Opens the wall halfway along the jump: from (3, 5) to (5, 5) that is (4, 5).
        SetTerrain(Map[(Cur.X + N.X) / 2][(Cur.Y + N.Y) / 2], trFree);
        SetTerrain(Map[N.X][N.Y], trFree);
        Stack.push_back(N);
    }
    // An odd X + Y means one even and one odd coordinate, which is a wall between two corridor
    // cells; the pillars at even, even are left standing. Walls alone use up a draw, and a share
    // of 0 draws nothing.
    if (Braid > 0)
        for (int X = 1; X < MapSize; ++X)
            for (int Y = 1; Y < MapSize; ++Y)
                if ((X + Y) % 2 == 1 && Map[X][Y].Terrain == trWall && Random.Chance(Braid))
                    SetTerrain(Map[X][Y], trFree);
}

// Recursive division: an area is split by a wall across its longer side, with one
// door (two in a long wall), until the rooms are under 11 cells across (or, by
// chance, under 20). Walls
// stand on even coordinates and doors on odd ones, so a later wall never closes
// an earlier door and every room stays reachable.
void Rooms(TMap& Map, TSeededRandom& Random) {
    FillField(Map, trFree);
    constexpr int MinRoom = 5;
    struct TArea {
        int X0, Y0, X1, Y1;
    };
    std::vector<TArea> Areas{{1, 1, MapSize, MapSize}};
    // A random odd number in Lo..Hi: for 5..50 the draw is 0..22, giving 5, 7, ..., 49.
    const auto OddIn = [&](int Lo, int Hi) { // Lo is odd
        return Lo +
               2 * static_cast<int>(Random.Below(static_cast<std::uint32_t>((Hi - Lo) / 2 + 1)));
    };
    // The area pushed last is divided first; this order decides which area gets which draws.
    while (!Areas.empty()) {
        const TArea A = Areas.back();
        Areas.pop_back();
        const int W = A.X1 - A.X0 + 1, H = A.Y1 - A.Y0 + 1;
        // A split needs two rooms of 5 and a wall between them, so at least 11 cells.
        const bool CanSplitX = W >= 2 * MinRoom + 1, CanSplitY = H >= 2 * MinRoom + 1;
        // Some mid-sized areas stay whole, so that rooms differ in size.
        if ((!CanSplitX && !CanSplitY) || (W < 20 && H < 20 && Random.Below(3) == 0))
            continue;
        // The longer side is split when both can be; a draw settles equal sides. If X cannot be
        // split, Y can, since the test above has dropped areas where neither can.
        const bool SplitX = CanSplitX && (!CanSplitY || W > H || (W == H && Random.Below(2) == 0));
        const int Lo = SplitX ? A.X0 : A.Y0, Hi = SplitX ? A.X1 : A.Y1;
        const int SpanLo = SplitX ? A.Y0 : A.X0, SpanHi = SplitX ? A.Y1 : A.X1;
        // Even positions from Lo + MinRoom (Lo is odd) to Hi - MinRoom.
        const int Wall = OddIn(Lo + MinRoom - 1, Hi - MinRoom - 1) + 1;
        for (int S = SpanLo; S <= SpanHi; ++S)
            SplitX ? SetTerrain(Map[Wall][S], trWall) : SetTerrain(Map[S][Wall], trWall);
        // The second door needs a wall of 20 cells or more and a lucky draw. Both doors may land
        // on the same cell, which leaves one.
        const int Doors = SpanHi - SpanLo + 1 >= 20 && Random.Below(2) == 0 ? 2 : 1;
        for (int D = 0; D < Doors; ++D) {
            const int S = OddIn(SpanLo, SpanHi);
            SplitX ? SetTerrain(Map[Wall][S], trFree) : SetTerrain(Map[S][Wall], trFree);
        }
        if (SplitX) {
            // Wall is even, so Wall + 1 is odd and both halves again start on an odd coordinate,
            // as OddIn requires.
            Areas.push_back({A.X0, A.Y0, Wall - 1, A.Y1});
            Areas.push_back({Wall + 1, A.Y0, A.X1, A.Y1});
        } else {
            Areas.push_back({A.X0, A.Y0, A.X1, Wall - 1});
            Areas.push_back({A.X0, Wall + 1, A.X1, A.Y1});
        }
    }
}

// A diagonal step keeps the parity of X + Y, so the free cells are joined by their corners: (1, 1)
// and (2, 2) are free, (1, 2) is weighted.
void Checkerboard(TMap& Map) {
    FillField(Map, trFree);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                SetTerrain(Map[X][Y], trWeight1);
}

// Weighted cells are passable but do not count as free, so they can carry a route without becoming
// an endpoint.
bool IsFree(const TMap& Map, TGridPoint P) {
    return Map[P.X][P.Y].Terrain == trFree;
}

// Steps from From to every cell it reaches over passable cells (8 neighbours);
// -1 where it does not reach. Order is the breadth-first order of the visits.
struct TSweep {
    std::vector<int> Distance = std::vector<int>(IndexedCells, -1);
    std::vector<int> Order;
};

// Neighbours are not checked against the bounds: the frame of walls stops the search at the edge.
// Diagonal steps pass between walls, as the cells beside them are not looked at.
TSweep Sweep(const TMap& Map, TGridPoint From) {
    TSweep S;
    S.Distance[CellIndex(From)] = 0;
    S.Order.push_back(CellIndex(From));
    // Order doubles as the queue. It is walked by index because push_back may move its storage.
    for (std::size_t Head = 0; Head < S.Order.size(); ++Head) {
        const TGridPoint Cur = CellOfIndex(S.Order[Head]);
        for (int i = 1; i <= 8; ++i) {
            const TGridPoint N{Cur.X + Directions[i].DX, Cur.Y + Directions[i].DY};
            if (Map[N.X][N.Y].Terrain == trWall || S.Distance[CellIndex(N)] >= 0)
                continue;
            S.Distance[CellIndex(N)] = S.Distance[CellIndex(Cur)] + 1;
            S.Order.push_back(CellIndex(N));
        }
    }
    return S;
}

// The free cell of the sweep farthest from its origin, the origin excluded; the
// first in visiting order among equals.
std::optional<TGridPoint> FarthestInSweep(const TMap& Map, const TSweep& S) {
    std::optional<TGridPoint> Best;
    int BestDistance = 0;
    for (const int I : S.Order)
        if (S.Distance[I] > BestDistance && IsFree(Map, CellOfIndex(I))) {
            Best = CellOfIndex(I);
            BestDistance = S.Distance[I];
        }
    return Best;
}

// Column by column, so the first cell has the lowest X and, within it, the lowest Y.
std::vector<TGridPoint> FreeCells(const TMap& Map) {
    std::vector<TGridPoint> Cells;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (Map[X][Y].Terrain == trFree)
                Cells.push_back({X, Y});
    return Cells;
}

} // namespace

// Both checks come before InitMap, so a refused recipe leaves the map as it was.
void GenerateTerrain(const TMapRecipe& Recipe, TMap& Map) {
    const TMapKindInfo& Info = MapKindInfo(Recipe.Kind);
    if (Recipe.Density && !Info.DefaultDensity)
        throw std::invalid_argument(std::string("the ") + Info.Name + " map takes no density");
    const double Density = Recipe.Density.value_or(Info.DefaultDensity.value_or(0.0));
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(Density >= 0.0 && Density <= 1.0))
        throw std::invalid_argument("the density must lie in 0..1");

    // InitMap wants two points to fill; they are dropped here, and GenerateMap sets the caller's
    // own.
    TGridPoint Start, Finish;
    InitMap(Map, Start, Finish);
    TSeededRandom Random(Recipe.Seed);
    switch (Recipe.Kind) {
    case TMapKind::Empty:
        break;
    case TMapKind::Random:
        Scatter(Map, Random, Density, true);
        break;
    case TMapKind::Weights:
        Scatter(Map, Random, Density, false);
        break;
    case TMapKind::Maze:
        Maze(Map, Random, Density);
        break;
    case TMapKind::Rooms:
        Rooms(Map, Random);
        break;
    case TMapKind::Checkerboard:
        Checkerboard(Map);
        break;
    }
}

std::optional<TEndpoints> FarApartFreeCells(const TMap& Map) {
    const std::vector<TGridPoint> Free = FreeCells(Map);
    if (Free.size() < 2)
        return std::nullopt;
    // The connected area with the most free cells, found by sweeping from each
    // free cell not yet reached.
    std::vector<bool> Seen(IndexedCells, false);
    std::optional<TGridPoint> BestOrigin;
    std::size_t BestCount = 0;
    for (const TGridPoint P : Free) {
        if (Seen[CellIndex(P)])
            continue;
        // Steps work both ways, so a sweep covers one whole connected area and no area is swept
        // twice.
        const TSweep S = Sweep(Map, P);
        std::size_t Count = 0;
        for (const int I : S.Order) {
            Seen[I] = true;
            Count += IsFree(Map, CellOfIndex(I));
        }
        // Only a larger count replaces the best, so among equal areas the first one found stays.
        if (Count > BestCount) {
            BestCount = Count;
            BestOrigin = P;
        }
    }
    if (BestCount < 2)
        return TEndpoints{Free.front(), Free.back()};
    // The area has at least two free cells, so both sweeps find one besides their origin and the
    // dereferences hold. The second sweep starts at the far end of the first; the pair is far
    // apart, though not always the farthest possible.
    const TGridPoint A = *FarthestInSweep(Map, Sweep(Map, *BestOrigin));
    const TGridPoint B = *FarthestInSweep(Map, Sweep(Map, A));
    return TEndpoints{A, B};
}

std::optional<TGridPoint> FarthestFreeCell(const TMap& Map, TGridPoint From) {
    if (const auto Far = FarthestInSweep(Map, Sweep(Map, From)))
        return Far;
    std::optional<TGridPoint> Best;
    int BestDistance = 0;
    for (const TGridPoint P : FreeCells(Map)) {
        // The larger of the two offsets: from (1, 1) to (4, 9) it is 8. Only a distance above 0
        // counts, which leaves out From itself.
        const int D = std::max(std::abs(P.X - From.X), std::abs(P.Y - From.Y));
        if (D > BestDistance) {
            Best = P;
            BestDistance = D;
        }
    }
    return Best;
}

void GenerateMap(const TMapRecipe& Recipe, std::optional<TGridPoint> WantStart,
                 std::optional<TGridPoint> WantFinish, TMap& Map, TGridPoint& Start,
                 TGridPoint& Finish) {
    if (WantStart && WantFinish && PointsEqual(*WantStart, *WantFinish))
        throw std::invalid_argument("the start and the finish cannot be one cell");
    GenerateTerrain(Recipe, Map);
    // The given points index the map directly, so they must lie in the field. They are freed
    // before the search, because that changes which cells are connected.
    if (WantStart)
        SetTerrain(Map[WantStart->X][WantStart->Y], trFree);
    if (WantFinish)
        SetTerrain(Map[WantFinish->X][WantFinish->Y], trFree);
    std::optional<TGridPoint> S = WantStart, F = WantFinish;
    if (!S && !F) {
        if (const auto Ends = FarApartFreeCells(Map)) {
            S = Ends->Start;
            F = Ends->Finish;
        }
    } else if (!F) {
        F = FarthestFreeCell(Map, *S);
    } else if (!S) {
        S = FarthestFreeCell(Map, *F);
    }
    // By now the terrain has been rewritten, so this refusal, unlike the one for equal points,
    // leaves a changed map.
    if (!S || !F)
        throw std::invalid_argument("the map has fewer than two free cells for the start and "
                                    "the finish");
    Start = *S;
    Finish = *F;
    // Marks come last, as GenerateTerrain clears them.
    CellAt(Map, Start).Mark = mkStart;
    CellAt(Map, Finish).Mark = mkFinish;
}

// SPDX-License-Identifier: MIT
// Grids of any size, the two rule sets and the five searches over them. The
// window's 56 x 56 map and its search stay as they are (PathFinder.h); a grid made
// from such a map and searched by the window's search under the window's rules
// gives the same marks, G, F and parents, event by event.
//
// Coordinates are 1-based as everywhere in the program: X 1..Width, Y 1..Height.
#pragma once

#include "CellArray.h"
#include "GridLists.h"
#include "LineBits.h"
#include "PathFinder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int MaxGridSide = 4096;

class TFastOpenList;

// The window's rules: a step costs the entered cell's cost times 1 straight or
// 1.42 diagonally, and a diagonal step may pass between two walls. The octile
// rules of the benchmark sets: times 1 or the square root of 2, and a diagonal
// step only where both cells beside it are passable.
enum class TRules : std::uint8_t { AstarGrid, Octile };

enum class TAlgorithm : std::uint8_t { AstarGrid, Astar, Dijkstra, Greedy, Jps };

constexpr std::array<TRules, 2> AllRules{TRules::AstarGrid, TRules::Octile};
constexpr std::array<TAlgorithm, 5> AllAlgorithms{TAlgorithm::AstarGrid, TAlgorithm::Astar,
                                                  TAlgorithm::Dijkstra, TAlgorithm::Greedy,
                                                  TAlgorithm::Jps};

// The names the runner takes: "astar-grid", "octile"; "astar-grid", "astar",
// "dijkstra", "greedy", "jps".
const char* RulesName(TRules Rules);
const char* AlgorithmName(TAlgorithm Algorithm);
std::optional<TRules> RulesNamed(std::string_view Name);
std::optional<TAlgorithm> AlgorithmNamed(std::string_view Name);

// Whether the search finds the cheapest route under the rules: astar, dijkstra
// and jps do; astar-grid keeps the first route to a cell and greedy ignores G.
constexpr bool IsOptimal(TAlgorithm A) {
    return A == TAlgorithm::Astar || A == TAlgorithm::Dijkstra || A == TAlgorithm::Jps;
}

// W x H cells of the window's terrain codes, each with the cost of its code.
// Walls (trWall) are never entered; every other code is passable.
class TGrid {
public:
    // Every cell Fill. Throws std::invalid_argument for a side outside 1..MaxGridSide.
    TGrid(int Width, int Height, std::uint8_t Fill = trFree);
    // Every cell its code in Codes, row after row: (X, Y) at (Y - 1) * Width + X - 1.
    // Throws as the constructor above, and for a code above LastTerrain.
    TGrid(int Width, int Height, const std::uint8_t* Codes);

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    bool Contains(TGridPoint P) const {
        return P.X >= 1 && P.Y >= 1 && P.X <= Width_ && P.Y <= Height_;
    }

    std::uint8_t Terrain(TGridPoint P) const { return Cells[Index(P)]; }
    void SetTerrain(TGridPoint P, std::uint8_t Terrain);
    bool Passable(TGridPoint P) const { return Terrain(P) != trWall; }

    // The cost of entering a cell of each code; TerrainCosts unless changed.
    double Cost(std::uint8_t Terrain) const { return Costs[Terrain]; }
    void SetCost(std::uint8_t Terrain, double Cost) { Costs[Terrain] = Cost; }
    // The lowest cost of a passable code some cell has; 0 when no cell is passable.
    double CheapestCost() const;
    // True when every passable cell costs the same.
    bool UniformCost() const;

    // The cells in memory: rows of Width + 2, with a frame of walls around the
    // field, so that every neighbour step goes without a bounds test.
    std::size_t Stride() const { return static_cast<std::size_t>(Width_) + 2; }
    std::size_t CellCount() const { return Cells.size(); }
    std::size_t Index(TGridPoint P) const {
        return static_cast<std::size_t>(P.Y) * Stride() + static_cast<std::size_t>(P.X);
    }
    TGridPoint PointAt(std::size_t Index) const {
        return {static_cast<int>(Index % Stride()), static_cast<int>(Index / Stride())};
    }
    const std::uint8_t* Data() const { return Cells.data(); }
    // The passable cells as bits, by rows (line Y, position X) and by columns (line
    // X, position Y), frame included; kept in step with every change of terrain.
    const TLineBits& RowBits() const { return Rows; }
    const TLineBits& ColumnBits() const { return Columns; }

private:
    int Width_;
    int Height_;
    std::vector<std::uint8_t> Cells;
    TLineBits Rows, Columns;
    std::array<double, LastTerrain + 1> Costs = TerrainCosts;
    std::array<std::size_t, LastTerrain + 1> Counts{}; // cells of each code in the field
};

// The field of a map (56 x 56) as a grid: terrain and cost of every cell.
TGrid GridFromMap(const TMap& Map);
// The same from a map's terrain codes alone.
TGrid GridFromTerrain(const TTerrainCodes& Terrain);

// Empty when the search may run on the grid under the rules, else why not: jump
// point search wants the octile rules and one cost for every passable cell.
std::string RefusalOf(const TGrid& Grid, TRules Rules, TAlgorithm Algorithm);

// The working state of the searches, kept from one search to the next so that its
// memory is reused. One search at a time; use one per thread.
class TGridSearch {
public:
    // Searches Grid from Start to Finish, both inside the grid. Throws
    // std::invalid_argument with RefusalOf's text for a search that cannot run there.
    TSearchOutcome Run(const TGrid& Grid, TGridPoint Start, TGridPoint Finish, TRules Rules,
                       TAlgorithm Algorithm);

    // Makes the arrays a search on Grid needs ahead of it, as Run would, so that a
    // timed search does not take their making in (the window times its search after
    // the map is ready too). A small grid's arrays come written with zeros; a big
    // grid's pages are still taken as the search first reaches them.
    void Prepare(const TGrid& Grid);

    // What the last search left, for the grid it ran on.
    bool Found() const { return Found_; }
    bool Reached(TGridPoint P) const { return StateOf(P) != 0; }
    bool Closed(TGridPoint P) const { return StateOf(P) == ClosedState; }
    double G(TGridPoint P) const { return Gs_[Index(P)]; }
    TGridPoint Parent(TGridPoint P) const { return PointOf(Parents_[Index(P)]); }
    // The route from the start to the finish, both included; empty without one. A
    // jump point search's route lists the jump points only.
    std::vector<TGridPoint> Route() const;
    // The same with every cell between two jump points filled in.
    std::vector<TGridPoint> RouteCells() const;

    // For the loops (GridSearchLoop.h).
    static constexpr std::uint32_t OpenState = 1;
    static constexpr std::uint32_t ClosedState = 2;
    // Sets up a search on Grid: a new generation, so every cell is unreached.
    void Begin(const TGrid& Grid, TGridPoint Start, TGridPoint Finish);
    std::uint32_t Fresh() const { return Generation * 4; }
    double* Gs() { return Gs_.data(); }
    std::uint32_t* Parents() { return Parents_.data(); }
    std::uint32_t* Stamps() { return Stamps_.data(); }
    void SetFound(bool F) { Found_ = F; }
    GridDetail::TPositionList WindowList;
    GridDetail::TBestFirstHeap Heap;
    // The window's own list, for the window's search on a grid of no more cells than
    // its field: a slot for every cell, so nothing to grow and nothing to set up.
    // Made at the first such search; a copy of the search makes its own.
    static bool FitsFieldList(const TGrid& Grid);
    TFastOpenList& FieldList();

private:
    void Reserve(const TGrid& Grid);
    std::uint32_t StateOf(TGridPoint P) const {
        const std::uint32_t S = Stamps_[Index(P)];
        return S >> 2 == Generation ? (S & 3) : 0;
    }
    std::size_t Index(TGridPoint P) const {
        return static_cast<std::size_t>(P.Y) * Stride + static_cast<std::size_t>(P.X);
    }
    TGridPoint PointOf(std::size_t I) const {
        return {static_cast<int>(I % Stride), static_cast<int>(I / Stride)};
    }

    // What a search left in each cell it reached, in three arrays: its route value G,
    // the cell it was reached from and its stamp, the search's generation * 4 + state
    // (1 open, 2 closed). A search stamps the cells it reaches with its own generation,
    // so setting one up touches no cell and a short search on a big grid costs little;
    // the stamps alone, 4 bytes a cell, are what most steps look at, and G the next.
    // Apart, no value is padded: 16 bytes a cell in all.
    GridDetail::TCellArray<double> Gs_;
    GridDetail::TCellArray<std::uint32_t> Parents_;
    GridDetail::TCellArray<std::uint32_t> Stamps_;
    static_assert(sizeof(decltype(Gs_)::value_type) + sizeof(decltype(Parents_)::value_type) +
                          sizeof(decltype(Stamps_)::value_type) <=
                      16,
                  "a search's working state is at most 16 bytes a cell");
    std::uint32_t Generation = 0;
    std::size_t Stride = 0;
    TGridPoint Start_ = NoPoint, Finish_ = NoPoint;
    bool Found_ = false;
    struct TFieldListSlot {
        struct TDelete {
            void operator()(TFastOpenList* List) const;
        };
        TFieldListSlot() = default;
        TFieldListSlot(const TFieldListSlot&) {}
        TFieldListSlot& operator=(const TFieldListSlot&) { return *this; }
        TFieldListSlot(TFieldListSlot&&) noexcept = default;
        TFieldListSlot& operator=(TFieldListSlot&&) noexcept = default;
        std::unique_ptr<TFastOpenList, TDelete> List;
    } FieldList_;
};

// SPDX-License-Identifier: MIT
#include "GridSearch.h"

#include "GridRecord.h"
#include "GridSearchLoop.h"
#include "OpenList.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Both tables are indexed by the enumerator's value, so their order must stay that of TRules and
// TAlgorithm. A new enumerator needs an entry here and in AllRules or AllAlgorithms, since the
// lookups by name walk those lists. "astar-grid" stands in both tables, so the name alone does not
// tell a rule set from a search.
constexpr std::array<const char*, 2> RulesNames{"astar-grid", "octile"};
constexpr std::array<const char*, 5> AlgorithmNames{"astar-grid", "astar", "dijkstra", "greedy",
                                                    "jps"};

} // namespace

const char* RulesName(TRules Rules) {
    return RulesNames[static_cast<std::size_t>(Rules)];
}

const char* AlgorithmName(TAlgorithm Algorithm) {
    return AlgorithmNames[static_cast<std::size_t>(Algorithm)];
}

// Compares the characters exactly, case included; a name that matches no entry, the empty one too,
// gives nullopt.
std::optional<TRules> RulesNamed(std::string_view Name) {
    for (TRules R : AllRules)
        if (Name == RulesName(R))
            return R;
    return std::nullopt;
}

std::optional<TAlgorithm> AlgorithmNamed(std::string_view Name) {
    for (TAlgorithm A : AllAlgorithms)
        if (Name == AlgorithmName(A))
            return A;
    return std::nullopt;
}

// The sides are checked before anything is allocated. Stride() may be used in the body because
// Width_ is set by then. For 3 x 2 cells the stride is 5 and there are 4 lines, 20 cells in
// memory, with (1, 1) at index 6.
TGrid::TGrid(int Width, int Height, std::uint8_t Fill) : Width_(Width), Height_(Height) {
    if (Width < 1 || Height < 1 || Width > MaxGridSide || Height > MaxGridSide)
        throw std::invalid_argument("a grid is 1 to " + std::to_string(MaxGridSide) +
                                    " cells on each side, not " + std::to_string(Width) + " x " +
                                    std::to_string(Height));
    if (Fill > LastTerrain)
        throw std::invalid_argument("no terrain code " + std::to_string(Fill));
    const std::size_t Lines = static_cast<std::size_t>(Height) + 2;
    // Everything starts as wall and only the field is filled afterwards, which leaves the frame of
    // walls that neighbour steps rely on.
    Cells.assign(Stride() * Lines, trWall);
    Rows = TLineBits(Lines, Stride());
    Columns = TLineBits(Stride(), Lines);
    for (int Y = 1; Y <= Height; ++Y) {
        std::fill_n(Cells.begin() + static_cast<std::ptrdiff_t>(Index({1, Y})), Width, Fill);
        if (Fill != trWall)
            for (int X = 1; X <= Width; ++X) {
                Rows.Set(static_cast<std::size_t>(Y), static_cast<std::size_t>(X), true);
                Columns.Set(static_cast<std::size_t>(X), static_cast<std::size_t>(Y), true);
            }
    }
    // The frame's walls are not counted: Counts covers the field alone, and its entries add up to
    // Width * Height.
    Counts[Fill] = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
}

// The delegated constructor checks the sides and leaves a grid of walls with every bit clear. That
// matters below, because SetWord only adds bits and never clears one. Codes must hold Width *
// Height entries.
TGrid::TGrid(int Width, int Height, const std::uint8_t* Codes) : TGrid(Width, Height, trWall) {
    // The bits a word at a time, not a cell at a time as SetTerrain mends them: a
    // short find builds its grid in a fraction of the time.
    const std::size_t RowWords = Stride() / 64 + 1;
    // The column bits are gathered here while the cells are read row by row, PerColumn words for
    // each X, and handed over once at the end. A height of 100 takes 102 / 64 + 1 = 2 words a
    // column.
    std::vector<std::uint64_t> ColumnWords(Stride() *
                                           ((static_cast<std::size_t>(Height) + 2) / 64 + 1));
    const std::size_t PerColumn = ColumnWords.size() / Stride();
    std::vector<std::uint64_t> RowWord(RowWords);
    // The delegated constructor counted the whole field as walls; the loop counts every cell anew.
    Counts[trWall] = 0;
    for (int Y = 1; Y <= Height; ++Y) {
        const std::uint8_t* const Row =
            Codes + static_cast<std::size_t>(Y - 1) * static_cast<std::size_t>(Width);
        std::copy_n(Row, Width, Cells.begin() + static_cast<std::ptrdiff_t>(Index({1, Y})));
        std::fill(RowWord.begin(), RowWord.end(), 0);
        const auto Line = static_cast<std::size_t>(Y);
        for (int X = 1; X <= Width; ++X) {
            const std::uint8_t Code = Row[X - 1];
            if (Code > LastTerrain)
                throw std::invalid_argument("no terrain code " + std::to_string(Code));
            ++Counts[Code];
            const std::uint64_t Passable = Code != trWall;
            const auto At = static_cast<std::size_t>(X);
            // Position 70 is bit 6 of word 1. The row word is indexed by X, the column word by Y
            // within the words of column X.
            RowWord[At / 64] |= Passable << (At % 64);
            ColumnWords[At * PerColumn + Line / 64] |= Passable << (Line % 64);
        }
        for (std::size_t W = 0; W < RowWords; ++W)
            Rows.SetWord(Line, W, RowWord[W]);
    }
    for (std::size_t X = 1; X <= static_cast<std::size_t>(Width); ++X)
        for (std::size_t W = 0; W < PerColumn; ++W)
            Columns.SetWord(X, W, ColumnWords[X * PerColumn + W]);
}

// P must lie in the field and Terrain must not exceed LastTerrain; neither is tested here. The
// bits change only when a cell turns from wall to passable or back, as they do not tell one
// passable code from another.
void TGrid::SetTerrain(TGridPoint P, std::uint8_t Terrain) {
    std::uint8_t& C = Cells[Index(P)];
    if ((C == trWall) != (Terrain == trWall)) {
        Rows.Set(static_cast<std::size_t>(P.Y), static_cast<std::size_t>(P.X), Terrain != trWall);
        Columns.Set(static_cast<std::size_t>(P.X), static_cast<std::size_t>(P.Y),
                    Terrain != trWall);
    }
    // C refers to the cell itself, so the old code must leave the count before the cell is
    // overwritten. Setting the same code again leaves the counts as they were.
    --Counts[C];
    ++Counts[Terrain];
    C = Terrain;
}

// Looks at the codes in use, not at the cells, so its time does not grow with the grid. Any marks
// the first code found: without it the starting 0 would pass for a cost that no positive one could
// undercut.
double TGrid::CheapestCost() const {
    double Low = 0.0;
    bool Any = false;
    for (int T = trWall + 1; T <= LastTerrain; ++T)
        if (Counts[static_cast<std::size_t>(T)] > 0 &&
            (!Any || Costs[static_cast<std::size_t>(T)] < Low)) {
            Low = Costs[static_cast<std::size_t>(T)];
            Any = true;
        }
    return Low;
}

// Two different codes with equal costs still count as uniform; the costs are compared exactly. A
// grid without passable cells is uniform too.
bool TGrid::UniformCost() const {
    const double Low = CheapestCost();
    for (int T = trWall + 1; T <= LastTerrain; ++T)
        if (Counts[static_cast<std::size_t>(T)] > 0 && Costs[static_cast<std::size_t>(T)] != Low)
            return false;
    return true;
}

namespace {

// The 56 x 56 field as a grid, Code(X, Y) giving each cell's terrain.
template <class TCodeAt> TGrid FieldGrid(TCodeAt&& Code) {
    // Left unset, as the loops write every entry. The map is read column by column but stored row
    // by row: (1, 2) goes to entry 56.
    std::array<std::uint8_t, FieldCellCount> Rows;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            Rows[static_cast<std::size_t>((Y - 1) * MapSize + X - 1)] = Code(X, Y);
    return TGrid(MapSize, MapSize, Rows.data());
}

} // namespace

// Takes over the terrain codes only; the costs are the grid's own defaults.
TGrid GridFromMap(const TMap& Map) {
    return FieldGrid([&Map](int X, int Y) { return Map[X][Y].Terrain; });
}

TGrid GridFromTerrain(const TTerrainCodes& Terrain) {
    return FieldGrid([&Terrain](int X, int Y) { return Terrain[CellIndex({X, Y})]; });
}

// The costs are looked at only for jump point search under the octile rules, so the other searches
// are never refused. Run and RecordGridSearch throw the text returned here.
std::string RefusalOf(const TGrid& Grid, TRules Rules, TAlgorithm Algorithm) {
    if (Algorithm != TAlgorithm::Jps)
        return {};
    if (Rules != TRules::Octile)
        return "jump point search runs under the octile rules only (--rules octile): the "
               "cells it skips are safe to skip only where no step cuts a wall's corner";
    if (!Grid.UniformCost())
        return "jump point search wants every passable cell to cost the same, and this grid "
               "has weighted cells";
    return {};
}

void TGridSearch::Reserve(const TGrid& Grid) {
    // A bigger grid gets new arrays of zeros, which no search has stamped.
    Gs_.Reserve(Grid.CellCount());
    Parents_.Reserve(Grid.CellCount());
    Stamps_.Reserve(Grid.CellCount());
}

// A stamp is generation * 4 + state: in generation 5 an open cell holds 21 and a closed one 22,
// while a 18 left from generation 4 reads as unreached. G and Parents keep old values, so they
// mean something only where the stamp is current.
void TGridSearch::Begin(const TGrid& Grid, TGridPoint Start, TGridPoint Finish) {
    Reserve(Grid);
    // The stamp keeps the generation in its upper 30 bits: when they run out, every
    // cell is cleared once and the count starts again.
    if (++Generation >= (1u << 30)) {
        std::fill_n(Stamps_.data(), Stamps_.size(), 0u);
        Generation = 1;
    }
    // The accessors turn points into indices with this stride, so after a search they answer for
    // its grid only.
    Stride = Grid.Stride();
    Start_ = Start;
    Finish_ = Finish;
    Found_ = false;
}

// Makes memory only: the generation, the stride and the found flag stay, and a search still has to
// call Begin.
void TGridSearch::Prepare(const TGrid& Grid) {
    Reserve(Grid);
    if (FitsFieldList(Grid))
        FieldList();
}

bool TGridSearch::FitsFieldList(const TGrid& Grid) {
    // The list's cells are grid indices of 16 bits, which every such grid's fit.
    return static_cast<long>(Grid.Width()) * Grid.Height() <= OpenListCapacity;
}

TFastOpenList& TGridSearch::FieldList() {
    // Left unset: the list writes each slot before it reads it.
    if (!FieldList_.List)
        FieldList_.List.reset(new TFastOpenList);
    return *FieldList_.List;
}

// Defined here because the header only declares TFastOpenList, and deleting it needs the complete
// type.
void TGridSearch::TFieldListSlot::TDelete::operator()(TFastOpenList* List) const {
    delete List;
}

// Both checks come before the state is touched, so a call they refuse leaves the last search's
// results readable.
TSearchOutcome TGridSearch::Run(const TGrid& Grid, TGridPoint Start, TGridPoint Finish,
                                TRules Rules, TAlgorithm Algorithm) {
    if (!Grid.Contains(Start) || !Grid.Contains(Finish))
        throw std::invalid_argument("the start and the finish must lie on the grid");
    const std::string Refusal = RefusalOf(Grid, Rules, Algorithm);
    if (!Refusal.empty())
        throw std::invalid_argument(Refusal);
    TNoObserver Quiet;
    return RunGridSearch(Grid, *this, Start, Finish, Rules, Algorithm, Quiet);
}

// Follows the parents back from the finish, then turns the list round. The walk ends only at the
// start's index, so it relies on Found_ being set just when that chain is complete. With start and
// finish the same, a found route is one point.
std::vector<TGridPoint> TGridSearch::Route() const {
    std::vector<TGridPoint> Out;
    if (!Found_)
        return Out;
    std::size_t I = Index(Finish_);
    const std::size_t S = Index(Start_);
    Out.push_back(Finish_);
    while (I != S) {
        I = Parents_[I];
        Out.push_back(PointOf(I));
    }
    std::reverse(Out.begin(), Out.end());
    return Out;
}

// Each leg adds the cells after its first point, so no joint appears twice. From (2, 2) to (5, 3)
// it adds (3, 3), (4, 3) and (5, 3). Neighbouring points add one cell, which makes the result
// equal Route() for searches that do not jump.
std::vector<TGridPoint> TGridSearch::RouteCells() const {
    const std::vector<TGridPoint> Points = Route();
    std::vector<TGridPoint> Out;
    for (std::size_t K = 0; K < Points.size(); ++K) {
        if (K == 0) {
            Out.push_back(Points[0]);
            continue;
        }
        // Diagonally while both coordinates differ, then straight on: the way a
        // jump point search reaches a jump point from the one before it.
        TGridPoint P = Points[K - 1];
        const TGridPoint To = Points[K];
        while (!PointsEqual(P, To)) {
            P = {P.X + (To.X > P.X) - (To.X < P.X), P.Y + (To.Y > P.Y) - (To.Y < P.Y)};
            Out.push_back(P);
        }
    }
    return Out;
}

// Repeats Run's checks because it calls the search loop directly, with a recorder in place of the
// silent observer.
TSearchRecord RecordGridSearch(const TGrid& Grid, TGridPoint Start, TGridPoint Finish, TRules Rules,
                               TAlgorithm Algorithm, TGridSearch& Search) {
    if (!Grid.Contains(Start) || !Grid.Contains(Finish))
        throw std::invalid_argument("the start and the finish must lie on the grid");
    const std::string Refusal = RefusalOf(Grid, Rules, Algorithm);
    if (!Refusal.empty())
        throw std::invalid_argument(Refusal);
    TSearchRecord Record;
    TSearchRecorder Recorder(Record, Start, Finish);
    RunGridSearch(Grid, Search, Start, Finish, Rules, Algorithm, Recorder);
    return Record;
}

// Replays the events from the first one on each call, so the work grows with Step. A later event
// overwrites the mark of an earlier one: a cell opened by event 3 and expanded by event 9 is open
// while Last is 4 to 9 and closed from 10 on.
void RebuildGridMarks(const TGrid& Grid, const TSearchRecord& Record, int Step,
                      std::vector<std::uint8_t>& Marks) {
    Step = Step < 0 ? 0 : Step > Record.Steps() ? Record.Steps() : Step;
    Marks.assign(Grid.CellCount(), mkNone);
    const std::size_t Last = Record.StepLast(Step);
    bool Ended = false;
    for (std::size_t i = 0; i < Last; ++i) {
        const TSearchEvent& E = Record.Events[i];
        switch (E.Kind) {
        case TSearchEventKind::Opened:
        case TSearchEventKind::Dropped:
        case TSearchEventKind::Improved:
            Marks[Grid.Index(E.Cell)] = mkOpen;
            break;
        case TSearchEventKind::Expanded:
            Marks[Grid.Index(E.Cell)] = mkClosed;
            break;
        case TSearchEventKind::Reached:
        case TSearchEventKind::Exhausted:
            Ended = true;
            break;
        }
    }
    // As on the window's map: the finish keeps its mark throughout, unless it is
    // the start, which the first expansion closes.
    if (!PointsEqual(Record.Start, Record.Finish) || Step == 0)
        Marks[Grid.Index(Record.Finish)] = mkFinish;
    // Comes last so that it replaces the closed mark of the start, and the finish mark where both
    // are one cell.
    if (Ended)
        Marks[Grid.Index(Record.Start)] = mkStart;
}

// SPDX-License-Identifier: MIT
// The loop of the grid searches, one template over the rules, the search's policy
// and an observer, and the jump point search's own small loop beside it. Internal
// to the library and its tests: callers go through TGridSearch (GridSearch.h).
#pragma once

#include "GridSearch.h"
#include "SearchObserver.h"
#include "SearchValues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace GridDetail {

// The rules: the diagonal factor and whether a diagonal step may cut a corner.
struct TWindowRules {
    static constexpr double Diagonal = StepFactors[0];
    static constexpr bool CutsCorners = true;
};
struct TOctileRules {
    static constexpr double Diagonal = 1.4142135623730951; // the double nearest the root of 2
    static constexpr bool CutsCorners = false;
};

// The route value of a step. The window's search evaluates it in extended
// precision and rounds once, as on the window's map, so that it stays the window's
// search bit for bit; the textbook searches need no more than doubles, and x87
// arithmetic on every step cost them a third of their time.
template <class Rules, bool Extended>
inline double GridStepG(double Cost, int Direction, double CurG) {
    if constexpr (Extended) {
        const long double Factor =
            Direction % 2 == 0 ? static_cast<long double>(Rules::Diagonal) : 1.0L;
        return static_cast<double>(static_cast<long double>(Cost) * Factor +
                                   static_cast<long double>(CurG));
    } else {
        return Cost * (Direction % 2 == 0 ? Rules::Diagonal : 1.0) + CurG;
    }
}

// The octile distance under the rules' diagonal factor, times the cheapest cost.
template <class Rules> inline double OctileEstimate(int DX, int DY, double Cheapest) {
    const int AX = DX < 0 ? -DX : DX;
    const int AY = DY < 0 ? -DY : DY;
    const int Low = AX < AY ? AX : AY;
    const int High = AX < AY ? AY : AX;
    return (static_cast<double>(High - Low) + static_cast<double>(Low) * Rules::Diagonal) *
           Cheapest;
}

// The searches' policies. Window: the window's list, its estimate, the finish
// recognised when it is generated, no cell improved. The others: the heap, the
// finish recognised when it is taken from the heap, and the steps that the expanded
// cell's parent took already skipped (TStepTable; without it, for the tests that
// hold the two to each other).
template <bool IsWindow, bool DoesImprove, bool WithG, bool WithH, bool PrunesByParent = !IsWindow>
struct TSearchPolicy {
    static_assert(!(IsWindow && PrunesByParent), "the window's search takes every step");
    static constexpr bool Window = IsWindow;
    static constexpr bool Improves = DoesImprove;
    static constexpr bool UsesG = WithG;
    static constexpr bool UsesH = WithH;
    static constexpr bool ByParent = PrunesByParent;
    using List = std::conditional_t<IsWindow, TPositionList, TBestFirstHeap>;
};
using TWindowPolicy = TSearchPolicy<true, false, true, true>;
using TAstarPolicy = TSearchPolicy<false, true, true, true>;
using TDijkstraPolicy = TSearchPolicy<false, true, true, false>;
using TGreedyPolicy = TSearchPolicy<false, false, false, true>;

template <class Policy> inline double TextbookF(double H, double G) {
    if constexpr (Policy::UsesG && Policy::UsesH)
        return H + G;
    else if constexpr (Policy::UsesG)
        return G;
    else
        return H;
}

inline int DirectionOf(int DX, int DY) {
    constexpr int To[3][3] = {{8, 7, 6}, {1, 0, 5}, {2, 3, 4}};
    return To[DX + 1][DY + 1];
}

// The 3 x 3 cells around a cell as nine bits, row by row from the top left, as
// TLineBits::Block gives them; the bit of the cell itself is not looked at.
constexpr unsigned AroundBit(int DX, int DY) {
    return 1u << ((DY + 1) * 3 + (DX + 1));
}

// The steps an expansion of the textbook searches takes, a bit for each direction
// i = 1..8 (bit i - 1), by the direction its cell c was entered in from its parent p
// (kept with the cell; 0 for the start, which has no parent, and wherever p's steps
// may not be relied on: costs below zero) and by which of the cells around c are
// passable (AroundBit). A step is taken when its cell is passable, under rules that
// cut no corner both cells beside a diagonal step too, and it does not lead to a
// cell that p reached at least as cheaply.
//
// Why a skipped step changes nothing. p was expanded before c, with the G it still
// has, and took every step the rules allow from it but those this rule skipped, each
// of which left its cell at least as cheap (by induction on the expansions). A step
// only ever lowers G, and an open cell is improved only by a strictly lower G, so a
// neighbour n that p may step to is closed or has G(n) <= G(p) + step(p, n). Where
// G(p) + step(p, n) <= G(c) + step(c, n), as the loop computes them in doubles, the
// step from c improves nothing and leaves no trace: the same pushes in the same
// order, the same expansions, G, parents and events. The cells p and c share:
// - p itself, closed.
// - n a straight step from p (beside p when c was entered straight; beside c when
//   diagonally): Cost(n) <= fl(Cost(n) * f) for a factor f >= 1 and G(c) >= G(p) for
//   costs not below zero, and a rounded sum is monotone in its terms, so the
//   inequality holds exactly for any costs, with or without a fused multiply-add.
// - n a diagonal step from p, c entered straight and n straight from c: Cost(n) * D
//   against Cost(c) + Cost(n), which fails for an expensive n beside a cheap c. With
//   one cost k everywhere it is k * D + G(p) against 2 k + G(p), a margin of
//   (2 - D) k, at least 0.58 k. Rounding cannot eat it: with the unit u = 2^-53,
//   fl(k * D) + G <= k * D * (1 + u) + G and k + fl(k + G) >= k + (k + G) * (1 - u),
//   so u * (k * D + k + G) <= (2 - D) k suffices; a route has fewer than 2^24 steps
//   of about 1.42 k, so G < 2^25 k and the left side stays below 2^-27 k.
// OneCost allows the last kind; greedy best-first, which never improves a cell and
// so skips every cell reached already, may always use it.
struct TStepTable {
    std::uint8_t Steps[9][512];
};

template <bool CutsCorners> constexpr TStepTable MakeStepTable(bool OneCost) {
    TStepTable Table{};
    for (int D = 0; D <= 8; ++D) {
        const int PX = -Directions[static_cast<std::size_t>(D)].DX;
        const int PY = -Directions[static_cast<std::size_t>(D)].DY;
        for (unsigned Mask = 0; Mask < 512; ++Mask) {
            const auto Free = [Mask](int X, int Y) {
                return (X == 0 && Y == 0) || (Mask & AroundBit(X, Y)) != 0;
            };
            unsigned Steps = 0;
            for (int i = 1; i <= 8; ++i) {
                const int DX = Directions[static_cast<std::size_t>(i)].DX;
                const int DY = Directions[static_cast<std::size_t>(i)].DY;
                if (!Free(DX, DY) ||
                    (!CutsCorners && DX != 0 && DY != 0 && (!Free(DX, 0) || !Free(0, DY))))
                    continue;
                // The step from p to the same cell, when there is one.
                const int EX = DX - PX, EY = DY - PY;
                if (D != 0 && EX >= -1 && EX <= 1 && EY >= -1 && EY <= 1) {
                    const bool FromDiagonal = EX != 0 && EY != 0;
                    const bool Allowed =
                        !FromDiagonal || CutsCorners || (Free(DX, PY) && Free(PX, DY));
                    if (Allowed && (!FromDiagonal || OneCost))
                        continue;
                }
                Steps |= 1u << (i - 1);
            }
            Table.Steps[D][Mask] = static_cast<std::uint8_t>(Steps);
        }
    }
    return Table;
}

template <class Rules> struct TStepTables {
    static constexpr TStepTable AnyCosts = MakeStepTable<Rules::CutsCorners>(false);
    static constexpr TStepTable OneCost = MakeStepTable<Rules::CutsCorners>(true);
};

// Calls Visit with each direction 1..8 as a constant, so that every step's offsets
// and tests are fixed when the loop is compiled.
template <class Visitor, int... I>
inline void EachDirectionOf(Visitor& Visit, std::integer_sequence<int, I...>) {
    (Visit(std::integral_constant<int, I + 1>{}), ...);
}
template <class Visitor> inline void EachDirection(Visitor& Visit) {
    EachDirectionOf(Visit, std::make_integer_sequence<int, 8>{});
}

// The cell state of a search on a grid: the terrain from the grid, G and parent
// from the search's arrays, and the stamps that tell a cell reached by this search.
// The loop reaches cell state only through such a class; the window's map has its
// own (TMapCells, MapSearch.h), so that one loop runs on both.
class TGridCells {
public:
    TGridCells(const TGrid& Grid, TGridSearch& Search, TGridPoint Start, TGridPoint Finish)
        : Grid(Grid), Search(Search), Rows(Grid.RowBits()) {
        Search.Begin(Grid, Start, Finish);
        Gv = Search.Gs();
        Pv = Search.Parents();
        Sp = Search.Stamps();
        T = Grid.Data();
        OpenStamp = Search.Fresh() + TGridSearch::OpenState;
        ClosedStamp = Search.Fresh() + TGridSearch::ClosedState;
        Generation = Search.Fresh() >> 2;
        Stride = Grid.Stride();
        Reciprocal = ((std::size_t{1} << 40) + Stride - 1) / Stride;
        for (int C = 0; C <= LastTerrain; ++C)
            Costs[C] = Grid.Cost(static_cast<std::uint8_t>(C));
    }

    std::size_t Index(TGridPoint P) const { return Grid.Index(P); }
    // The row by a multiplication with the stride's reciprocal, scaled by 2^40 and
    // rounded up, instead of a division on every expansion: for an index below
    // 2^25 (a grid's cells with their frame) its error stays below 2^-15, less than
    // the 1 / Stride that separates the quotient from the next whole number.
    TGridPoint PointAt(std::size_t I) const {
        static_assert((MaxGridSide + 2) * (MaxGridSide + 2) < (1 << 25), "indices below 2^25");
        const std::size_t Y = (I * Reciprocal) >> 40;
        return {static_cast<int>(I - Y * Stride), static_cast<int>(Y)};
    }
    // How far the cell (DX, DY) away lies in memory, wrapping as unsigned.
    std::size_t Offset(int DX, int DY) const {
        return static_cast<std::size_t>(DY) * Stride + static_cast<std::size_t>(DX);
    }
    double CheapestCost() const { return Grid.CheapestCost(); }
    bool UniformCost() const { return Grid.UniformCost(); }
    // The passable cells around P (in the field) as AroundBit's bits.
    unsigned Around(TGridPoint P) const {
        return Rows.Block(static_cast<std::size_t>(P.Y), static_cast<std::size_t>(P.X));
    }

    bool Passable(std::size_t I) const { return T[I] != trWall; }
    bool Fresh(std::size_t I) const { return (Sp[I] >> 2) != Generation; }
    // Passable and not reached yet: a cell the window's search may enter.
    bool Enterable(std::size_t I) const { return Passable(I) && Fresh(I); }
    bool IsOpen(std::size_t I) const { return Sp[I] == OpenStamp; }
    bool IsClosed(std::size_t I) const { return Sp[I] == ClosedStamp; }
    // Asks the memory for what an expansion of I reads first: its G and the
    // stamps of the rows above and below.
    void Prefetch(std::size_t I) const {
        __builtin_prefetch(&Gv[I]);
        __builtin_prefetch(&Sp[I - Stride]);
        __builtin_prefetch(&Sp[I + Stride]);
    }
    // Asks the memory for the state of the cell one step beyond a cell just listed,
    // in the same direction: along a corridor it is the next cell's neighbour, whose
    // lines its expansion would otherwise wait for. G and parent are asked for
    // writing, as the expansion that reaches the cell writes them.
    void PrefetchBeyond(std::size_t I) const {
        __builtin_prefetch(&Sp[I]);
        __builtin_prefetch(&Gv[I], 1);
        __builtin_prefetch(&Pv[I], 1);
    }
    // The finish, next to the expanded cell, may be reached.
    bool FinishOpen(std::size_t I) const { return T[I] != trWall && Sp[I] != ClosedStamp; }
    double Cost(std::size_t I) const { return Costs[T[I]]; }
    double G(std::size_t I) const { return Gv[I]; }
    std::size_t Parent(std::size_t I) const { return Pv[I]; }

    void EnterStart(std::size_t I, double /*H*/, double /*F*/) {
        Gv[I] = 0.0;
        Pv[I] = static_cast<std::uint32_t>(I);
        Sp[I] = OpenStamp;
    }
    void Enter(std::size_t I, double G, double /*F*/, std::size_t From, TGridPoint /*FromP*/) {
        Gv[I] = G;
        Pv[I] = static_cast<std::uint32_t>(From);
        Sp[I] = OpenStamp;
    }
    void Close(std::size_t I) { Sp[I] = ClosedStamp; }
    // The window's search reaches the finish from From without listing it.
    void ReachFinish(std::size_t I, double G, std::size_t From, TGridPoint /*FromP*/) {
        Gv[I] = G;
        Pv[I] = static_cast<std::uint32_t>(From);
        Sp[I] = OpenStamp;
        Search.SetFound(true);
    }
    void TakeFinish() { Search.SetFound(true); }
    void Exhausted() {}

private:
    const TGrid& Grid;
    TGridSearch& Search;
    const TLineBits& Rows;
    double* Gv;
    std::uint32_t* Pv;
    std::uint32_t* Sp;
    const std::uint8_t* T;
    std::uint32_t OpenStamp, ClosedStamp, Generation;
    std::size_t Stride;
    std::size_t Reciprocal;
    double Costs[LastTerrain + 1];
};

// The textbook searches list a cell with the direction it was entered in (0 for the
// start) in the bits above its index: the entry taken from the list gives the steps
// to skip without waiting for the cell's state to come from memory. It is always the
// cell's last entry, whose parent the cell still has: a cheaper route gives a lower or
// equal F, and of equal F the later push leaves first. The list orders entries of
// equal F by their push, never by the cell, so the order is the same.
constexpr int ListedCellBits = 25;
constexpr std::uint32_t ListedCell = (1u << ListedCellBits) - 1;
static_assert((MaxGridSide + 2) * (MaxGridSide + 2) <= int{ListedCell}, "a cell in 25 bits");
template <class Policy> inline std::uint32_t ListedAs(std::size_t Cell, int Direction) {
    if constexpr (Policy::Window || !Policy::ByParent)
        return static_cast<std::uint32_t>(Cell);
    else
        return static_cast<std::uint32_t>(Cell) | static_cast<std::uint32_t>(Direction)
                                                      << ListedCellBits;
}

// A push to a list that may be full tells whether the entry was listed.
template <class List> inline bool PushTo(List& Open, std::uint32_t Cell, double F) {
    if constexpr (std::is_void_v<decltype(Open.Push(Cell, F))>) {
        Open.Push(Cell, F);
        return true;
    } else {
        return Open.Push(Cell, F);
    }
}

// The lowest cost the textbook estimates scale by; the window's estimate needs none.
template <class Policy, class Cells> inline double EstimateScale(const Cells& C) {
    if constexpr (Policy::Window || !Policy::UsesH)
        return 0.0;
    else
        return C.CheapestCost();
}

} // namespace GridDetail

// The one search loop, over the rules, the search's policy, the cell state, the open
// list and an observer. The window's search (TWindowPolicy) runs on a grid with
// TPositionList, and on the window's map with the fast list or the plain list as the
// algorithm reads it (MapSearch.h); the cells are set up by Cells' constructor.
//
// A window list provides Clear(), Count(), CellAt(Position), FAt(Position),
// FindMin() (the first position of lowest F), Push(Cell, F) (false or nothing; false
// when a full list drops the push) and RemoveMin() (FindMin's entry; the last entry
// moves into the hole).
template <class Rules, class Policy, class Cells, class List, class Observer>
TSearchOutcome RunGridLoop(Cells Cell, TGridPoint Start, TGridPoint Finish, List& Open,
                           Observer& Watch) {
    using namespace GridDetail;
    TSearchOutcome Out;
    if constexpr (Policy::Window)
        Open.Clear();
    else
        Open.Clear(Cell.CheapestCost() / 64); // buckets of F a small part of the cheapest step
    const std::size_t S = Cell.Index(Start);
    const std::size_t Fi = Cell.Index(Finish);
    const int StartX = Start.X - Finish.X;
    const int StartY = Start.Y - Finish.Y;
    const double Cheapest = EstimateScale<Policy>(Cell);
    const auto EstimateAt = [&](int X, int Y) {
        if constexpr (Policy::Window)
            return Estimate(X - Finish.X, Y - Finish.Y, StartX, StartY);
        else if constexpr (Policy::UsesH)
            return OctileEstimate<Rules>(X - Finish.X, Y - Finish.Y, Cheapest);
        else
            return 0.0;
    };

    // Steps skipped by the parent need costs that are not below zero (see TStepTable).
    // On a grid of one cost the cost of a step is known without its cell's terrain.
    bool ByParent = false;
    bool OneCost = false;
    double TheCost = 0.0;
    const TStepTable* Steps = nullptr;
    if constexpr (!Policy::Window) {
        ByParent = Policy::ByParent && Cell.CheapestCost() >= 0.0;
        OneCost = Cell.UniformCost();
        TheCost = Cell.CheapestCost();
        Steps = !Policy::Improves || OneCost ? &TStepTables<Rules>::OneCost
                                             : &TStepTables<Rules>::AnyCosts;
    }

    const double StartH = EstimateAt(Start.X, Start.Y);
    const double StartF = Policy::Window ? OpenF(StartH, 0.0) : TextbookF<Policy>(StartH, 0.0);
    Cell.EnterStart(S, StartH, StartF);
    PushTo(Open, static_cast<std::uint32_t>(S), StartF);
    Out.Opened = 1;
    if constexpr (Observer::Active)
        Watch.Opened(Start, 0, 0.0, StartF, Policy::Window ? 1 : 0);

    for (;;) {
        std::size_t Cur;
        unsigned From = 0; // the textbook searches: the direction Cur was entered in
        if constexpr (Policy::Window) {
            if (Open.Count() == 0)
                break;
            const int Best = Open.FindMin();
            Cur = Open.CellAt(Best);
            Cell.Close(Cur);
            if constexpr (Observer::Active) {
                const int Last = Open.Count();
                Watch.Expanded(Cell.PointAt(Cur), Open.FAt(Best), Best,
                               Best < Last ? Cell.PointAt(Open.CellAt(Last)) : NoPoint,
                               Best < Last ? Last : 0);
            }
            Open.RemoveMin();
        } else {
            // A* lists many cells again with a lower F, and their old entries are
            // passed over by the list as whole buckets, the state of the cells
            // kept asked of the memory then; the others list a cell again seldom
            // or never.
            THeapEntry E{};
            if constexpr (Policy::UsesG && Policy::UsesH) {
                if (!Open.PopOpen(
                        E, [&Cell](std::uint32_t C) { return Cell.IsClosed(C & ListedCell); },
                        [&Cell](std::uint32_t C) { Cell.Prefetch(C & ListedCell); }))
                    break;
            } else {
                if (Open.Empty())
                    break;
                E = Open.Pop();
                if (Cell.IsClosed(E.Cell() & ListedCell))
                    continue;
            }
            Cur = E.Cell() & ListedCell;
            From = E.Cell() >> ListedCellBits;
            Cell.Close(Cur);
            if constexpr (Observer::Active)
                Watch.Expanded(Cell.PointAt(Cur), E.F(), 0, NoPoint, 0);
        }
        ++Out.Expanded;
        const TGridPoint CurP = Cell.PointAt(Cur);
        const double CurG = Cell.G(Cur);

        if constexpr (!Policy::Window) {
            if (Cur == Fi) {
                Out.Found = true;
                Out.PathCost = CurG;
                Cell.TakeFinish();
                if constexpr (Observer::Active) {
                    const TGridPoint From = Cell.PointAt(Cell.Parent(Cur));
                    const int DX = CurP.X - From.X, DY = CurP.Y - From.Y;
                    const bool Adjacent = DX >= -1 && DX <= 1 && DY >= -1 && DY <= 1;
                    Watch.Reached(Finish, From, Adjacent ? DirectionOf(DX, DY) : 0, CurG);
                }
                return Out;
            }
        }

        // The window's search recognises the finish when it is generated: the
        // directions after it are never looked at. It lies next to the cell rarely,
        // so the test is well predicted.
        int Last = 8;
        bool Reached = false;
        if constexpr (Policy::Window) {
            const int ToX = Finish.X - CurP.X;
            const int ToY = Finish.Y - CurP.Y;
            if (ToX >= -1 && ToX <= 1 && ToY >= -1 && ToY <= 1 && (ToX | ToY) != 0 &&
                Cell.FinishOpen(Fi)) {
                const int i = DirectionOf(ToX, ToY);
                const bool Blocked = !Rules::CutsCorners && i % 2 == 0 &&
                                     (!Cell.Passable(Cur + Cell.Offset(ToX, 0)) ||
                                      !Cell.Passable(Cur + Cell.Offset(0, ToY)));
                if (!Blocked) {
                    Last = i - 1;
                    Reached = true;
                }
            }
        }

        unsigned Take = 0;
        if constexpr (!Policy::Window) {
            Take = Steps->Steps[ByParent ? From : 0][Cell.Around(CurP)];
        }

        const auto Visit = [&](auto Direction) {
            constexpr int i = decltype(Direction)::value;
            constexpr int DX = Directions[i].DX;
            constexpr int DY = Directions[i].DY;
            const std::size_t N = Cur + Cell.Offset(DX, DY);
            if constexpr (Policy::Window) {
                // One test on the cell: a wall is never entered, and a cell reached
                // already keeps its first route.
                if (i > Last || !Cell.Enterable(N))
                    return;
                if constexpr (!Rules::CutsCorners) {
                    if (i % 2 == 0 && (!Cell.Passable(Cur + Cell.Offset(DX, 0)) ||
                                       !Cell.Passable(Cur + Cell.Offset(0, DY))))
                        return;
                }
            } else if ((Take >> (i - 1) & 1u) == 0) {
                return;
            }
            bool IsFresh = true;
            if constexpr (!Policy::Window) {
                IsFresh = Cell.Fresh(N);
                if (!IsFresh && (!Policy::Improves || !Cell.IsOpen(N)))
                    return;
            }
            double StepCost;
            if (OneCost)
                StepCost = TheCost;
            else
                StepCost = Cell.Cost(N);
            const double NG = GridStepG<Rules, Policy::Window>(StepCost, i, CurG);
            if (!IsFresh && !(NG < Cell.G(N)))
                return;
            const TGridPoint NP{CurP.X + DX, CurP.Y + DY};
            const double H = EstimateAt(NP.X, NP.Y);
            const double F = Policy::Window ? OpenF(H, NG) : TextbookF<Policy>(H, NG);
            Cell.Enter(N, NG, F, Cur, CurP);
            if constexpr (!Policy::Window) {
                if (IsFresh)
                    Cell.PrefetchBeyond(N + Cell.Offset(DX, DY));
            }
            const bool Listed = PushTo(Open, ListedAs<Policy>(N, i), F);
            if (IsFresh) {
                ++Out.Opened;
                if constexpr (Observer::Active) {
                    if constexpr (Policy::Window) {
                        if (Listed)
                            Watch.Opened(NP, i, NG, F, Open.Count());
                        else
                            Watch.Dropped(NP, i, NG, F);
                    } else {
                        Watch.Opened(NP, i, NG, F, 0);
                    }
                }
            } else if constexpr (Observer::Active) {
                Watch.Improved(NP, CurP, NG, F);
            }
        };
        EachDirection(Visit);
        if constexpr (Policy::Window) {
            if (Reached) {
                const int i = Last + 1;
                Out.Found = true;
                Out.PathCost = GridStepG<Rules, true>(Cell.Cost(Fi), i, CurG);
                Cell.ReachFinish(Fi, Out.PathCost, Cur, CurP);
                if constexpr (Observer::Active)
                    Watch.Reached(Finish, CurP, i, Out.PathCost);
                return Out;
            }
        }
    }
    Cell.Exhausted();
    if constexpr (Observer::Active)
        Watch.Exhausted();
    return Out;
}

// The loop on a grid, its state in Search.
template <class Rules, class Policy, class List, class Observer>
TSearchOutcome RunGridLoop(const TGrid& Grid, TGridSearch& Search, TGridPoint Start,
                           TGridPoint Finish, List& Open, Observer& Watch) {
    return RunGridLoop<Rules, Policy>(GridDetail::TGridCells(Grid, Search, Start, Finish), Start,
                                      Finish, Open, Watch);
}

// Jump point search under the octile rules on a grid of one cost: from each jump
// point it runs straight and diagonal lines, stopping at the cells where a route
// may turn (a passable cell beside a straight line after one that is not), and
// lists only those. A diagonal line under these rules turns only into the straight
// lines from its cells, so its cells are not listed themselves: the jump points
// their straight lines find are listed at once, reached from the jump point the
// diagonal started at by a diagonal and then a straight line. The heap and its
// tie-break are the textbook searches'.
template <class Observer>
TSearchOutcome RunJumpSearch(const TGrid& Grid, TGridSearch& Search, TGridPoint Start,
                             TGridPoint Finish, GridDetail::TBestFirstHeap& Open, Observer& Watch) {
    using namespace GridDetail;
    using Rules = TOctileRules;
    using TIndex = std::ptrdiff_t;
    TSearchOutcome Out;
    const TGridCells Cells(Grid, Search, Start, Finish);
    Open.Clear(Grid.CheapestCost() / 64); // buckets of F a small part of the cheapest step
    double* const Gv = Search.Gs();
    std::uint32_t* const Pv = Search.Parents();
    std::uint32_t* const Sp = Search.Stamps();
    const std::uint8_t* const T = Grid.Data();
    const std::uint32_t OpenStamp = Search.Fresh() + TGridSearch::OpenState;
    const std::uint32_t ClosedStamp = Search.Fresh() + TGridSearch::ClosedState;
    const auto W = static_cast<TIndex>(Grid.Stride());
    const auto S = static_cast<TIndex>(Grid.Index(Start));
    const auto Fi = static_cast<TIndex>(Grid.Index(Finish));
    const auto FiX = static_cast<std::size_t>(Finish.X);
    const auto FiY = static_cast<std::size_t>(Finish.Y);
    const double Cost = Grid.CheapestCost();
    const auto Free = [&](TIndex I) __attribute__((always_inline)) {
        return T[I] != trWall;
    };
    const TLineBits& RowBits = Grid.RowBits();
    const TLineScan Rows = RowBits.Scans();
    const TLineScan Columns = Grid.ColumnBits().Scans();
    const auto RowOf = [&](TIndex I) __attribute__((always_inline)) {
        return static_cast<TIndex>(Cells.PointAt(static_cast<std::size_t>(I)).Y);
    };

    // The jump point on the row from (X, Y) in DX, or on the column in DY (its
    // first cell passable): its position along the line, or -1 at a wall, with the
    // sides that turn there. The directions are constants (std::integral_constant),
    // so that every line's offsets are fixed when the loop is compiled.
    using TStop = TLineScan::TStop;
    constexpr std::integral_constant<int, -1> Minus{};
    constexpr std::integral_constant<int, 0> Zero{};
    constexpr std::integral_constant<int, 1> Plus{};
    const auto ScanRow =
        [&, Rows ](auto DX, TIndex X, TIndex Y) __attribute__((always_inline))->TStop {
        const auto UY = static_cast<std::size_t>(Y);
        const auto P = static_cast<std::size_t>(X + DX);
        const std::size_t Stop = UY == FiY ? FiX : TLineScan::None;
        return Rows.Scan<(DX > 0)>(UY, P, Stop);
    };
    const auto ScanColumn =
        [&, Columns ](auto DY, TIndex X, TIndex Y) __attribute__((always_inline))->TStop {
        const auto UX = static_cast<std::size_t>(X);
        const auto P = static_cast<std::size_t>(Y + DY);
        const std::size_t Stop = UX == FiX ? FiY : TLineScan::None;
        return Columns.Scan<(DY > 0)>(UX, P, Stop);
    };

    // A jump point found: its cell at (X, Y), its G by the octile distance from the
    // expanded cell (Diagonal steps and then Straight ones), the line it was found
    // on (along a row or a column) and the sides that turn there.
    struct TFound {
        TIndex J;
        double G;
        std::int32_t X, Y;
        bool AlongRow;
        std::uint8_t Turns;
    };
    TIndex Cur = 0, CX = 0, CY = 0;
    double CurG = 0.0;
    const auto HopG = [&](TIndex Diagonal, TIndex Straight) __attribute__((always_inline)) {
        return Cost * (static_cast<double>(Straight) +
                       static_cast<double>(Diagonal) * Rules::Diagonal) +
               CurG;
    };

    // Lists the jump point found from Cur. One with one way on (a corner: the line
    // ahead blocked and one side turning) is not listed but followed at once, the
    // jump point of its way on reached from it: it keeps its G and parent, and a
    // cheaper route to it later lists it as any other. After a corner every hop is
    // straight, the other way, and its length is its octile distance.
    const auto Reach = [&](const TFound& Jump) {
        TIndex J = Jump.J, JX = Jump.X, JY = Jump.Y;
        TIndex From = Cur, FX = CX, FY = CY;
        double NG = Jump.G;
        bool AlongRow = Jump.AlongRow;
        unsigned Turns = Jump.Turns;
        for (;;) {
            if (Sp[J] == ClosedStamp)
                return;
            const bool IsFresh = (Sp[J] >> 2) != (OpenStamp >> 2);
            if (!IsFresh && !(NG < Gv[J]))
                return;
            // F only for a jump point that is listed (or watched): a corner
            // followed at once needs none.
            const auto FOf = [&] {
                return OctileEstimate<Rules>(static_cast<int>(JX) - Finish.X,
                                             static_cast<int>(JY) - Finish.Y, Cost) +
                       NG;
            };
            Gv[J] = NG;
            Pv[J] = static_cast<std::uint32_t>(From);
            Sp[J] = OpenStamp;
            Out.Opened += IsFresh;
            if constexpr (Observer::Active) {
                const TGridPoint JP{static_cast<int>(JX), static_cast<int>(JY)};
                const TGridPoint FP{static_cast<int>(FX), static_cast<int>(FY)};
                if (IsFresh)
                    Watch.Jumped(JP, FP, NG, FOf());
                else
                    Watch.Improved(JP, FP, NG, FOf());
            }
            constexpr unsigned Sides = TLineScan::TurnsBefore | TLineScan::TurnsAfter;
            if (J == Fi || (Turns & TLineScan::GoesOn) != 0 || (Turns & Sides) == Sides) {
                Open.Push(static_cast<std::uint32_t>(J), FOf());
                return;
            }
            if ((Turns & Sides) == 0)
                return; // nowhere to go on
            const bool Before = (Turns & TLineScan::TurnsBefore) != 0;
            const TStop Next = AlongRow
                                   ? (Before ? ScanColumn(Minus, JX, JY) : ScanColumn(Plus, JX, JY))
                                   : (Before ? ScanRow(Minus, JX, JY) : ScanRow(Plus, JX, JY));
            if (Next.At < 0)
                return;
            const TIndex Hop = AlongRow ? Next.At - JY : Next.At - JX;
            From = J;
            FX = JX;
            FY = JY;
            NG = Cost * static_cast<double>(Hop < 0 ? -Hop : Hop) + NG;
            if (AlongRow)
                JY = Next.At;
            else
                JX = Next.At;
            AlongRow = !AlongRow;
            Turns = Next.Turns;
            J = JY * W + JX;
        }
    };
    // The jump points an expansion finds wait in Found, their cells' state asked of
    // the memory at once, and are listed in the order found when the expansion is
    // done or Found is full: a jump point search's cells lie far apart, and the
    // misses of the caches overlap instead of coming one after another.
    constexpr int FoundSize = 32;
    TFound Waiting[FoundSize];
    int Count = 0;
    const auto ListFound = [&] {
        for (int K = 0; K < Count; ++K)
            Reach(Waiting[K]);
        Count = 0;
    };
    const auto Found = [&](const TFound& Jump) __attribute__((always_inline)) {
        __builtin_prefetch(&Sp[Jump.J]);
        __builtin_prefetch(&Gv[Jump.J]);
        Waiting[Count++] = Jump;
        if (Count == FoundSize)
            ListFound();
    };
    // The straight lines from the cell at (X, Y), Diagonal steps from Cur, whose
    // first cell is passable: the one along the row in DX and the one along the
    // column in DY; each lists the jump point it ends at.
    const auto Row = [&](auto DX, TIndex X, TIndex Y, TIndex Diagonal)
        __attribute__((always_inline)) {
        const TStop S = ScanRow(DX, X, Y);
        if (S.At >= 0)
            Found({Y * W + S.At, HopG(Diagonal, DX > 0 ? S.At - X : X - S.At),
                   static_cast<std::int32_t>(S.At), static_cast<std::int32_t>(Y), true,
                   static_cast<std::uint8_t>(S.Turns)});
    };
    const auto Column = [&](auto DY, TIndex X, TIndex Y, TIndex Diagonal)
        __attribute__((always_inline)) {
        const TStop S = ScanColumn(DY, X, Y);
        if (S.At >= 0)
            Found({S.At * W + X, HopG(Diagonal, DY > 0 ? S.At - Y : Y - S.At),
                   static_cast<std::int32_t>(X), static_cast<std::int32_t>(S.At), false,
                   static_cast<std::uint8_t>(S.Turns)});
    };
    // The diagonal from Cur in (DX, DY), whose first step is free: step by step
    // while no wall stands on or beside the step, with the two straight lines
    // onwards from each of its cells.
    const auto Diagonal = [&](auto DX, auto DY) __attribute__((always_inline)) {
        const TIndex Step = DY * W + DX;
        TIndex I = Cur, X = CX, Y = CY, K = 0;
        do {
            I += Step;
            X += DX;
            Y += DY;
            ++K;
            if (I == Fi) {
                Found({I, HopG(K, 0), static_cast<std::int32_t>(X), static_cast<std::int32_t>(Y),
                       false, 0});
                return;
            }
            const bool OnRow = Free(I + DX), OnColumn = Free(I + DY * W);
            if (OnRow)
                Row(DX, X, Y, K);
            if (OnColumn)
                Column(DY, X, Y, K);
            if (!OnRow || !OnColumn)
                return;
        } while (Free(I + Step));
    };

    Gv[S] = 0.0;
    Pv[S] = static_cast<std::uint32_t>(S);
    Sp[S] = OpenStamp;
    const double StartF = OctileEstimate<Rules>(Start.X - Finish.X, Start.Y - Finish.Y, Cost);
    Open.Push(static_cast<std::uint32_t>(S), StartF);
    Out.Opened = 1;
    if constexpr (Observer::Active)
        Watch.Opened(Start, 0, 0.0, StartF, 0);

    while (!Open.Empty()) {
        const THeapEntry E = Open.Pop();
        Cur = static_cast<TIndex>(E.Cell());
        if (Sp[Cur] == ClosedStamp)
            continue;
        Sp[Cur] = ClosedStamp;
        ++Out.Expanded;
        CY = RowOf(Cur);
        CX = Cur - CY * W;
        if constexpr (Observer::Active)
            Watch.Expanded({static_cast<int>(CX), static_cast<int>(CY)}, E.F(), 0, NoPoint, 0);
        CurG = Gv[Cur];
        if (Cur == Fi) {
            Out.Found = true;
            Out.PathCost = CurG;
            Search.SetFound(true);
            if constexpr (Observer::Active)
                Watch.Reached(Finish, Grid.PointAt(Pv[Cur]), 0, CurG);
            return Out;
        }

        // The directions worth following: all eight from the start; else onwards
        // along the straight line that led here (every jump point but the finish
        // is reached along a row or a column), and the turns to a side where the
        // cell behind is a wall. Where it is passable, the diagonal from the cell
        // before this one reaches the side as cheaply, so the turns are skipped.
        // The passable cells around come from the row bits, one block.
        const unsigned Around =
            RowBits.Block(static_cast<std::size_t>(CY), static_cast<std::size_t>(CX));
        const auto Passable = [Around](int DX, int DY) __attribute__((always_inline)) {
            return (Around & AroundBit(DX, DY)) != 0;
        };
        const auto Follow = [&](auto DX, auto DY) __attribute__((always_inline)) {
            if (!Passable(DX, DY))
                return;
            if constexpr (DX == 0)
                Column(DY, CX, CY, 0);
            else if constexpr (DY == 0)
                Row(DX, CX, CY, 0);
            else if (Passable(DX, 0) && Passable(0, DY))
                Diagonal(DX, DY);
        };
        // Onwards in (DX, DY), a row's or a column's direction.
        const auto Onwards = [&](auto DX, auto DY) __attribute__((always_inline)) {
            Follow(DX, DY);
            if constexpr (DY == 0) {
                if (!Passable(-DX, -1)) {
                    Follow(DX, Minus);
                    Follow(Zero, Minus);
                }
                if (!Passable(-DX, 1)) {
                    Follow(DX, Plus);
                    Follow(Zero, Plus);
                }
            } else {
                if (!Passable(-1, -DY)) {
                    Follow(Minus, DY);
                    Follow(Minus, Zero);
                }
                if (!Passable(1, -DY)) {
                    Follow(Plus, DY);
                    Follow(Plus, Zero);
                }
            }
        };
        if (Cur == S) {
            Follow(Zero, Minus);
            Follow(Plus, Minus);
            Follow(Plus, Zero);
            Follow(Plus, Plus);
            Follow(Zero, Plus);
            Follow(Minus, Plus);
            Follow(Minus, Zero);
            Follow(Minus, Minus);
        } else {
            const auto From = static_cast<TIndex>(Pv[Cur]);
            const TIndex FY = RowOf(From);
            const TIndex AX = CX - (From - FY * W), AY = CY - FY;
            if ((AX < 0 ? -AX : AX) > (AY < 0 ? -AY : AY)) {
                if (AX > 0)
                    Onwards(Plus, Zero);
                else
                    Onwards(Minus, Zero);
            } else if (AY > 0) {
                Onwards(Zero, Plus);
            } else {
                Onwards(Zero, Minus);
            }
        }
        ListFound();
    }
    if constexpr (Observer::Active)
        Watch.Exhausted();
    return Out;
}

// Runs the search Algorithm under Rules with any observer. The caller has checked
// RefusalOf.
template <class Observer>
TSearchOutcome RunGridSearch(const TGrid& Grid, TGridSearch& Search, TGridPoint Start,
                             TGridPoint Finish, TRules Rules, TAlgorithm Algorithm,
                             Observer& Watch) {
    using namespace GridDetail;
    const auto Under = [&](auto RulesTag) {
        using R = decltype(RulesTag);
        switch (Algorithm) {
        case TAlgorithm::AstarGrid:
            if (TGridSearch::FitsFieldList(Grid))
                return RunGridLoop<R, TWindowPolicy>(Grid, Search, Start, Finish,
                                                     Search.FieldList(), Watch);
            return RunGridLoop<R, TWindowPolicy>(Grid, Search, Start, Finish, Search.WindowList,
                                                 Watch);
        case TAlgorithm::Astar:
            return RunGridLoop<R, TAstarPolicy>(Grid, Search, Start, Finish, Search.Heap, Watch);
        case TAlgorithm::Dijkstra:
            return RunGridLoop<R, TDijkstraPolicy>(Grid, Search, Start, Finish, Search.Heap, Watch);
        case TAlgorithm::Greedy:
            return RunGridLoop<R, TGreedyPolicy>(Grid, Search, Start, Finish, Search.Heap, Watch);
        case TAlgorithm::Jps:
            return RunJumpSearch(Grid, Search, Start, Finish, Search.Heap, Watch);
        }
        return TSearchOutcome{};
    };
    return Rules == TRules::Octile ? Under(TOctileRules{}) : Under(TWindowRules{});
}

// SPDX-License-Identifier: MIT
// The textbook searches' open list against a plain ordered set: whatever the F
// values, their spread and the order of pushes and pops, entries leave by the
// lowest F and, among equal F, the one pushed last.

#include "GridLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using GridDetail::TBestFirstHeap;
using GridDetail::THeapEntry;

// F, then the later push first (a higher push number), then the cell.
using TOracle = std::set<std::tuple<double, std::int64_t, std::uint32_t>>;

struct TListCase {
    const char* Name;
    double Width;    // passed to Clear
    double PushOdds; // of a push rather than a pop, while both are possible
    // The next F to push, from the last F taken from the list.
    std::function<double(std::mt19937_64&, double Last)> Next;
};

void PrintTo(const TListCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// A step of a unit-cost octile search: F stays, or rises by one of the few sums of
// straight and diagonal steps.
double LatticeStep(std::mt19937_64& R, double Last) {
    static const double Rises[] = {
        0, 0, 0, 2 - std::sqrt(2.0), 2 * std::sqrt(2.0) - 2, std::sqrt(2.0), 2, 2 * std::sqrt(2.0)};
    return Last + Rises[R() % 8];
}

const TListCase ListCases[] = {
    {"OneF", 1.0 / 64, 0.6, [](std::mt19937_64&, double) { return 7.5; }},
    {"Lattice", 1.0 / 64, 0.6, LatticeStep},
    {"LatticeCoarse", 16, 0.55, LatticeStep},
    // F that falls below the bucket being taken, as a greedy search's does, and
    // the rounding of a sum a little below the F taken.
    {"Falling", 1.0 / 64, 0.6,
     [](std::mt19937_64& R, double Last) { return Last - static_cast<double>(R() % 5) * 0.25; }},
    {"JustBelow", 1.0 / 64, 0.6,
     [](std::mt19937_64& R, double Last) {
         return R() % 3 == 0 ? std::nextafter(Last, -INFINITY) : Last + 0.5;
     }},
    // Far beyond the ring of buckets, and back within it.
    {"FarApart", 1.0 / 64, 0.5,
     [](std::mt19937_64& R, double Last) {
         return R() % 4 == 0 ? Last + static_cast<double>(R() % 100000) : Last + 0.01;
     }},
    // A search whose F climbs past the entries pushed beyond the ring.
    {"ClimbsPastFar", 1.0 / 64, 0.5,
     [](std::mt19937_64& R, double Last) {
         return R() % 8 == 0 ? Last + 70 + static_cast<double>(R() % 50)
                             : Last + 0.25 * static_cast<double>(R() % 4);
     }},
    {"Huge", 1.0, 0.5,
     [](std::mt19937_64& R, double) { return std::ldexp(static_cast<double>(R() % 7), 1000); }},
    {"SignsAndZeros", 0.25, 0.5,
     [](std::mt19937_64& R, double) {
         static const double Values[] = {-0.0, 0.0, -3.5, -1e-300, 1e-300, 2.0, -1e12, 1e12};
         return Values[R() % 8];
     }},
    {"Random", 1e-3, 0.5,
     [](std::mt19937_64& R, double) { return static_cast<double>(R() % 1000000) / 997.0; }},
};

class BestFirstList : public testing::TestWithParam<TListCase> {};

TEST_P(BestFirstList, LeavesInTheOrderOfFThenTheLaterPush) {
    const TListCase& C = GetParam();
    std::mt19937_64 R(42);
    TBestFirstHeap List;
    // Three rounds on one list, the first two left with entries in it, as a search
    // that reaches its finish leaves them.
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        List.Clear(C.Width);
        TOracle Want;
        std::int64_t Pushed = 0;
        double Last = 1000;
        const int Steps = Round < 2 ? 3000 : 20000;
        for (int Step = 0; Step < Steps || (Round == 2 && !Want.empty()); ++Step) {
            const bool Push =
                Step < Steps &&
                (Want.empty() || std::uniform_real_distribution<>(0, 1)(R) < C.PushOdds);
            if (Push) {
                const double F = C.Next(R, Last);
                const auto Cell = static_cast<std::uint32_t>(R() % 1000);
                List.Push(Cell, F);
                Want.insert({F, -Pushed, Cell});
                ++Pushed;
                continue;
            }
            ASSERT_FALSE(List.Empty());
            const THeapEntry E = List.Pop();
            const auto& [F, Order, Cell] = *Want.begin();
            ASSERT_EQ(E.Cell(), Cell) << "pop " << Step << ", pushed " << -Order;
            ASSERT_EQ(E.F(), F);
            Last = F;
            Want.erase(Want.begin());
            ASSERT_EQ(List.Size(), Want.size());
        }
    }
    EXPECT_TRUE(List.Empty());
}

// As a search takes them: the entries of closed cells are passed over, wherever
// they lie when their cells are closed, and a cell taken is closed for good. Half
// the pushes list an open cell again that was listed a little before, as a search
// lists a cell given a cheaper route; a closed cell is never listed.
TEST_P(BestFirstList, PassesOverTheEntriesOfClosedCells) {
    const TListCase& C = GetParam();
    std::mt19937_64 R(7);
    TBestFirstHeap List;
    constexpr std::uint32_t Cells = 1 << 16;
    std::vector<bool> Closed;
    const auto IsClosed = [&Closed](std::uint32_t Cell) { return static_cast<bool>(Closed[Cell]); };
    // The search asks the memory for the state of each cell it is told of: only
    // entries kept, of open cells, are worth it.
    const auto Coming = [&Closed](std::uint32_t Cell) {
        EXPECT_FALSE(Closed[Cell]) << "told of closed cell " << Cell;
    };
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        List.Clear(C.Width);
        Closed.assign(Cells, false);
        TOracle Want;
        std::uint32_t Recent[64] = {};
        std::int64_t Pushed = 0;
        double Last = 1000;
        const int Steps = Round < 2 ? 3000 : 20000;
        for (int Step = 0; Step < Steps || !Want.empty(); ++Step) {
            if (Step < Steps &&
                (Want.empty() || std::uniform_real_distribution<>(0, 1)(R) < C.PushOdds)) {
                const double F = C.Next(R, Last);
                auto Cell =
                    R() % 2 == 0 ? Recent[R() % 64] : static_cast<std::uint32_t>(R() % Cells);
                while (Closed[Cell])
                    Cell = static_cast<std::uint32_t>(R() % Cells);
                Recent[Pushed % 64] = Cell;
                List.Push(Cell, F);
                Want.insert({F, -Pushed, Cell});
                ++Pushed;
                continue;
            }
            while (!Want.empty() && Closed[std::get<2>(*Want.begin())])
                Want.erase(Want.begin());
            THeapEntry E{};
            ASSERT_EQ(List.PopOpen(E, IsClosed, Coming), !Want.empty()) << "pop " << Step;
            if (Want.empty())
                continue;
            const auto& [F, Order, Cell] = *Want.begin();
            ASSERT_EQ(E.Cell(), Cell) << "pop " << Step << ", pushed " << -Order;
            ASSERT_EQ(E.F(), F);
            Last = F;
            Closed[Cell] = true;
            Want.erase(Want.begin());
        }
        THeapEntry E{};
        EXPECT_FALSE(List.PopOpen(E, IsClosed, Coming));
        EXPECT_TRUE(List.Empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, BestFirstList, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<TListCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace

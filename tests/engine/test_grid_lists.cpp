// SPDX-License-Identifier: MIT
// The window's list on lists far longer than the window's map gives: against an
// ordered set of (F, position), the same entry of lowest F and the same entry
// moving into each hole, through growth, drains and restarts.

#include "GridLists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The list as a search sees it, kept the obvious way.
class TOrderedList {
public:
    void Clear() {
        Order.clear();
        Entries.assign(1, {0, 0.0});
    }
    int Count() const { return static_cast<int>(Entries.size()) - 1; }
    int FindMin() const { return Order.begin()->second; }
    std::uint32_t CellAt(int P) const { return Entries[static_cast<std::size_t>(P)].first; }
    void Push(std::uint32_t Cell, double F) {
        Entries.push_back({Cell, F});
        Order.insert({F, Count()});
    }
    void RemoveMin() {
        const int P = FindMin();
        const int Last = Count();
        Order.erase(Order.begin());
        if (P < Last) {
            Order.erase({Entries.back().second, Last});
            Order.insert({Entries.back().second, P});
            Entries[static_cast<std::size_t>(P)] = Entries.back();
        }
        Entries.pop_back();
    }

private:
    std::set<std::pair<double, int>> Order; // equal Fs, either zero too, by position
    std::vector<std::pair<std::uint32_t, double>> Entries{{0, 0.0}};
};

struct TLongListCase {
    const char* Name;
    int Length;      // pushes a round
    int PushPercent; // of the operations while pushes are left; the rest remove
    int Distinct;    // different Fs: few give many ties
    bool Zeros;      // half the Fs of 0 are -0
};

const TLongListCase LongListCases[] = {
    {"GrowsPastFourLevels", 120000, 90, 50, false}, // every growth of the tree
    {"NearlyAllTied", 20000, 70, 2, false},         // the first position decides
    {"BothZeros", 20000, 60, 3, true},              // -0 and +0 are one F
    {"ManyDistinct", 30000, 55, 100000, false},     // holes all over, few ties
};

void PrintTo(const TLongListCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class WindowListOnLongLists : public testing::TestWithParam<TLongListCase> {};

TEST_P(WindowListOnLongLists, KeepsTheOrderOfTheObviousList) {
    const TLongListCase& K = GetParam();
    std::mt19937 Random(7);
    GridDetail::TPositionList List;
    TOrderedList Want;
    // Three rounds on the same list, the first two cleared while still long.
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        List.Clear();
        Want.Clear();
        const int Stop = Round < 2 ? K.Length / 2 : 0;
        int Pushed = 0;
        for (int Step = 0; Pushed < K.Length || Want.Count() > Stop; ++Step) {
            const bool Push =
                Pushed < K.Length &&
                (Want.Count() == 0 || static_cast<int>(Random() % 100) < K.PushPercent);
            if (Push) {
                double F = static_cast<double>(Random() % static_cast<unsigned>(K.Distinct)) / 4;
                if (K.Zeros && F == 0.0 && Random() % 2 == 0)
                    F = -0.0;
                const auto Cell = static_cast<std::uint32_t>(Random());
                List.Push(Cell, F);
                Want.Push(Cell, F);
                ++Pushed;
            } else {
                ASSERT_EQ(List.FindMin(), Want.FindMin()) << "step " << Step;
                List.RemoveMin();
                Want.RemoveMin();
            }
            ASSERT_EQ(List.Count(), Want.Count());
            if (Step % 4999 == 0) {
                for (int P = 1; P <= Want.Count(); ++P)
                    ASSERT_EQ(List.CellAt(P), Want.CellAt(P))
                        << "position " << P << ", step " << Step;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowListOnLongLists, testing::ValuesIn(LongListCases),
                         [](const testing::TestParamInfo<TLongListCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace

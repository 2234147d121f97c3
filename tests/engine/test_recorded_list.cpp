// SPDX-License-Identifier: MIT
// The open list rebuilt from a record, held against the list the search itself
// kept: the search runs with a list that notes its own entries every time the
// loop asks it for the minimum, which is once after every step.
#include "Cheapest.h"
#include "Generators.h"
#include "MapSearch.h"
#include "OpenList.h"
#include "RecordedList.h"
#include "SearchRecord.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The plain list, noting what it holds before each expansion and which
// position the expansion takes.
struct TWatchedList {
    TPlainOpenList Inner;
    std::vector<std::vector<TGridPoint>> Before; // [k]: the entries after step k
    std::vector<int> Chosen;                     // [k]: the position step k + 1 takes

    TWatchedList(const TMap& Map, int Capacity) : Inner(Map, Capacity) {}
    void Clear() { Inner.Clear(); }
    int Count() const { return Inner.Count(); }
    std::uint32_t CellAt(int Position) const { return Inner.CellAt(Position); }
    double FAt(int Position) const { return Inner.FAt(Position); }
    int FindMin() {
        Before.push_back(Entries());
        Chosen.push_back(Inner.FindMin());
        return Chosen.back();
    }
    bool Push(std::uint32_t Cell, double F) { return Inner.Push(Cell, F); }
    void RemoveMin() { Inner.RemoveMin(); }
    std::vector<TGridPoint> Entries() const {
        std::vector<TGridPoint> E;
        for (int P = 1; P <= Count(); ++P)
            E.push_back(SearchDetail::MapPoint(CellAt(P)));
        return E;
    }
};

struct TListCase {
    const char* Name;
    TMapKind Kind;
    std::uint64_t Seed;
    int Capacity; // below the field: pushes are dropped
};

class RecordedList : public ::testing::TestWithParam<TListCase> {};

TEST_P(RecordedList, IsTheListTheSearchKept) {
    const TListCase& C = GetParam();
    TTestGrid T;
    TGridPoint Start, Finish;
    GenerateMap({C.Kind, C.Seed, std::nullopt}, std::nullopt, std::nullopt, T.Map, Start, Finish);
    ResetForSearch(T.Map);
    TSearchRecord Record;
    TSearchRecorder Recorder(Record, Start, Finish);
    TWatchedList List(T.Map, C.Capacity);
    RunMapSearch(Start, Finish, T.Map, List, Recorder);
    ASSERT_EQ(static_cast<int>(List.Before.size()), Record.Steps());
    ASSERT_GT(Record.Steps(), 1);

    for (int Step = 0; Step <= Record.Steps(); ++Step) {
        SCOPED_TRACE("after step " + std::to_string(Step));
        const std::vector<TGridPoint>& Kept =
            Step < Record.Steps() ? List.Before[static_cast<std::size_t>(Step)] : List.Entries();
        const std::vector<TListEntry> Rebuilt = OpenListAfter(Record, Step);
        ASSERT_EQ(Rebuilt.size(), Kept.size());
        for (std::size_t i = 0; i < Kept.size(); ++i) {
            ASSERT_TRUE(PointsEqual(Rebuilt[i].Cell, Kept[i])) << "position " << i + 1;
            // A cell's values never change once it is open: the map has them.
            const TCell& Cell = CellAt(T.Map, Kept[i]);
            ASSERT_EQ(Rebuilt[i].G, Cell.G);
            ASSERT_EQ(Rebuilt[i].F, Cell.F);
        }
        const int Next =
            Step < Record.Steps() ? List.Chosen[static_cast<std::size_t>(Step)] - 1 : -1;
        EXPECT_EQ(NextChosen(Record, Rebuilt, Step), Next);
        if (Step > 0) {
            EXPECT_EQ(static_cast<int>(Rebuilt.size()),
                      Record.ListSizes[static_cast<std::size_t>(Step) - 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, RecordedList,
                         ::testing::Values(TListCase{"Empty", TMapKind::Empty, 1, OpenListCapacity},
                                           TListCase{"Weights", TMapKind::Weights, 7,
                                                     OpenListCapacity},
                                           TListCase{"Maze", TMapKind::Maze, 3, OpenListCapacity},
                                           TListCase{"Rooms", TMapKind::Rooms, 5, OpenListCapacity},
                                           TListCase{"FullList", TMapKind::Random, 2, 40}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The worked example's third step: (11, 11) at 4 and (12, 11) at 10 tie on F,
// and the lower position is the one taken; then (12, 11) moves into the hole.
TEST(RecordedListWorkedExample, TieAndMove) {
    TTestGrid T;
    ResetForSearch(T.Map);
    const TSearchRecord Record = RecordSearch({10, 10}, {13, 12}, T.Map);
    const std::vector<TListEntry> After2 = OpenListAfter(Record, 2);
    ASSERT_EQ(After2.size(), 10u);
    EXPECT_TRUE(PointsEqual(After2[2].Cell, {9, 9})); // moved from 8 to 3
    EXPECT_TRUE(PointsEqual(After2[3].Cell, {11, 11}));
    EXPECT_TRUE(PointsEqual(After2[9].Cell, {12, 11}));
    EXPECT_EQ(After2[3].F, After2[9].F);
    EXPECT_EQ(NextChosen(Record, After2, 2), 3);
    const std::vector<TListEntry> After3 = OpenListAfter(Record, 3);
    EXPECT_TRUE(PointsEqual(After3[3].Cell, {12, 11}));
    // Outside the steps: the nearer end.
    EXPECT_EQ(OpenListAfter(Record, -5).size(), 1u);
    EXPECT_EQ(OpenListAfter(Record, 99).size(), OpenListAfter(Record, Record.Steps()).size());
    EXPECT_EQ(NextChosen(Record, After3, Record.Steps()), -1);
}

TEST(RecordedListWorkedExample, StepsOfACell) {
    TTestGrid T;
    ResetForSearch(T.Map);
    const TSearchRecord Record = RecordSearch({10, 10}, {13, 12}, T.Map);
    struct {
        TGridPoint Cell;
        int Opened, Expanded;
    } const Cases[] = {
        {{10, 10}, 0, 1},                                        // the start
        {{11, 10}, 1, 2},   {{12, 11}, 2, 4}, {{13, 11}, 4, -1}, // opened in the last step
        {{13, 12}, -1, -1}, // the finish is reached, never opened
        {{30, 30}, -1, -1},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(StepOpened(Record, C.Cell), C.Opened) << C.Cell.X << "," << C.Cell.Y;
        EXPECT_EQ(StepExpanded(Record, C.Cell), C.Expanded) << C.Cell.X << "," << C.Cell.Y;
    }
}

} // namespace

namespace {

// The window's search recorded through the searches of any grid shows, step by
// step, the marks the window's own recorded search shows; Dijkstra's route costs
// what the cheapest-cost search finds.
TEST(RecordedGridSearch, StepsAsTheWindowsSearch) {
    for (const TMapKind Kind : {TMapKind::Weights, TMapKind::Maze, TMapKind::Rooms}) {
        SCOPED_TRACE(MapKindInfo(Kind).Name);
        TTestGrid T;
        TGridPoint Start, Finish;
        GenerateMap({Kind, 11, std::nullopt}, std::nullopt, std::nullopt, T.Map, Start, Finish);
        TRecordedSearch Window(T.Map, Start, Finish);
        TRecordedSearch Grid(T.Map, Start, Finish, TRules::AstarGrid, TAlgorithm::AstarGrid);
        ASSERT_EQ(Grid.Expansions(), Window.Expansions());
        ASSERT_EQ(Grid.Found(), Window.Found());
        for (int Step = 0; Step <= Window.Expansions() + 1; ++Step) {
            const TMap& A = Window.MapAt(Step);
            const TMap& B = Grid.MapAt(Step);
            for (int X = 1; X <= MapSize; ++X)
                for (int Y = 1; Y <= MapSize; ++Y)
                    ASSERT_EQ(A[X][Y].Mark, B[X][Y].Mark)
                        << "step " << Step << " cell " << X << "," << Y;
        }
        EXPECT_EQ(Grid.PathLength(), Window.PathLength());

        TRecordedSearch Cheapest(T.Map, Start, Finish, TRules::AstarGrid, TAlgorithm::Dijkstra);
        const std::optional<double> Cost = CheapestCost(T.Map, Start, Finish);
        ASSERT_EQ(Cheapest.Found(), Cost.has_value());
        if (Cost) {
            EXPECT_NEAR(Cheapest.PathCost(), *Cost, 1e-9);
        }
        EXPECT_TRUE(PointsEqual(Cheapest.Route().front(), Start));
        EXPECT_TRUE(PointsEqual(Cheapest.Route().back(), Finish));
    }
}

TEST(RecordedGridSearch, RefusedSearch) {
    TTestGrid T;
    SetTerrain(T.Map[5][5], trWeight1); // two costs: no jump points
    EXPECT_THROW(TRecordedSearch(T.Map, {1, 1}, {9, 9}, TRules::Octile, TAlgorithm::Jps),
                 std::invalid_argument);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "MapSearch.h"
#include "OpenList.h"
#include "SearchRecord.h"
#include "SearchReport.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The worked example, step by step, as it is written on paper: every field cell
// free, start (10, 10), finish (13, 12); values to three decimals.
struct TOpening {
    TGridPoint Cell;
    double G, F;
    int Position;
};
struct TStep {
    TGridPoint Cell;
    double F;
    int Position;
    TGridPoint Moved; // into Position, from MovedFrom; 0 when nothing moves
    int MovedFrom;
    std::vector<TOpening> Opened;
};

constexpr TGridPoint Start{10, 10};
constexpr TGridPoint Finish{13, 12};

const std::vector<TStep> WorkedSteps{
    {{10, 10},
     3.0,
     1,
     NoPoint,
     0,
     {{{10, 9}, 1, 4.003, 1},
      {{11, 9}, 1.42, 4.425, 2},
      {{11, 10}, 1, 3.002, 3},
      {{11, 11}, 1.42, 3.421, 4},
      {{10, 11}, 1, 4.003, 5},
      {{9, 11}, 1.42, 5.425, 6},
      {{9, 10}, 1, 5.002, 7},
      {{9, 9}, 1.42, 5.421, 8}}},
    {{11, 10},
     3.002,
     3,
     {9, 9},
     8,
     {{{12, 9}, 2.42, 5.427, 8}, {{12, 10}, 2, 4.004, 9}, {{12, 11}, 2.42, 3.421, 10}}},
    // (11, 11) and (12, 11) tie at 3.421: the lower position wins.
    {{11, 11},
     3.421,
     4,
     {12, 11},
     10,
     {{{12, 12}, 2.84, 3.842, 10}, {{11, 12}, 2.42, 4.424, 11}, {{10, 12}, 2.84, 5.846, 12}}},
    {{12, 11}, 3.421, 4, {10, 12}, 12, {{{13, 10}, 3.84, 5.846, 12}, {{13, 11}, 3.42, 4.423, 13}}},
};

bool Same(TGridPoint A, TGridPoint B) {
    return PointsEqual(A, B);
}

void ExpectWorkedSteps(const TSearchRecord& R) {
    ASSERT_TRUE(R.Found);
    ASSERT_EQ(R.Steps(), 4);
    EXPECT_EQ(R.ListSizes, (std::vector<int>{8, 10, 12, 13}));
    const TSearchEvent& First = R.Events[0];
    EXPECT_EQ(First.Kind, TSearchEventKind::Opened);
    EXPECT_TRUE(Same(First.Cell, Start));
    EXPECT_EQ(First.Direction, 0);
    EXPECT_EQ(First.F, 3.0);
    EXPECT_EQ(First.Position, 1);
    for (int K = 1; K <= R.Steps(); ++K) {
        SCOPED_TRACE("step " + std::to_string(K));
        const TStep& W = WorkedSteps[static_cast<std::size_t>(K - 1)];
        std::size_t I = R.StepFirst(K);
        const TSearchEvent& X = R.Events[I++];
        ASSERT_EQ(X.Kind, TSearchEventKind::Expanded);
        EXPECT_TRUE(Same(X.Cell, W.Cell));
        EXPECT_NEAR(X.F, W.F, 0.0005);
        EXPECT_EQ(X.Position, W.Position);
        EXPECT_TRUE(Same(X.Moved, W.Moved));
        EXPECT_EQ(X.MovedFrom, W.MovedFrom);
        for (const TOpening& O : W.Opened) {
            ASSERT_LT(I, R.StepLast(K));
            const TSearchEvent& E = R.Events[I++];
            EXPECT_EQ(E.Kind, TSearchEventKind::Opened);
            EXPECT_TRUE(Same(E.Cell, O.Cell)) << E.Cell.X << "," << E.Cell.Y;
            EXPECT_TRUE(Same(E.Parent, W.Cell));
            EXPECT_NEAR(E.G, O.G, 0.0005);
            EXPECT_NEAR(E.F, O.F, 0.0005);
            EXPECT_EQ(E.Position, O.Position);
        }
        if (K == 4) {
            // Direction 4 reaches the finish and ends the search.
            ASSERT_LT(I, R.StepLast(K));
            const TSearchEvent& E = R.Events[I++];
            EXPECT_EQ(E.Kind, TSearchEventKind::Reached);
            EXPECT_TRUE(Same(E.Cell, Finish));
            EXPECT_TRUE(Same(E.Parent, {12, 11}));
            EXPECT_EQ(E.Direction, 4);
            EXPECT_NEAR(E.G, 3.84, 0.0005);
        }
        EXPECT_EQ(I, R.StepLast(K));
    }
}

// Both lists, the one the program searches with and the plain one with the 500
// slots the algorithm is written with, report the worked example's steps.
TEST(RecordedSearch, FastListGivesTheWorkedSteps) {
    TTestGrid T;
    ResetForSearch(T.Map);
    ExpectWorkedSteps(RecordSearch(Start, Finish, T.Map));
}

TEST(RecordedSearch, PlainListOfFiveHundredGivesTheWorkedSteps) {
    TTestGrid T;
    ResetForSearch(T.Map);
    TSearchRecord R;
    TSearchRecorder Recorder(R, Start, Finish);
    TPlainOpenList List(T.Map, 500);
    ASSERT_TRUE(RunMapSearch(Start, Finish, T.Map, List, Recorder).Found);
    ExpectWorkedSteps(R);
}

// After step K the cells expanded in steps 1..K are closed, the cells opened and not
// expanded are open with the step's G and F, and nothing else is marked.
TEST(RebuildSearch, ShowsEachWorkedStep) {
    TTestGrid Searched;
    ResetForSearch(Searched.Map);
    const TSearchRecord R = RecordSearch(Start, Finish, Searched.Map);
    ASSERT_EQ(R.Steps(), 4);
    for (int K = 0; K <= 4; ++K) {
        SCOPED_TRACE("after step " + std::to_string(K));
        TTestGrid T;
        ResetForSearch(T.Map);
        RebuildSearch(T.Map, R, K);
        std::vector<TGridPoint> Open{Start}, Closed;
        for (int S = 1; S <= K; ++S) {
            const TStep& W = WorkedSteps[static_cast<std::size_t>(S - 1)];
            for (const TOpening& O : W.Opened) {
                Open.push_back(O.Cell);
                const TCell& C = T.At(O.Cell.X, O.Cell.Y);
                EXPECT_NEAR(C.G, O.G, 0.0005);
                EXPECT_NEAR(C.F, O.F, 0.0005);
                EXPECT_TRUE(Same(C.Parent, W.Cell));
            }
            Closed.push_back(W.Cell);
        }
        int Marked = 0;
        const auto IsClosed = [&Closed](TGridPoint P) {
            return std::any_of(Closed.begin(), Closed.end(),
                               [P](TGridPoint Q) { return Same(P, Q); });
        };
        for (TGridPoint P : Open) {
            const std::uint8_t Want = K == 4 && Same(P, Start) ? mkStart
                                      : IsClosed(P)            ? mkClosed
                                                               : mkOpen;
            EXPECT_EQ(T.At(P.X, P.Y).Mark, Want) << P.X << "," << P.Y;
        }
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                Marked += T.At(X, Y).Mark != mkNone;
        EXPECT_EQ(Marked, static_cast<int>(Open.size()) + 1); // and the finish
        EXPECT_EQ(T.At(Finish.X, Finish.Y).Mark, mkFinish);
        EXPECT_TRUE(Same(T.At(Finish.X, Finish.Y).Parent, K == 4 ? TGridPoint{12, 11} : NoPoint));
        EXPECT_EQ(T.At(Start.X, Start.Y).H, 3.0);
    }
    TTestGrid Last;
    ResetForSearch(Last.Map);
    RebuildSearch(Last.Map, R, R.Steps());
    EXPECT_EQ(FirstDifference(Last.Map, Searched.Map), "");
}

// A search that runs the list empty ends its last step with the start's mark, and
// a push to a full list still marks the cell.
TEST(RecordedSearch, EndsAndDropsAreRecorded) {
    TTestGrid T;
    for (int Y = 1; Y <= MapSize; ++Y)
        T.SetTerrain(4, Y, trWall);
    ResetForSearch(T.Map);
    TSearchRecord R;
    TSearchRecorder Recorder(R, {2, 2}, {30, 30});
    TPlainOpenList List(T.Map, 5);
    EXPECT_FALSE(RunMapSearch({2, 2}, {30, 30}, T.Map, List, Recorder).Found);
    EXPECT_FALSE(R.Found);
    EXPECT_EQ(R.Events.back().Kind, TSearchEventKind::Exhausted);
    EXPECT_EQ(R.ListSizes.back(), 0);
    int Dropped = 0;
    for (const TSearchEvent& E : R.Events)
        if (E.Kind == TSearchEventKind::Dropped) {
            ++Dropped;
            EXPECT_EQ(T.At(E.Cell.X, E.Cell.Y).Mark, mkOpen);
        }
    EXPECT_GT(Dropped, 0);

    TTestGrid Again;
    for (int Y = 1; Y <= MapSize; ++Y)
        Again.SetTerrain(4, Y, trWall);
    ResetForSearch(Again.Map);
    RebuildSearch(Again.Map, R, R.Steps() - 1);
    EXPECT_EQ(Again.At(2, 2).Mark, mkClosed); // the end is not there yet
    RebuildSearch(Again.Map, R, R.Steps() + 5);
    EXPECT_EQ(FirstDifference(Again.Map, T.Map), "");
}

// The recorded search ends with the map the Find command leaves, path and all, on
// copies of its own; its path cells are the cells marked as the path, a chain of
// neighbours from the start to the finish.
struct TEndCase {
    const char* Name;
    void (*Build)(TTestGrid&);
    TGridPoint From, To;
};

void OpenField(TTestGrid&) {}
void WallWithGap(TTestGrid& T) {
    for (int Y = 1; Y <= MapSize; ++Y)
        if (Y != 50)
            T.SetTerrain(20, Y, trWall);
    T.SetTerrain(25, 10, trWeight1);
}
void FinishBoxedIn(TTestGrid& T) {
    for (int i = 1; i <= 8; ++i)
        T.SetTerrain(30 + Directions[i].DX, 30 + Directions[i].DY, trWall);
}

bool Adjacent(TGridPoint A, TGridPoint B) {
    const int DX = A.X - B.X, DY = A.Y - B.Y;
    return !Same(A, B) && DX >= -1 && DX <= 1 && DY >= -1 && DY <= 1;
}

TEST(RecordedSearch, EndsAsTheFindCommandLeavesTheMap) {
    const TEndCase Cases[] = {{"open field", OpenField, {5, 40}, {45, 12}},
                              {"wall with a gap", WallWithGap, {3, 3}, {40, 5}},
                              {"next to each other", OpenField, {7, 7}, {8, 8}},
                              {"finish boxed in", FinishBoxedIn, {2, 2}, {30, 30}}};
    for (const TEndCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        TTestGrid T;
        K.Build(T);
        TTestGrid Found;
        K.Build(Found);
        const TFindResult Want = RunFind(Found.Map, K.From, K.To);

        TRecordedSearch Search(T.Map, K.From, K.To);
        InitMap(T.Map, T.StartPoint, T.FinishPoint); // the copy is the search's own
        EXPECT_EQ(Search.Found(), Want.Found);
        EXPECT_EQ(Search.PathLength(), Want.Found ? Want.PathLength : 0);
        EXPECT_EQ(Search.Expansions(), Want.Expanded);
        EXPECT_EQ(FirstDifference(Search.MapAt(Search.Expansions() + 1), Found.Map), "");

        const std::vector<TGridPoint> Path = Search.PathCells();
        EXPECT_EQ(static_cast<int>(Path.size()), Want.Found ? Want.PathLength - 1 : 0);
        EXPECT_EQ(static_cast<int>(Path.size()), CountMark(Found.Map, mkPath));
        TGridPoint Before = K.From;
        for (TGridPoint P : Path) {
            EXPECT_EQ(Found.At(P.X, P.Y).Mark, mkPath) << P.X << "," << P.Y;
            EXPECT_TRUE(Adjacent(Before, P)) << P.X << "," << P.Y;
            Before = P;
        }
        if (Want.Found) {
            EXPECT_TRUE(Adjacent(Before, K.To));
            EXPECT_TRUE(Same(Search.ReachedFrom(), Before));
        }
    }
}

// Any search that reports to the recorder can be recorded: here the plain list of
// five, which drops pushes. The last step shows the map that search left.
TEST(RecordedSearch, RecordsTheSearchItIsGiven) {
    TTestGrid T;
    for (int Y = 1; Y <= MapSize; ++Y)
        T.SetTerrain(4, Y, trWall);
    const auto PlainOfFive = [](TGridPoint S, TGridPoint F, TMap& Map, TSearchRecorder& Recorder) {
        TPlainOpenList List(Map, 5);
        RunMapSearch(S, F, Map, List, Recorder);
    };
    TRecordedSearch Search(T.Map, {2, 2}, {30, 30}, PlainOfFive);
    ResetForSearch(T.Map);
    EXPECT_FALSE(FindPathLinear({2, 2}, {30, 30}, T.Map, 5));
    EXPECT_FALSE(Search.Found());
    EXPECT_EQ(Search.ListSize(Search.Expansions()), 0);
    EXPECT_TRUE(
        std::any_of(Search.Record().Events.begin(), Search.Record().Events.end(),
                    [](const TSearchEvent& E) { return E.Kind == TSearchEventKind::Dropped; }));
    EXPECT_EQ(FirstDifference(Search.MapAt(Search.Expansions()), T.Map), "");
    EXPECT_TRUE(Search.PathCells().empty());
}

// Every search of the window's map, recorded: its route is a chain of neighbours
// from the start to the finish, marked on the end map; each step's G is the one the
// record last gave the cell before the step, and its H what the search estimated.
TEST(RecordedSearch, AnySearchGivesItsRouteAndStepValues) {
    TTestGrid T;
    WallWithGap(T);
    T.SetTerrain(25, 10, trFree); // one cost everywhere, so that jump points may run
    const TGridPoint From{3, 3}, To{40, 5};
    for (const TAlgorithm Algorithm : AllAlgorithms) {
        const TRules Rules = Algorithm == TAlgorithm::Jps ? TRules::Octile : TRules::AstarGrid;
        SCOPED_TRACE(AlgorithmName(Algorithm));
        TRecordedSearch Search(T.Map, From, To, Rules, Algorithm);
        ASSERT_TRUE(Search.Found());
        const std::vector<TGridPoint>& Route = Search.Route();
        ASSERT_GE(Route.size(), 3u);
        EXPECT_TRUE(Same(Route.front(), From));
        EXPECT_TRUE(Same(Route.back(), To));
        for (std::size_t I = 1; I < Route.size(); ++I)
            EXPECT_TRUE(Adjacent(Route[I - 1], Route[I])) << I;
        EXPECT_EQ(Search.PathLength(), Route.size() - 1);
        EXPECT_TRUE(Same(Search.ReachedFrom(), Route[Route.size() - 2]));
        const std::vector<TGridPoint> Between = Search.PathCells();
        ASSERT_EQ(Between.size(), Route.size() - 2);
        const TMap& End = Search.MapAt(Search.Expansions() + 1);
        EXPECT_EQ(CountMark(End, mkPath), static_cast<int>(Between.size()));
        for (TGridPoint P : Between)
            EXPECT_EQ(CellAt(End, P).Mark, mkPath);

        const TSearchRecord& R = Search.Record();
        for (int Step = 1; Step <= Search.Expansions(); ++Step) {
            const TRecordedSearch::TStep S = Search.StepInfo(Step);
            double G = -1;
            for (std::size_t I = 0; I < R.StepFirst(Step); ++I) {
                const TSearchEvent& E = R.Events[I];
                if (Same(E.Cell, S.Cell) &&
                    (E.Kind == TSearchEventKind::Opened || E.Kind == TSearchEventKind::Improved))
                    G = E.G;
            }
            ASSERT_EQ(S.G, G) << "step " << Step;
            const double H = Algorithm == TAlgorithm::AstarGrid  ? SearchEstimate(S.Cell, From, To)
                             : Algorithm == TAlgorithm::Dijkstra ? 0.0
                             : Algorithm == TAlgorithm::Greedy   ? S.F
                                                                 : S.F - S.G;
            ASSERT_EQ(S.H, H) << "step " << Step;
        }
    }
}

} // namespace

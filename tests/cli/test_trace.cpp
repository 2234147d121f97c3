// SPDX-License-Identifier: MIT
// The trace of a search: the worked example line for line as it is written out
// by hand, exact values that read back to the map's doubles, and the ends a
// search can come to.
#include "CliRun.h"
#include "MapFile.h"
#include "MapSearch.h"
#include "OpenList.h"
#include "SearchRecord.h"
#include "SearchTrace.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The worked example's four steps: start (10, 10), finish (13, 12), every
// cell free.
const std::vector<std::string> WorkedExample{
    "1. expand (10, 10) F 3.000 at 1",
    "   open (10, 9) G 1.000 F 4.003 at 1",
    "   open (11, 9) G 1.420 F 4.425 at 2",
    "   open (11, 10) G 1.000 F 3.002 at 3",
    "   open (11, 11) G 1.420 F 3.421 at 4",
    "   open (10, 11) G 1.000 F 4.003 at 5",
    "   open (9, 11) G 1.420 F 5.425 at 6",
    "   open (9, 10) G 1.000 F 5.002 at 7",
    "   open (9, 9) G 1.420 F 5.421 at 8",
    "2. expand (11, 10) F 3.002 at 3; (9, 9) moves from 8 to 3",
    "   open (12, 9) G 2.420 F 5.427 at 8",
    "   open (12, 10) G 2.000 F 4.004 at 9",
    "   open (12, 11) G 2.420 F 3.421 at 10",
    "3. expand (11, 11) F 3.421 at 4; (12, 11) moves from 10 to 4",
    "   open (12, 12) G 2.840 F 3.842 at 10",
    "   open (11, 12) G 2.420 F 4.424 at 11",
    "   open (10, 12) G 2.840 F 5.846 at 12",
    "4. expand (12, 11) F 3.421 at 4; (10, 12) moves from 12 to 4",
    "   open (13, 10) G 3.840 F 5.846 at 12",
    "   open (13, 11) G 3.420 F 4.423 at 13",
    "finish (13, 12) reached from (12, 11)",
};

TSearchRecord Record(TTestGrid& T) {
    ResetForSearch(T.Map);
    return RecordSearch(T.StartPoint, T.FinishPoint, T.Map);
}

TEST(Trace, WorkedExampleLineForLine) {
    TTestGrid T;
    LoadMapFile(ASTAR_WORKED_EXAMPLE_MAP, T.Map, T.StartPoint, T.FinishPoint);
    EXPECT_EQ(TraceLines(Record(T), false), WorkedExample);
}

// Every value of an exact trace reads back to the very double the search left
// in the map, which three decimals cannot tell apart (3.421 is two F values).
TEST(Trace, ExactValuesReadBackToTheMapsDoubles) {
    TTestGrid T;
    T.PlaceStart(3, 4);
    T.PlaceFinish(40, 31);
    for (int Y = 2; Y <= 40; ++Y)
        T.SetTerrain(20, Y, Y % 7 ? trWeight2 : trWall);
    const std::vector<std::string> Lines = TraceLines(Record(T), true);
    ASSERT_GT(Lines.size(), 100u);
    int Opened = 0;
    for (const std::string& Line : Lines) {
        int X = 0, Y = 0, Position = 0;
        char G[64], F[64];
        if (std::sscanf(Line.c_str(), "   open (%d, %d) G %63s F %63s at %d", &X, &Y, G, F,
                        &Position) != 5)
            continue;
        ++Opened;
        EXPECT_EQ(std::strtod(G, nullptr), T.At(X, Y).G) << Line;
        EXPECT_EQ(std::strtod(F, nullptr), T.At(X, Y).F) << Line;
    }
    EXPECT_GT(Opened, 100);
    const TGridPoint Parent = T.At(40, 31).Parent;
    EXPECT_EQ(Lines.back(), "finish (40, 31) reached from (" + std::to_string(Parent.X) + ", " +
                                std::to_string(Parent.Y) + ")");
}

TEST(Trace, EndsWhenTheListRunsEmpty) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(40, 40);
    for (int DX = -1; DX <= 1; ++DX)
        for (int DY = -1; DY <= 1; ++DY)
            if (DX || DY)
                T.SetTerrain(10 + DX, 10 + DY, trWall);
    const std::vector<std::string> Expected{"1. expand (10, 10) F 30.000 at 1",
                                            "the list is empty: no path"};
    EXPECT_EQ(TraceLines(Record(T), false), Expected);
}

TEST(Trace, FinishNextToTheStartEndsTheFirstStep) {
    TTestGrid T;
    T.PlaceStart(5, 5);
    T.PlaceFinish(6, 5); // direction 3: directions 1 and 2 are opened first
    const std::vector<std::string> Expected{
        "1. expand (5, 5) F 1.000 at 1", "   open (5, 4) G 1.000 F 2.001 at 1",
        "   open (6, 4) G 1.420 F 2.421 at 2", "finish (6, 5) reached from (5, 5)"};
    EXPECT_EQ(TraceLines(Record(T), false), Expected);
}

// A list of three entries drops the fourth push and those after it: the cells
// are opened all the same, and the trace says they are not listed.
TEST(Trace, PushesToAFullListAreShown) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(20, 10);
    ResetForSearch(T.Map);
    TSearchRecord R;
    TSearchRecorder Recorder(R, T.StartPoint, T.FinishPoint);
    TPlainOpenList List(T.Map, 3);
    RunMapSearch(T.StartPoint, T.FinishPoint, T.Map, List, Recorder);
    const std::vector<std::string> Lines = TraceLines(R, false);
    ASSERT_GE(Lines.size(), 9u);
    EXPECT_EQ(Lines[3], "   open (11, 10) G 1.000 F 10.000 at 3");
    EXPECT_EQ(Lines[4], "   open (11, 11) G 1.420 F 10.430 not listed: the list is full");
    EXPECT_EQ(Lines[8], "   open (9, 9) G 1.420 F 12.430 not listed: the list is full");
}

} // namespace

// The runner prints the trace before the log lines, as its own search.
namespace {

TEST(TraceCommand, FindPrintsTheWorkedExampleThenTheLog) {
    const TProgramRun R = Cli({"find", ASTAR_WORKED_EXAMPLE_MAP, "--trace"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "");
    const std::vector<std::string> L = Lines(R.Out);
    ASSERT_EQ(L.size(), WorkedExample.size() + 3);
    EXPECT_EQ(std::vector<std::string>(L.begin(), L.begin() + WorkedExample.size()), WorkedExample);
    EXPECT_EQ(L[WorkedExample.size()], "Длина найденного пути: 3");
}

TEST(TraceCommand, ExactAndJson) {
    const TProgramRun Exact = Cli({"find", ASTAR_WORKED_EXAMPLE_MAP, "--trace", "--exact"});
    EXPECT_EQ(Exact.Status, 0);
    const std::vector<std::string> L = Lines(Exact.Out);
    ASSERT_GT(L.size(), 2u);
    EXPECT_EQ(L[0], "1. expand (10, 10) F 0x1.8p+1 at 1");
    EXPECT_EQ(
        L[1], "   open (10, 9) G 0x1p+0 F " + [] {
            char B[64];
            std::snprintf(B, sizeof B, "%a", 4.003);
            return std::string(B);
        }() + " at 1");

    const TProgramRun Json = Cli({"find", ASTAR_WORKED_EXAMPLE_MAP, "--trace", "--json"});
    EXPECT_EQ(Json.Status, 0);
    const auto J = nlohmann::json::parse(Json.Out);
    EXPECT_EQ(J.at("trace").get<std::vector<std::string>>(), WorkedExample);
}

TEST(TraceCommand, ExactWantsTrace) {
    const TProgramRun R = Cli({"find", ASTAR_WORKED_EXAMPLE_MAP, "--exact"});
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find("--trace"), std::string::npos) << R.Err;
}

} // namespace

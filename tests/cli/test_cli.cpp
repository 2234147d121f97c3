// SPDX-License-Identifier: MIT
#include "CliRun.h"
#include "MapFile.h"
#include "SearchReport.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// Runs the program on small map files and checks its exit status, standard output and standard
// error. A test builds a TTestGrid, Save writes it into the fixture's folder, and Cli gets the
// path that Save returns. Expected values are either written out for the worked example or
// computed in this process with FindPath or RunFind on the same grid. The status tells three
// outcomes apart: 0 for a path found, 1 for none, 2 for a failure.
class CliOnMaps : public ::testing::Test {
protected:
    TTempDir Dir;
    // Only the map is written, so a start or finish reaches the program only if it was placed on
    // the grid before this call.
    std::string Save(TTestGrid& T, const std::string& Name) {
        SaveMapFile(Dir.File(Name), T.Map);
        return Dir.File(Name);
    }
    // The worked example: an open field, start (10, 10), finish (13, 12).
    std::string Example() {
        TTestGrid T;
        T.PlaceStart(10, 10);
        T.PlaceFinish(13, 12);
        return Save(T, "example.map");
    }
};

// Text of the form Prefix + Digits + Suffix, where '9' in Digits stands for any digit.
bool Matches(const std::string& Text, const std::string& Prefix, const std::string& Digits,
             const std::string& Suffix) {
    // The length comes first: with it equal, prefix, digits and suffix cannot overlap and the
    // indexing below stays inside Text.
    if (Text.size() != Prefix.size() + Digits.size() + Suffix.size() ||
        Text.compare(0, Prefix.size(), Prefix) != 0 ||
        Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        return false;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        const char C = Text[Prefix.size() + i];
        // A '9' takes any digit and other characters must be equal, so "99:99:99.999" accepts
        // "00:00:01.250" but not "0:00:01.250".
        if (Digits[i] == '9' ? (C < '0' || C > '9') : C != Digits[i])
            return false;
    }
    return true;
}

// The time differs from run to run, so only its form can be checked.
bool IsTimeLine(const std::string& Text) {
    return Matches(Text, "Затрачено времени: ", "99:99:99.999", " сек.");
}

TEST_F(CliOnMaps, FindPrintsTheWindowsLogLines) {
    const TProgramRun R = Cli({"find", Example()});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Err, "");
    const auto L = Lines(R.Out);
    ASSERT_EQ(L.size(), 3u);
    EXPECT_EQ(L[0], "Длина найденного пути: 3");
    EXPECT_TRUE(IsTimeLine(L[1])) << L[1];
    EXPECT_EQ(L[2], "------------------------------");
}

TEST_F(CliOnMaps, GridShowsMarksOverTerrain) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(13, 12);
    T.SetTerrain(20, 5, trWall);
    T.SetTerrain(21, 5, trWeight3);
    const TProgramRun R = Cli({"find", Save(T, "g.map"), "--grid"});
    const auto L = Lines(R.Out);
    // Three log lines, then one line for each of the 56 rows.
    ASSERT_EQ(L.size(), 3u + 56u);
    std::vector<std::string> Rows(56, std::string(56, '.'));
    // Cells count from 1 and the strings from 0: cell (20, 5) is Rows[4][19].
    Rows[4][19] = '#';
    Rows[4][20] = '3';
    // The four marked rows hold 4 + 5 + 5 + 4 = 18 cells, the number --cells lists for the same
    // search. The start, the two path cells and the 'x' are the four expanded ones.
    Rows[8].replace(8, 4, "oooo");
    Rows[9].replace(8, 5, "oS*oo");
    Rows[10].replace(8, 5, "oox*o");
    Rows[11].replace(9, 4, "oooF");
    for (int Y = 0; Y < 56; ++Y)
        EXPECT_EQ(L[3 + Y], Rows[Y]) << "row " << Y + 1;
}

TEST_F(CliOnMaps, CellsGiveEveryMarkedCellWithExactValues) {
    const TProgramRun R = Cli({"find", Example(), "--cells"});
    ASSERT_EQ(R.Status, 0);
    // The same search in this process: the printed values must be its doubles, bit for bit.
    TTestGrid T;
    // The grid is an open field like the saved example. Start and finish are not placed on it, as
    // FindPath takes them as arguments.
    ResetForSearch(T.Map);
    FindPath({10, 10}, {13, 12}, T.Map);
    std::set<std::tuple<int, int>> Seen;
    const auto L = Lines(R.Out);
    ASSERT_EQ(L.size(), 3u + 18u);
    for (std::size_t i = 3; i < L.size(); ++i) {
        int X, Y, Mark, PX, PY;
        char G[64], F[64];
        // All seven fields must be read before any is used. The width 63 leaves room for the
        // closing zero in G and F.
        ASSERT_EQ(
            std::sscanf(L[i].c_str(), "%d %d %d %63s %63s %d %d", &X, &Y, &Mark, G, F, &PX, &PY), 7)
            << L[i];
        const TCell& C = T.At(X, Y);
        // The two cells between start and finish must be printed as path, whatever mark FindPath
        // left on them; the others keep theirs.
        const std::uint8_t Want = (X == 11 && Y == 10) || (X == 12 && Y == 11) ? mkPath : C.Mark;
        EXPECT_EQ(Mark, Want) << L[i];
        // Compared without a tolerance: the printed digits must read back as the very same double.
        EXPECT_EQ(std::strtod(G, nullptr), C.G) << L[i];
        EXPECT_EQ(std::strtod(F, nullptr), C.F) << L[i];
        EXPECT_EQ(PX, C.Parent.X);
        EXPECT_EQ(PY, C.Parent.Y);
        Seen.insert({X, Y});
    }
    // A set counts a repeated cell once, so 18 lines with a duplicate among them would fail here.
    EXPECT_EQ(Seen.size(), 18u);
    EXPECT_TRUE(Seen.count({13, 12}) && Seen.count({10, 10}));
}

TEST_F(CliOnMaps, StatsCountOpenedAndExpandedCellsAndThePathCost) {
    const TProgramRun R = Cli({"find", Example(), "--stats"});
    const auto L = Lines(R.Out);
    ASSERT_EQ(L.size(), 7u);
    EXPECT_EQ(L[3], "cells opened: 17");
    EXPECT_EQ(L[4], "cells expanded: 4");
    // Straight, diagonal, diagonal over free cells: 1 + 1.42 + 1.42, summed as the search sums.
    EXPECT_EQ(L[5], "path cost: 3.8399999999999999");
    // The time itself varies, so only the start and the end of the line are checked.
    EXPECT_EQ(L[6].rfind("search time: ", 0), 0u) << L[6];
    EXPECT_EQ(L[6].substr(L[6].size() - 3), " us") << L[6];
}

TEST_F(CliOnMaps, NoPathExitsOne) {
    TTestGrid T;
    T.PlaceStart(2, 2);
    T.PlaceFinish(30, 30);
    // Directions is used from 1 to 8, the eight neighbours of the finish, so nothing can enter it.
    for (int i = 1; i <= 8; ++i)
        T.SetTerrain(30 + Directions[i].DX, 30 + Directions[i].DY, trWall);
    const TProgramRun R = Cli({"find", Save(T, "walled.map")});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(Lines(R.Out).at(0), "Пути не существует!");
}

TEST_F(CliOnMaps, PointsGivenOnTheCommandLineReplaceTheFilesOrFillIn) {
    TTestGrid T;
    T.PlaceFinish(13, 12); // no start in the file
    const std::string Map = Save(T, "nostart.map");
    const TProgramRun R = Cli({"find", Map, "--start", "10,10"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(Lines(R.Out).at(0), "Длина найденного пути: 3");
    // Both points come from the command line, and the finish given replaces the file's (13, 12):
    // from row 1 to row 5 in one column is 4 steps.
    const TProgramRun Far = Cli({"find", Map, "--start", "1,1", "--finish", "1,5"});
    EXPECT_EQ(Lines(Far.Out).at(0), "Длина найденного пути: 4");
}

// find searches a grid of the map file's field, not the window's map; what it
// prints must be what the window's own search on its map gives, for every kind
// of map: the log lines, the counts and the cost to the last bit.
TEST_F(CliOnMaps, FindPrintsWhatTheWindowsSearchOnItsMapGives) {
    struct TCase {
        const char* Name;
        int WallPercent, WeightPercent;
        TGridPoint Start, Finish;
        std::uint8_t StartTerrain, FinishTerrain;
        bool WallInFinish;
    };
    const TCase Cases[] = {
        {"open field", 0, 0, {1, 1}, {56, 56}, trFree, trFree, false},
        {"walls", 30, 0, {3, 5}, {50, 47}, trFree, trFree, false},
        {"weights", 0, 60, {56, 1}, {1, 56}, trFree, trFree, false},
        {"walls and weights", 20, 40, {28, 2}, {28, 55}, trFree, trFree, false},
        {"start is finish", 10, 10, {20, 20}, {20, 20}, trFree, trFree, false},
        {"start on a wall", 10, 10, {5, 5}, {40, 9}, trWall, trFree, false},
        {"finish on a wall", 10, 10, {5, 5}, {40, 9}, trFree, trWall, false},
        {"finish walled in", 5, 20, {2, 2}, {30, 30}, trFree, trFree, true},
        {"neighbours", 40, 20, {10, 10}, {11, 11}, trFree, trFree, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTestGrid T;
        // Seeded from the percentages, so each case has the same map on every run. Cases with
        // equal percentages share their random terrain and differ only in the cells set below.
        std::mt19937 Random(static_cast<unsigned>(C.WallPercent * 131 + C.WeightPercent));
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const int Roll = static_cast<int>(Random() % 100);
                // With 20 and 40 per cent, rolls 0 to 19 are walls, 20 to 59 weights, and the rest
                // stay free.
                if (Roll < C.WallPercent)
                    T.SetTerrain(X, Y, trWall);
                else if (Roll < C.WallPercent + C.WeightPercent)
                    T.SetTerrain(X, Y, static_cast<std::uint8_t>(trWeight1 + Random() % 5));
            }
        if (C.WallInFinish)
            for (int I = 1; I <= 8; ++I)
                T.SetTerrain(C.Finish.X + Directions[I].DX, C.Finish.Y + Directions[I].DY, trWall);
        // Set after the random terrain and the ring of walls, so that neither decides what lies
        // under the two ends.
        T.SetTerrain(C.Start.X, C.Start.Y, C.StartTerrain);
        T.SetTerrain(C.Finish.X, C.Finish.Y, C.FinishTerrain);
        T.PlaceFinish(C.Finish.X, C.Finish.Y);
        // The start is placed last: where both are one cell, the start is what the file keeps, and
        // the finish is given by --finish below.
        T.PlaceStart(C.Start.X, C.Start.Y);
        // Saved before RunFind marks the map, so that the program gets it unsearched.
        const std::string Map = Save(T, "kind.map");

        const TFindResult Want = RunFind(T.Map, C.Start, C.Finish);
        // The same cell can be both only when given on the command line.
        const auto Cell = [](TGridPoint P) {
            return std::to_string(P.X) + "," + std::to_string(P.Y);
        };
        const TProgramRun R = PointsEqual(C.Start, C.Finish)
                                  ? Cli({"find", Map, "--stats", "--finish", Cell(C.Finish)})
                                  : Cli({"find", Map, "--stats"});
        EXPECT_EQ(R.Status, Want.Found ? 0 : 1);
        const auto L = Lines(R.Out);
        ASSERT_EQ(L.size(), 7u);
        EXPECT_EQ(L[0], Want.Lines[0]);
        EXPECT_TRUE(IsTimeLine(L[1])) << L[1];
        EXPECT_EQ(L[2], Want.Lines[2]);
        // Seventeen significant digits tell any two doubles apart, so equal text means equal cost.
        char Cost[64];
        std::snprintf(Cost, sizeof Cost, "path cost: %.17g", Want.PathCost);
        EXPECT_EQ(L[3], "cells opened: " + std::to_string(Want.Opened));
        EXPECT_EQ(L[4], "cells expanded: " + std::to_string(Want.Expanded));
        EXPECT_EQ(L[5], Want.Found ? std::string(Cost) : "path cost: none");
    }
}

// Every failure: exit 2, a message on stderr, nothing on stdout.
struct TFailure {
    const char* Name;
    std::vector<std::string> Arguments; // "@" stands for the folder
    const char* Says;
};
// Found by GoogleTest through the type's namespace; failures then show the case by name and not as
// raw bytes.
void PrintTo(const TFailure& F, std::ostream* S) {
    *S << F.Name;
}

// Joins the folder and Save of CliOnMaps with a TFailure for each run.
class CliFails : public CliOnMaps, public ::testing::WithParamInterface<TFailure> {};

TEST_P(CliFails, WithStatusTwoAndNothingOnStdout) {
    TTestGrid NoStart;
    NoStart.PlaceFinish(5, 5);
    Save(NoStart, "nostart.map");
    // Too few bytes for a map, for the case that must run past the end of the file.
    WriteBytes(Dir.File("short.map"), std::string(6271, '\x06'));
    std::vector<std::string> Arguments;
    for (std::string A : GetParam().Arguments) {
        // Turns "@short.map" into the path of that file in this test's folder, which is not known
        // when the cases are listed.
        if (A[0] == '@')
            A = Dir.File(A.substr(1));
        Arguments.push_back(A);
    }
    const TProgramRun R = Cli(Arguments);
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find(GetParam().Says), std::string::npos) << R.Err;
}

// The files gone.map, a.map and b.map are not created: the first case needs that, and TwoMaps must
// be refused for its second argument before a missing file is noticed. The point "0,5" lies below
// the range, and "5,5x" has text after a good point.
INSTANTIATE_TEST_SUITE_P(
    Usage, CliFails,
    ::testing::Values(TFailure{"NoStart", {"find", "@nostart.map"}, "no start cell"},
                      TFailure{"ShortFile", {"find", "@short.map"}, "Read beyond end of file"},
                      TFailure{"Missing", {"find", "@gone.map"}, "File not found"},
                      TFailure{"NoCommand", {}, "no command"},
                      TFailure{"BadPoint", {"find", "@nostart.map", "--start", "0,5"}, "1..56"},
                      TFailure{"PointTail", {"find", "@nostart.map", "--start", "5,5x"}, "1..56"},
                      TFailure{"UnknownOption", {"find", "@nostart.map", "--fast"}, "--fast"},
                      TFailure{"TwoMaps", {"find", "@a.map", "@b.map"}, "unexpected argument"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CliHelp, HelpAndVersionExitZero) {
    const TProgramRun Help = Cli({"--help"});
    EXPECT_EQ(Help.Status, 0);
    EXPECT_NE(Help.Out.find("astar-grid-cli find MAP"), std::string::npos);
    const TProgramRun Version = Cli({"--version"});
    EXPECT_EQ(Version.Status, 0);
    // Searching backwards from position 0 can match only at the start, so the output must begin
    // with the program's name.
    EXPECT_EQ(Version.Out.rfind("astar-grid-cli ", 0), 0u);
    EXPECT_NE(Version.Out.find("the astar-grid developers"), std::string::npos);
    EXPECT_NE(Version.Out.find("MIT License"), std::string::npos);
}

} // namespace

// SPDX-License-Identifier: MIT
// find and render on whole benchmark maps, under both rules and with every search,
// through the real program.
#include "CliRun.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <vector>

namespace {

// Five by three: a wall of three across the middle row, swamp above its middle.
//   .....
//   .@@@.
//   .....
// From (1, 2) to (5, 2). Under the window's rules a diagonal may pass the wall's
// ends: 1.42 + 1 + 1 + 1.42 = 4.84 along either long side. Under the octile rules
// it may not: up, four across, down, 6.
const char* const Ring = "type octile\nheight 3\nwidth 5\nmap\n.....\n.@@@.\n.....\n";
// The same with swamp on (3, 1): weight 5 (cost 2) under the window's rules, so
// the lower side stays 4.84; free ground under the octile rules.
const char* const SwampRing = "type octile\nheight 3\nwidth 5\nmap\n..S..\n.@@@.\n.....\n";

// Reads the number that follows the label in find's text output. A missing label gives -1, which
// matches no cost expected here, so the caller's EXPECT_NEAR fails instead of comparing rubbish.
double PathCost(const std::string& Out) {
    const std::size_t At = Out.find("path cost: ");
    // The label is 11 characters long, its trailing space included; change the two together.
    return At == std::string::npos ? -1 : std::strtod(Out.c_str() + At + 11, nullptr);
}

// gtest builds a new fixture for each test, so each has its own directory and may reuse names such
// as ring.map.
class GridRunner : public testing::Test {
protected:
    TTempDir Dir;
    // Returns the full path, ready to be passed to the program as an argument.
    std::string Write(const std::string& Name, const std::string& Text) {
        WriteBytes(Dir.File(Name), Text);
        return Dir.File(Name);
    }
};

TEST_F(GridRunner, FindGivesEachSearchsCostUnderEachRules) {
    const std::string Plain = Write("ring.map", Ring);
    const std::string Swamp = Write("swamp.map", SwampRing);
    // Map is a reference, so Plain and Swamp have to outlive the table. Rules and search vary
    // separately: the cost must follow the rules, whichever search is used.
    const struct {
        const std::string& Map;
        const char* Rules;
        const char* Algorithm;
        double Cost;
    } Cases[] = {
        {Plain, "astar-grid", "astar-grid", 4.84},
        {Plain, "astar-grid", "astar", 4.84},
        {Plain, "astar-grid", "dijkstra", 4.84},
        {Plain, "octile", "astar", 6},
        {Plain, "octile", "dijkstra", 6},
        {Plain, "octile", "jps", 6},
        {Plain, "octile", "greedy", 6},
        {Plain, "octile", "astar-grid", 6},
        {Swamp, "astar-grid", "dijkstra", 4.84},
        {Swamp, "octile", "jps", 6},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Rules) + " " + C.Algorithm);
        // Positions on the command line are x,y counted from 1: 1,2 is the left cell of the middle
        // row and 5,2 the right one.
        const TProgramRun R = Cli({"find", C.Map, "--start", "1,2", "--finish", "5,2", "--rules",
                                   C.Rules, "--algorithm", C.Algorithm, "--stats"});
        // An ASSERT leaves the whole test, so a failed run ends the table here; the EXPECTs below
        // let the later cases go on.
        ASSERT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        EXPECT_NEAR(PathCost(R.Out), C.Cost, 1e-12) << R.Out;
    }
    // The route drawn: under the octile rules no step cuts the wall's corner.
    const TProgramRun G = Cli({"find", Plain, "--start", "1,2", "--finish", "5,2", "--rules",
                               "octile", "--algorithm", "dijkstra", "--grid"});
    const std::vector<std::string> L = Lines(G.Out);
    // Three lines of text come before the three map rows, so the rows are L[3] to L[5]. This check
    // must come before they are indexed.
    ASSERT_GE(L.size(), 6u);
    EXPECT_EQ(L[4], "S###F") << G.Out;
    // Above and below the wall both cost 6, so either side is right. The route fills all five
    // cells of its side because it goes straight up or down before it turns.
    EXPECT_TRUE(L[3] == "*****" || L[5] == "*****") << G.Out;
}

TEST_F(GridRunner, FindOnABenchmarkMapReportsAsOnAMapFile) {
    const std::string Map = Write("ring.map", Ring);
    const TProgramRun R = Cli({"find", Map, "--start", "1,2", "--finish", "5,2", "--rules",
                               "octile", "--algorithm", "jps", "--json", "--trace"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const nlohmann::json J = nlohmann::json::parse(R.Out);
    EXPECT_EQ(J["algorithm"], "jps");
    EXPECT_EQ(J["rules"], "octile");
    EXPECT_EQ(J["width"], 5);
    EXPECT_EQ(J["height"], 3);
    // Six steps: one to the outer row, four along it, one back.
    EXPECT_EQ(J["path_length"], 6);
    EXPECT_EQ(J["lines"][0], "Длина найденного пути: 6");
    // The trace names the jump points and the cell each was reached from.
    bool Jumped = false;
    // One matching line is enough. (1, 1) is the corner where a route along the top side turns, so
    // a cell reached from it shows that the search jumped from there.
    for (const auto& Line : J["trace"])
        Jumped = Jumped || Line.get<std::string>().find(" from (1, 1)") != std::string::npos;
    EXPECT_TRUE(Jumped) << J["trace"].dump();
}

// Under the window's rules and search a map file's --grid and --cells read the
// window's map; a benchmark map has only its grid, and they read that.
TEST_F(GridRunner, RowsAndCellsOfABenchmarkMapUnderTheWindowsSearch) {
    const std::string Map = Write("ring.map", Ring);
    const TProgramRun R = Cli({"find", Map, "--start", "1,2", "--finish", "5,2", "--grid"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const auto L = Lines(R.Out);
    // Three lines of text, then one line for each of the map's three rows. The exact count
    // matters, since the loop below takes everything from index 3 on as a row of five cells.
    ASSERT_EQ(L.size(), 3u + 3u) << R.Out;
    for (std::size_t Y = 3; Y < L.size(); ++Y)
        EXPECT_EQ(L[Y].size(), 5u) << L[Y];
    EXPECT_EQ(L[4].front(), 'S');
    EXPECT_EQ(L[4].back(), 'F');
    EXPECT_EQ(Cli({"find", Map, "--start", "1,2", "--finish", "5,2", "--cells"}).Status, 0);
}

// The two ends differ: a search can leave a start that is a wall, so a route is found and the
// status is 0, but it cannot enter a finish that is one, so the status is 1. The warning is given
// in both cases.
TEST_F(GridRunner, AStartOrFinishOnAWallIsNamedInAWarning) {
    const std::string Map = Write("ring.map", Ring);
    const struct {
        const char* Start;
        const char* Finish;
        int Status;
        const char* Says;
    } Cases[] = {
        {"2,2", "5,2", 0, "warning: the start (2, 2) is a wall"},
        {"1,2", "3,2", 1, "warning: the finish (3, 2) is a wall"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli({"find", Map, "--start", C.Start, "--finish", C.Finish, "--rules",
                                   "octile", "--algorithm", "astar"});
        EXPECT_EQ(R.Status, C.Status) << R.Err;
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    }
    // On a map file too, with the window's search.
    const struct {
        int WallX, WallY;
        int Status;
        const char* Says;
    } OnMap[] = {
        {3, 3, 0, "warning: the start (3, 3) is a wall"},
        {9, 9, 1, "warning: the finish (9, 9) is a wall"},
    };
    for (const auto& C : OnMap) {
        // A new grid for each case, so the wall of the case before does not stay on the map.
        TTestGrid T;
        T.PlaceStart(3, 3);
        T.PlaceFinish(9, 9);
        // The wall is set after both ends are placed and falls on one of them: (3, 3) is the
        // start, (9, 9) the finish.
        T.SetTerrain(C.WallX, C.WallY, trWall);
        const std::string File = Dir.File("walled.map");
        SaveMapFile(File, T.Map);
        // No --start or --finish: a map file brings its own ends.
        const TProgramRun R = Cli({"find", File});
        EXPECT_EQ(R.Status, C.Status) << R.Err;
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    }
}

// A refusal has status 2, apart from 1 for a route not found. Nothing may reach standard output,
// and the reason goes to standard error.
TEST_F(GridRunner, RefusalsSayWhy) {
    const std::string Map = Write("ring.map", Ring);
    TTestGrid Weighted;
    Weighted.PlaceStart(1, 1);
    Weighted.PlaceFinish(5, 5);
    Weighted.SetTerrain(3, 3, trWeight2);
    const std::string File = Dir.File("weighted.map");
    SaveMapFile(File, Weighted.Map);
    // One column over the limit of 4096. The row really has 4097 cells, so the text agrees with
    // its header and only the size is left to refuse.
    std::string Wide = "type octile\nheight 1\nwidth 4097\nmap\n" + std::string(4097, '.') + "\n";
    const std::string WideMap = Write("wide.map", Wide);
    std::string Broken = Ring;
    Broken[Broken.find(".@@@.") + 2] = 'x';
    const std::string BrokenMap = Write("broken.map", Broken);
    // The first case gives no --rules, so jps meets the window's rules and is refused. The finish
    // 6,2 is one column past the map's five.
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Cases[] = {
        {{"find", Map, "--start", "1,2", "--finish", "5,2", "--algorithm", "jps"},
         "octile rules only"},
        {{"find", File, "--rules", "octile", "--algorithm", "jps"}, "weighted cells"},
        {{"find", Map, "--start", "1,2", "--finish", "5,2", "--algorithm", "bfs"},
         "--algorithm wants astar-grid, astar, dijkstra, greedy or jps, not 'bfs'"},
        {{"find", Map, "--start", "1,2", "--finish", "5,2", "--rules", "manhattan"},
         "--rules wants astar-grid or octile"},
        {{"find", Map, "--start", "1,2"}, "give --finish"},
        {{"find", Map, "--start", "1,2", "--finish", "6,2"}, "outside the map, 5 x 3 cells"},
        {{"find", WideMap, "--start", "1,1", "--finish", "2,1"}, "at most 4096 x 4096"},
        {{"find", BrokenMap, "--start", "1,1", "--finish", "2,1"},
         "line 6, column 3: unknown character 'x'"},
        {{"render", WideMap, Dir.File("w.png")}, "at most 4096 x 4096"},
        {{"render", Map, Dir.File("r.png"), "--find", "--start", "1,2"}, "give --finish"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2) << C.Says;
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    }
}

// The PNG's size from its header: width and height, big-endian, at bytes 16..23.
std::pair<int, int> PngSize(const std::string& Bytes) {
    // The casts keep a byte of 128 or more positive. Where char is signed, the width 210 in the
    // table below would otherwise be read as -46, and its sign bits would fill the higher bytes.
    const auto At = [&](std::size_t I) {
        return (static_cast<unsigned char>(Bytes[I]) << 24) |
               (static_cast<unsigned char>(Bytes[I + 1]) << 16) |
               (static_cast<unsigned char>(Bytes[I + 2]) << 8) |
               static_cast<unsigned char>(Bytes[I + 3]);
    };
    return {static_cast<int>(At(16)), static_cast<int>(At(20))};
}

TEST_F(GridRunner, RenderDrawsTheWholeBenchmarkMapAtItsScale) {
    std::string Text = "type octile\nheight 60\nwidth 70\nmap\n";
    // Row 31, counted from 1, is a wall with its last cell opened again, so the only way from the
    // top to the bottom is through column 70. The route to 70,60 below has to use that gap.
    for (int Y = 0; Y < 60; ++Y)
        Text += std::string(70, Y == 30 ? '@' : '.').replace(69, 1, ".") + "\n";
    const std::string Map = Write("big.map", Text);
    // Without --scale a cell is one pixel; with 3 the picture is 70 * 3 by 60 * 3. Drawing a route
    // must not change the size.
    const struct {
        std::vector<std::string> Extra;
        int Width, Height;
    } Cases[] = {
        {{}, 70, 60},
        {{"--scale", "3"}, 210, 180},
        {{"--find", "--start", "1,1", "--finish", "70,60", "--rules", "octile", "--algorithm",
          "astar"},
         70,
         60},
    };
    for (const auto& C : Cases) {
        const std::string Out = Dir.File("out.png");
        std::vector<std::string> Arguments{"render", Map, Out};
        Arguments.insert(Arguments.end(), C.Extra.begin(), C.Extra.end());
        const TProgramRun R = Cli(Arguments);
        ASSERT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(PngSize(ReadBytes(Out)), std::make_pair(C.Width, C.Height));
    }
    const std::string Gif = Dir.File("out.gif");
    const TProgramRun A = Cli({"render", Map, Gif, "--animate", "--every", "20", "--start", "1,1",
                               "--finish", "70,1", "--rules", "octile", "--algorithm", "jps"});
    ASSERT_EQ(A.Status, 0) << A.Err;
    // Only the signature is checked here, not the frames.
    EXPECT_EQ(ReadBytes(Gif).substr(0, 6), "GIF89a");
}

// A 128 x 96 benchmark map of scattered walls, trees and swamp, and the octile length of
// the cheapest route between two cells by a plain Dijkstra written here: the
// lengths a scenario file publishes, computed apart from the program.
struct TBenchSet {
    int Width = 128, Height = 96;
    // Height strings of Width characters each. Free indexes them after checking only Width and
    // Height, so they must be filled before it is called.
    std::vector<std::string> Rows;
    // A cell outside the map counts as blocked, so Octile can ask about neighbours without
    // checking the edges itself. Swamp is free ground here, as the octile rules have it.
    bool Free(int X, int Y) const { // from 0
        if (X < 0 || Y < 0 || X >= Width || Y >= Height)
            return false;
        const char C = Rows[static_cast<std::size_t>(Y)][static_cast<std::size_t>(X)];
        return C == '.' || C == 'G' || C == 'S';
    }
    std::string MapText() const {
        std::string Text = "type octile\nheight " + std::to_string(Height) + "\nwidth " +
                           std::to_string(Width) + "\nmap\n";
        for (const std::string& Row : Rows)
            Text += Row + "\n";
        return Text;
    }
    // Cells are counted from 0. Gives nothing when the two cells are not connected, and 0 when
    // they are the same.
    std::optional<long double> Octile(int SX, int SY, int GX, int GY) const {
        std::vector<long double> D(static_cast<std::size_t>(Width * Height), INFINITY);
        using TItem = std::pair<long double, int>;
        // std::greater puts the smallest distance on top; the default order would give the
        // largest.
        std::priority_queue<TItem, std::vector<TItem>, std::greater<TItem>> Q;
        D[static_cast<std::size_t>(SY * Width + SX)] = 0;
        Q.push({0, SY * Width + SX});
        while (!Q.empty()) {
            const auto [Dist, K] = Q.top();
            Q.pop();
            // A cell is queued again each time its distance improves and the older entries stay
            // behind. An entry longer than the recorded distance is such a leftover.
            if (Dist > D[static_cast<std::size_t>(K)])
                continue;
            const int X = K % Width, Y = K / Width;
            // Every step costs more than 0, so the first time the goal is taken from the queue its
            // distance is final. Returning when it is first pushed could give a longer one.
            if (X == GX && Y == GY)
                return Dist;
            for (int DX = -1; DX <= 1; ++DX)
                for (int DY = -1; DY <= 1; ++DY) {
                    if ((DX == 0 && DY == 0) || !Free(X + DX, Y + DY))
                        continue;
                    // A diagonal needs both cells beside it free. On the ring, going from (0, 1)
                    // to (1, 0) passes the wall at (1, 1) and is refused, which is why that route
                    // costs 6.
                    if (DX != 0 && DY != 0 && (!Free(X + DX, Y) || !Free(X, Y + DY)))
                        continue;
                    // A diagonal costs the true root of two, not the 1.42 of the window's rules.
                    const long double N = Dist + (DX != 0 && DY != 0 ? std::sqrt(2.0L) : 1.0L);
                    // Cells are numbered row by row: (5, 2) at width 128 is 2 * 128 + 5 = 261, and
                    // 261 % 128 and 261 / 128 give 5 and 2 back.
                    const auto NK = static_cast<std::size_t>((Y + DY) * Width + X + DX);
                    if (N < D[NK]) {
                        D[NK] = N;
                        Q.push({N, static_cast<int>(NK)});
                    }
                }
        }
        return std::nullopt;
    }
};

// The seed is fixed and the generator is written out, so the map is the same on every run and
// platform.
TBenchSet MakeBenchSet() {
    TBenchSet B;
    std::uint32_t State = 12345;
    const auto Roll = [&] {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The low bits of
        // such a generator repeat quickly, so the roll is taken from the upper 16.
        State = State * 1103515245u + 12345u;
        return (State >> 16) % 100;
    };
    for (int Y = 0; Y < B.Height; ++Y) {
        std::string Row;
        for (int X = 0; X < B.Width; ++X) {
            const unsigned R = Roll();
            // Out of 100 rolls 22 give a wall, 8 swamp, 2 a tree and 68 free ground: a roll of 21
            // is '@', 22 is 'S', 30 is 'T', 32 is '.'.
            Row += R < 22 ? '@' : R < 30 ? 'S' : R < 32 ? 'T' : '.';
        }
        B.Rows.push_back(Row);
    }
    return B;
}

// Adds a generated scenario to the fixture. WriteSet puts the map and the scenario in the same
// directory, since the scenario's rows name the map without a path.
class GridBatch : public GridRunner {
protected:
    // The set's map and a scenario file of Count connected pairs with their lengths.
    std::string WriteSet(const TBenchSet& B, int Count, std::vector<long double>& Lengths) {
        Write("set.map", B.MapText());
        std::string Scen = "version 1\n";
        std::uint32_t State = 777;
        const auto Next = [&](int N) {
            State = State * 1664525u + 1013904223u;
            return static_cast<int>((State >> 8) % static_cast<std::uint32_t>(N));
        };
        // Pairs with an end on a wall or with no route between them are drawn again, so the loop
        // ends only once Count connected pairs are found.
        while (static_cast<int>(Lengths.size()) < Count) {
            // Declarators are initialised from left to right, so the four draws always come in
            // this order. As arguments of one call their order would not be fixed.
            const int SX = Next(B.Width), SY = Next(B.Height), GX = Next(B.Width),
                      GY = Next(B.Height);
            if (!B.Free(SX, SY) || !B.Free(GX, GY))
                continue;
            const std::optional<long double> L = B.Octile(SX, SY, GX, GY);
            if (!L)
                continue;
            // Added before the row is printed, so the count in its first column includes this
            // pair: rows one to three get 0, the fourth gets 1.
            Lengths.push_back(*L);
            char Line[160];
            // Scenario cells are counted from 0, unlike those on the command line. The length is
            // rounded to eight decimals, which limits how closely it can be compared later.
            std::snprintf(Line, sizeof Line, "%d\tset.map\t%d\t%d\t%d\t%d\t%d\t%d\t%.8Lf\n",
                          static_cast<int>(Lengths.size()) / 4, B.Width, B.Height, SX, SY, GX, GY,
                          *L);
            Scen += Line;
        }
        return Write("set.map.scen", Scen);
    }
};

// Expects one JSON value on each line. A line that is not JSON makes parse throw, which gtest
// reports as a failure of the test.
std::vector<nlohmann::json> JsonRows(const std::string& Out) {
    std::vector<nlohmann::json> Rows;
    for (const std::string& Line : Lines(Out))
        Rows.push_back(nlohmann::json::parse(Line));
    return Rows;
}

TEST_F(GridBatch, OptimalSearchesGiveTheSetsOwnLengthsOnTheWholeMap) {
    const TBenchSet B = MakeBenchSet();
    std::vector<long double> Lengths;
    const std::string Scen = WriteSet(B, 24, Lengths);
    const TProgramRun R = Cli({"batch", "--scen", Scen, "--rules", "octile", "--algorithm",
                               "astar,dijkstra,jps,greedy,astar-grid", "--format", "jsonl"});
    ASSERT_EQ(R.Status, 0) << R.Err;
    const std::vector<nlohmann::json> Rows = JsonRows(R.Out);
    // One row for each pair and search: 24 * 5 = 120. Lengths[I / 5] below relies on this count.
    ASSERT_EQ(Rows.size(), Lengths.size() * 5);
    const char* const Order[] = {"astar", "dijkstra", "jps", "greedy", "astar-grid"};
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const nlohmann::json& Row = Rows[I];
        // The five searches of a pair come together: row 7 is pair 1 and search 2, jps.
        const long double Want = Lengths[I / 5];
        SCOPED_TRACE(Row.dump());
        EXPECT_EQ(Row["algorithm"], Order[I % 5]);
        EXPECT_EQ(Row["rules"], "octile");
        EXPECT_TRUE(Row["error"].is_null());
        ASSERT_TRUE(Row["found"].get<bool>());
        // This value comes from the scenario's text, rounded to eight decimals, so it gets a wider
        // tolerance than the costs the program computes itself.
        EXPECT_NEAR(Row["optimal"].get<double>(), static_cast<double>(Want), 1e-8);
        EXPECT_NEAR(Row["cheapest_cost"].get<double>(), static_cast<double>(Want), 1e-9);
        // The first three searches must find a cheapest route. The other two are held only to not
        // being cheaper than the cheapest.
        if (I % 5 < 3) {
            EXPECT_NEAR(Row["path_cost"].get<double>(), static_cast<double>(Want), 1e-9);
            // A cheapest route is as cheap as the cheapest, whatever the sums' last bits.
            EXPECT_EQ(Row["ratio"].get<double>(), 1.0);
        } else
            EXPECT_GE(Row["path_cost"].get<double>(), static_cast<double>(Want) - 1e-9);
    }
}

TEST_F(GridBatch, ShardsTogetherGiveTheWholeRun) {
    const TBenchSet B = MakeBenchSet();
    std::vector<long double> Lengths;
    const std::string Scen = WriteSet(B, 10, Lengths);
    // Times differ from run to run, so they are taken out before rows are compared.
    const auto Untimed = [](const std::string& Out) {
        std::vector<nlohmann::json> Rows = JsonRows(Out);
        for (nlohmann::json& Row : Rows)
            Row.erase("microseconds");
        return Rows;
    };
    const std::vector<std::string> Common{"batch",     "--scen",   Scen,
                                          "--rules",   "octile",   "--algorithm",
                                          "astar,jps", "--format", "jsonl"};
    const std::vector<nlohmann::json> Whole = Untimed(Cli(Common).Out);
    // Also guards the comparison below: had the whole run printed nothing, empty shards would
    // equal it.
    ASSERT_EQ(Whole.size(), 20u);
    std::vector<nlohmann::json> Joined;
    // Ten pairs do not divide evenly by three, so the shards cannot all be the same size.
    for (const char* Part : {"1/3", "2/3", "3/3"}) {
        std::vector<std::string> Arguments = Common;
        Arguments.insert(Arguments.end(), {"--shard", Part});
        const TProgramRun R = Cli(Arguments);
        ASSERT_EQ(R.Status, 0) << R.Err;
        for (nlohmann::json& Row : Untimed(R.Out))
            Joined.push_back(std::move(Row));
    }
    // Compared in order, without sorting: the shards written one after another must repeat the
    // whole run row for row.
    EXPECT_EQ(Joined, Whole);
    // K runs from 1 to N, so 0/3, 4/3 and 1/0 are refused along with text that is not two numbers
    // around one slash.
    for (const char* Bad : {"0/3", "4/3", "3", "1/0", "a/b", "1/3/4"}) {
        std::vector<std::string> Arguments = Common;
        Arguments.insert(Arguments.end(), {"--shard", Bad});
        const TProgramRun R = Cli(Arguments);
        EXPECT_EQ(R.Status, 2) << Bad;
        EXPECT_NE(R.Err.find("--shard wants K/N"), std::string::npos) << R.Err;
    }
}

// One search that cannot run does not stop the batch: jps gets a row with its error, astar still
// gets its result, and the status is 1.
TEST_F(GridBatch, ASearchThatCannotRunGivesErrorRows) {
    Write("ring.map", SwampRing);
    // Cells from 0: 0,1 and 4,1 are the ends called 1,2 and 5,2 on the command line.
    const std::string Scen = Write("ring.scen", "version 1\n0\tring.map\t5\t3\t0\t1\t4\t1\t6\n");
    const TProgramRun R =
        Cli({"batch", "--scen", Scen, "--algorithm", "jps,astar", "--format", "jsonl"});
    EXPECT_EQ(R.Status, 1);
    const std::vector<nlohmann::json> Rows = JsonRows(R.Out);
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_NE(Rows[0]["error"].get<std::string>().find("octile rules only"), std::string::npos);
    EXPECT_TRUE(Rows[1]["error"].is_null());
    // The scenario's length of 6 holds for the octile rules. No --rules is given here, so the cost
    // is that of the window's rules, along the side without swamp.
    EXPECT_NEAR(Rows[1]["path_cost"].get<double>(), 4.84, 1e-12);
}

} // namespace

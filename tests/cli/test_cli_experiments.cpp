// SPDX-License-Identifier: MIT
// gen, import, batch and find --json through the real program.
#include "BenchmarkMap.h"
#include "Cheapest.h"
#include "ChildProcess.h"
#include "CliRun.h"
#include "Generators.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Runs the command-line program on files made in a temporary folder and checks what it writes,
// prints and returns when it generates, imports, searches and batches maps. Expected values come
// from the library itself (GenerateMap, CutWindow, CheapestCost) or from a second run of the
// program in another output format. The Batch tests take their input from Maps(), which makes good
// maps through gen and puts one broken file at a fixed place among them. CSV output is cut up by
// Fields, and Untimed masks the time column so that whole runs can be compared. Each test has its
// own folder through the fixture, so file names may repeat from test to test.
std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> Out(1);
    bool Quoted = false;
    for (std::size_t I = 0; I < Line.size(); ++I) {
        const char C = Line[I];
        // Inside quotes a doubled quote stands for one quote character, and the second is skipped
        // by ++I. This must be tested before the plain toggle below, or the pair would close and
        // reopen the field and the character would be lost. For example "a ""b"", c",d gives two
        // fields: a "b", c and d.
        if (C == '"' && Quoted && I + 1 < Line.size() && Line[I + 1] == '"')
            Out.back() += C, ++I;
        else if (C == '"')
            Quoted = !Quoted;
        else if (C == ',' && !Quoted)
            Out.emplace_back();
        else
            Out.back() += C;
    }
    return Out;
}

class Experiments : public testing::Test {
protected:
    TTempDir Dir;
    // A map written by gen, read back.
    void Load(const std::string& Path, TTestGrid& T) {
        LoadMapFile(Path, T.Map, T.StartPoint, T.FinishPoint);
    }
};

// Each kind is generated twice with one seed, and the two files must match byte for byte. Then the
// map read back is compared in encoded form with the one GenerateMap makes in this process from
// the same kind and seed, so the program may add no choice of its own.
TEST_F(Experiments, GenWritesTheLibrarysMapForEveryKind) {
    for (const TMapKindInfo& Info : MapKinds) {
        SCOPED_TRACE(Info.Name);
        const std::string A = Dir.File(std::string(Info.Name) + "-a.map");
        const std::string B = Dir.File(std::string(Info.Name) + "-b.map");
        ASSERT_EQ(Cli({"gen", Info.Name, A, "--seed", "77"}).Status, 0);
        ASSERT_EQ(Cli({"gen", Info.Name, B, "--seed", "77"}).Status, 0);
        EXPECT_EQ(ReadBytes(A), ReadBytes(B));
        TTestGrid Got, Want;
        Load(A, Got);
        GenerateMap({Info.Kind, 77, std::nullopt}, std::nullopt, std::nullopt, Want.Map,
                    Want.StartPoint, Want.FinishPoint);
        EXPECT_EQ(EncodeMap(Got.Map), EncodeMap(Want.Map));
        EXPECT_TRUE(PointsEqual(Got.StartPoint, Want.StartPoint));
    }
    const std::string P = Dir.File("p.map");
    ASSERT_EQ(Cli({"gen", "random", P, "--density", "0.6", "--seed", "3", "--start", "2,3",
                   "--finish", "50,40"})
                  .Status,
              0);
    // A fresh grid, so the points checked below are those read from the file, not left over from
    // the loop.
    TTestGrid T;
    Load(P, T);
    EXPECT_TRUE(PointsEqual(T.StartPoint, {2, 3}));
    EXPECT_TRUE(PointsEqual(T.FinishPoint, {50, 40}));
    int Walls = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            Walls += T.At(X, Y).Terrain == trWall;
    // The share of walls need not be exact: anything from 0.55 to 0.65 passes.
    EXPECT_NEAR(Walls / double(FieldCellCount), 0.6, 0.05);
}

// Every case aims at the same path, which must not exist after any of them; a run that wrote the
// file would also spoil the checks that follow. The seed 18446744073709551616 is 2^64, one more
// than an unsigned 64-bit number can hold, and "0.5x" begins with a good number but does not end
// with it.
TEST_F(Experiments, GenRefusesBadUsageAndWritesNothing) {
    const std::string Out = Dir.File("x.map");
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Cases[] = {
        {{"gen", "mazes", Out}, "empty, random, weights, maze, rooms, checkerboard"},
        {{"gen", "maze"}, "gen wants OUT.map, the map file to write, after KIND"},
        {{"gen", "random", Out, "--density", "1.5"}, "0 to 1"},
        {{"gen", "random", Out, "--density", "0.5x"}, "0 to 1"},
        {{"gen", "rooms", Out, "--density", "0.5"}, "--density applies to"},
        {{"gen", "random", Out, "--seed", "-1"}, "--seed wants a whole number"},
        {{"gen", "random", Out, "--seed", "18446744073709551616"}, "--seed"},
        {{"gen", "empty", Out, "--start", "4,4", "--finish", "4,4"}, "same cell"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2) << C.Says;
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
        EXPECT_FALSE(std::filesystem::exists(Out)) << C.Says;
    }
    // A kind whose every cell is a wall has no free cell for the points.
    const TProgramRun R = Cli({"gen", "random", Out, "--density", "1"});
    // Density 1 lies in the accepted range, so the refusal comes from the generated map rather
    // than from reading the option; it still counts as status 2 and leaves no file.
    EXPECT_EQ(R.Status, 2);
    EXPECT_NE(R.Err.find("fewer than two free cells"), std::string::npos) << R.Err;
    EXPECT_FALSE(std::filesystem::exists(Out));
}

// A 70 x 60 benchmark map: walls in column 60 (from 0) and row 10, swamp in
// column 5, trees at (30, 40).
std::string BenchmarkText() {
    // The import tests rely on this exact shape: four header lines, then 60 rows of 71 bytes, 70
    // cells and a line feed. A change of size or header must be carried over to the offsets and
    // error positions they expect.
    std::string Text = "type octile\nheight 60\nwidth 70\nmap\n";
    for (int Y = 0; Y < 60; ++Y) {
        // The conditions are tried from left to right, so a wall wins over swamp: the cell in
        // column 5 of row 10 is '@', not 'S'.
        for (int X = 0; X < 70; ++X)
            Text += X == 60 || Y == 10 ? '@' : X == 5 ? 'S' : X == 30 && Y == 40 ? 'T' : '.';
        Text += '\n';
    }
    return Text;
}

// The expected window is cut by the library from the same text, and the terrain of all its cells
// is compared. The corner "70,60" is the map's last cell, so only one cell of that window lies
// inside the source.
TEST_F(Experiments, ImportCutsTheWindowAtTheCornerGiven) {
    const std::string Bench = Dir.File("bench.map");
    WriteBytes(Bench, BenchmarkText());
    const TBenchmarkMap Source = ParseBenchmarkMap(BenchmarkText());
    for (const char* At : {"1,1", "20,30", "70,60"}) {
        SCOPED_TRACE(At);
        const std::string Out = Dir.File("window.map");
        std::vector<std::string> Arguments{"import", Bench, Out};
        // For the corner 1,1 the option is left out, so this round also shows that 1,1 is the
        // default.
        if (std::string(At) != "1,1")
            Arguments.insert(Arguments.end(), {"--at", At});
        const TProgramRun R = Cli(Arguments);
        ASSERT_EQ(R.Status, 0) << R.Err;
        TTestGrid Got, Want;
        Load(Out, Got);
        // atoi stops at the comma, so "20,30" gives 20 here and the text after the comma gives 30.
        const int CX = std::atoi(At), CY = std::atoi(std::strchr(At, ',') + 1);
        CutWindow(Source, {CX, CY}, Want.Map);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                ASSERT_EQ(Got.At(X, Y).Terrain, Want.At(X, Y).Terrain) << X << "," << Y;
        // Placed on free cells, far apart, unless the window is nearly all wall.
        if (std::string(At) != "70,60") {
            EXPECT_EQ(CellAt(Got.Map, Got.StartPoint).Terrain, trFree);
            EXPECT_EQ(CellAt(Got.Map, Got.FinishPoint).Terrain, trFree);
        }
    }
    // Column 71 is one past the width of 70, the first value that must be refused.
    const TProgramRun Outside = Cli({"import", Bench, Dir.File("o.map"), "--at", "71,1"});
    EXPECT_EQ(Outside.Status, 2);
    EXPECT_NE(Outside.Err.find("outside the 70 x 60 map"), std::string::npos) << Outside.Err;
}

TEST_F(Experiments, ImportRefusesAMalformedMapWithItsLineAndColumn) {
    std::string Text = BenchmarkText();
    const std::size_t Header = std::string("type octile\nheight 60\nwidth 70\nmap\n").size();
    Text[Header + 20 * 71] = 'x'; // row 21 from 1: line 25, column 1
    const std::string Bench = Dir.File("broken.map");
    WriteBytes(Bench, Text);
    const std::string Out = Dir.File("o.map");
    const TProgramRun R = Cli({"import", Bench, Out});
    EXPECT_EQ(R.Status, 2);
    // Comparing the position with 0 asks that the message open standard error, with the file named
    // before the line and column.
    EXPECT_EQ(R.Err.find("astar-grid-cli: " + Bench + ": line 25, column 1: unknown character 'x'"),
              0u)
        << R.Err;
    EXPECT_FALSE(std::filesystem::exists(Out));
}

class Batch : public Experiments {
protected:
    // Generated maps of every kind and one broken file among them.
    std::vector<std::string> Maps() {
        std::vector<std::string> Files;
        int N = 0;
        for (const TMapKindInfo& Info : MapKinds)
            for (const char* Seed : {"1", "2"}) {
                Files.push_back(Dir.File("m" + std::to_string(N++) + ".map"));
                // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a
                // function that returns a value. If gen fails here the test goes on with a missing
                // map and is still marked as failed.
                EXPECT_EQ(Cli({"gen", Info.Name, Files.back(), "--seed", Seed}).Status, 0);
            }
        // One hundred bytes are fewer than a map file holds, so reading it ends too early; the
        // batch gives this file an error row and finishes with status 1.
        WriteBytes(Dir.File("short.map"), std::string(100, '\x06'));
        // The broken file goes in the middle, so that good maps stand on both sides of it and a
        // misplaced row would show. Tests refer to it as Files[3], so this index must not change
        // alone.
        Files.insert(Files.begin() + 3, Dir.File("short.map"));
        return Files;
    }
};

// The rows without the time, which is the one column that may differ.
std::vector<std::string> Untimed(const std::string& Csv) {
    std::vector<std::string> Rows;
    for (const std::string& L : Lines(Csv)) {
        std::vector<std::string> F = Fields(L);
        // Column 12 is microseconds. The header has 17 columns too, so its name for that column is
        // masked as well, the same way in every run. A row of another width stays as it is and
        // shows up as a difference. An empty time also becomes "-", so whether it was empty must
        // be checked on the raw row.
        if (F.size() == 17)
            F[12] = "-";
        std::string Row;
        for (const std::string& S : F)
            Row += S + "|";
        Rows.push_back(Row);
    }
    return Rows;
}

TEST_F(Batch, GivesTheSameRowsInInputOrderForAnyNumberOfThreads) {
    const std::vector<std::string> Files = Maps();
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    Arguments.push_back("--jobs");
    std::vector<std::string> First;
    // The last argument is the value of --jobs: it is pushed for one run and popped again. The run
    // with one thread comes first and becomes the reference; 16 may exceed the number of cores,
    // and the order of rows must hold there too.
    for (const char* Jobs : {"1", "3", "16"}) {
        Arguments.push_back(Jobs);
        const TProgramRun R = Cli(Arguments);
        Arguments.pop_back();
        EXPECT_EQ(R.Status, 1) << Jobs; // one map could not be read
        EXPECT_EQ(R.Err, "");           // no progress bar: stderr is no terminal
        const std::vector<std::string> Rows = Untimed(R.Out);
        // One row for each file, the broken one included, and the header.
        ASSERT_EQ(Rows.size(), Files.size() + 1);
        if (First.empty())
            First = Rows;
        EXPECT_EQ(Rows, First) << Jobs << " threads";
    }
    // A good map and the broken one, to see the header and an error row in full.
    const std::vector<std::string> L = Lines(Cli({"batch", Files[0], Files[3]}).Out);
    EXPECT_EQ(L[0],
              "file,start_x,start_y,finish_x,finish_y,found,path_length,path_cost,"
              "cheapest_cost,ratio,opened,expanded,microseconds,error,algorithm,rules,optimal");
    ASSERT_EQ(L.size(), 3u);
    const std::vector<std::string> Broken = Fields(L[2]);
    ASSERT_EQ(Broken.size(), 17u);
    EXPECT_EQ(Broken[0], Files[3]);
    EXPECT_EQ(Broken[13], "Read beyond end of file");
    // From start_x to microseconds an error row is empty; only the file name before them and the
    // message after them are filled. This is read from the raw row, as Untimed would hide a time.
    for (int I = 1; I < 13; ++I)
        EXPECT_EQ(Broken[I], "") << I;
}

// Each row holds what find says for the same map, and the cheapest cost.
TEST_F(Batch, ShowsAProgressBarOnlyOnATerminal) {
    const std::vector<std::string> Files = Maps();
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    const std::string Terminal = CliStderrOnTerminal(Arguments);
    EXPECT_NE(Terminal.find("\r["), std::string::npos) << Terminal;
    // The total counts the broken file as well, since it too is a piece of work that gets done.
    EXPECT_NE(Terminal.find("/" + std::to_string(Files.size())), std::string::npos) << Terminal;
    // The bar is cleared at the end: the terminal's last line is empty again.
    EXPECT_EQ(Terminal.substr(Terminal.size() - 4), "\r\033[K") << Terminal;
    EXPECT_EQ(Cli(Arguments).Err, ""); // a file: no bar
}

// The text with every progress bar taken out that is cleared again right after
// it: "\r[" 40 of '#' and '.', "] DONE/TOTAL", then "\r\e[K". Anything else stays.
std::string WithoutClearedBars(std::string Text) {
    const std::string Clear = "\r\x1b[K";
    // From marks where the search goes on. After a bar is erased it stays put, because the text
    // behind the bar has moved up to At; otherwise it steps past this "\r[" so that the loop ends.
    for (std::size_t From = 0, At; (At = Text.find("\r[", From)) != std::string::npos;) {
        // The offsets follow the bar's layout from At: "\r[" takes 2 bytes, the 40 marks fill At +
        // 2 to At + 41, "] " stands at At + 42 and the counter starts at At + 44. The test against
        // npos must come first: npos is also at least At + 44, and compare would then throw on a
        // text that ends too soon.
        const std::size_t End = Text.find(Clear, At + 2);
        bool Bar =
            End != std::string::npos && End >= At + 44 && Text.compare(At + 42, 2, "] ") == 0;
        for (std::size_t I = At + 2; Bar && I < At + 42; ++I)
            Bar = Text[I] == '#' || Text[I] == '.';
        std::size_t Digits = 0, Slashes = 0;
        // Between the counter's start and the clearing only digits and a slash may stand. Of two
        // bars drawn one after the other with a single clearing, the first therefore stays in the
        // text, as its stretch runs into the second bar, and the caller's search for '\r' finds
        // it.
        for (std::size_t I = At + 44; Bar && I < End; ++I) {
            Digits += std::isdigit(static_cast<unsigned char>(Text[I])) != 0;
            Slashes += Text[I] == '/';
            Bar = Bar && (std::isdigit(static_cast<unsigned char>(Text[I])) || Text[I] == '/');
        }
        // One slash and at least two digits is the least a counter such as "7/9" can have.
        if (Bar && Slashes == 1 && Digits >= 2)
            Text.erase(At, End + Clear.size() - At);
        else
            From = At + 1;
    }
    return Text;
}

// With the rows on the same terminal the bar leaves its line before any row is
// written: taking out every bar together with the clearing that ends it leaves
// exactly the rows. The maps are given over and over, for more rows than the
// output gathers before it writes them out by itself.
TEST_F(Batch, TheProgressBarStepsAsideForRowsOnTheSameTerminal) {
    const std::vector<std::string> Files = Maps();
    std::vector<std::string> Arguments{"batch"};
    for (int Round = 0; Round < 120; ++Round)
        Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    Arguments.insert(Arguments.end(), {"--jobs", "4"});
    // Here the rows go to the terminal along with the bar, so the text holds both in the order
    // they were written.
    const std::string Terminal = CliOnTerminal(Arguments, true, {});
    EXPECT_NE(Terminal.find("\r["), std::string::npos) << Terminal; // a bar was drawn
    std::string Rows = WithoutClearedBars(Terminal);
    // A terminal turns each line feed into "\r\n". Only the '\r' is taken out, which leaves the
    // line ends for Untimed; after that a '\r' still in the text can only come from a bar or its
    // clearing.
    for (std::size_t At; (At = Rows.find("\r\n")) != std::string::npos;)
        Rows.erase(At, 1);                                 // the terminal's line ends
    EXPECT_EQ(Rows.find('\r'), std::string::npos) << Rows; // no bar left standing
    EXPECT_EQ(Rows.find('\x1b'), std::string::npos) << Rows;
    // The same command without a terminal gives the expected rows, so a row lost, doubled or torn
    // by the bar would show here.
    EXPECT_EQ(Untimed(Rows), Untimed(Cli(Arguments).Out));
}

TEST_F(Batch, NoProgressBarUnderADumbTerminalOrWithQuiet) {
    const std::vector<std::string> Files = Maps();
    const struct {
        const char* Why;
        std::vector<std::string> Environment;
        std::vector<std::string> Extra;
    } Cases[] = {
        {"TERM=dumb", {"TERM=dumb"}, {}},
        {"--quiet", {"TERM=xterm"}, {"--quiet"}},
    };
    // The --quiet case names an able terminal, TERM=xterm, so that the missing bar is owed to the
    // option and not to the terminal type. Standard error must be empty altogether, not just free
    // of bars.
    for (const auto& C : Cases) {
        std::vector<std::string> Arguments{"batch"};
        Arguments.insert(Arguments.end(), Files.begin(), Files.end());
        Arguments.insert(Arguments.end(), C.Extra.begin(), C.Extra.end());
        EXPECT_EQ(CliOnTerminal(Arguments, false, C.Environment), "") << C.Why;
    }
}

// Root ignores the limit on processes, so the run is made as an ordinary user
// whose limit leaves no room for a single thread more.
TEST_F(Batch, RunsOnTheCallingThreadWhenNoThreadCanStart) {
    if (!CanActAsAnotherUser())
        GTEST_SKIP() << "only root can act as another user, to whom the limit applies";
    const std::vector<std::string> Files = Maps();
    // The temporary folder is opened to everybody, since the user the program runs as below is not
    // the one who made it.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::all);
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    // The expected rows are taken before --jobs is added and without the limit, so the run under
    // the limit is held against an ordinary one.
    const std::vector<std::string> Want = Untimed(Cli(Arguments).Out);
    Arguments.insert(Arguments.end(), {"--jobs", "4"});
    // Under the sanitizers the leak check at exit wants a thread of its own, which
    // this limit refuses too: it is turned off for this one run.
    std::vector<std::string> Shell{"-c",
                                   "ulimit -u 1 && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                   "detect_leaks=0 exec \"$0\" \"$@\"",
                                   CLI_PROGRAM};
    // The first word after the script, CLI_PROGRAM, becomes $0 and the words added here become
    // "$@", so paths need no quoting of their own. exec puts the program in the shell's own
    // process; a new process beside the shell would itself run into the limit of one. The
    // ASAN_OPTIONS part keeps options already set: "a=1" becomes "a=1:detect_leaks=0", and without
    // any only "detect_leaks=0" is given.
    Shell.insert(Shell.end(), Arguments.begin(), Arguments.end());
    // The change of user stays inside the child, so the rest of the tests keep their rights.
    // Expectations that fail in the child reach this process only through O, which is why it is
    // checked at the end.
    const TChildOutcome O = RunInChild(
        [&] {
            const TProgramRun R = RunProgram("/bin/bash", Shell);
            EXPECT_EQ(R.Status, 1) << R.Err; // as without the limit: one map is broken
            EXPECT_EQ(Untimed(R.Out), Want);
            // The calling thread does the work alone, and the only trace of the refused threads is
            // this message: rows and status stay as they were.
            EXPECT_NE(R.Err.find("only 0 of 4 threads could be started"), std::string::npos)
                << R.Err;
        },
        true);
    EXPECT_TRUE(O.Passed()) << O.Describe();
}

TEST_F(Batch, RowsAgreeWithFindAndTheCheapestCost) {
    const std::vector<std::string> Files = Maps();
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    const std::vector<std::string> Rows = Lines(Cli(Arguments).Out);
    int Dearer = 0;
    for (std::size_t I = 0; I < Files.size(); ++I) {
        const std::vector<std::string> F = Fields(Rows[I + 1]);
        ASSERT_EQ(F.size(), 17u) << Rows[I + 1];
        // The broken file has no numbers to compare, and std::stoi would throw on its empty
        // fields.
        if (!F[13].empty())
            continue;
        const TProgramRun Find = Cli({"find", Files[I], "--json"});
        const nlohmann::json J = nlohmann::json::parse(Find.Out);
        EXPECT_EQ(F[0], Files[I]);
        EXPECT_EQ(std::stoi(F[1]), J["start"]["x"].get<int>());
        EXPECT_EQ(std::stoi(F[4]), J["finish"]["y"].get<int>());
        EXPECT_EQ(F[5] == "1", J["found"].get<bool>());
        EXPECT_EQ(std::stoi(F[6]), J["path_length"].get<int>());
        EXPECT_EQ(std::stoi(F[10]), J["stats"]["opened"].get<int>());
        EXPECT_EQ(std::stoi(F[11]), J["stats"]["expanded"].get<int>());
        if (F[5] != "1")
            continue;
        // The costs are compared exactly, without a tolerance, because the text printed must read
        // back as the same double in both CSV and JSON.
        const double Cost = std::strtod(F[7].c_str(), nullptr);
        const double Cheapest = std::strtod(F[8].c_str(), nullptr);
        EXPECT_EQ(Cost, J["stats"]["path_cost"].get<double>());
        TTestGrid T;
        Load(Files[I], T);
        // The optional may be dereferenced here because the row says a path was found, so a
        // cheapest cost exists too.
        EXPECT_EQ(Cheapest, *CheapestCost(T.Map, T.StartPoint, T.FinishPoint));
        EXPECT_LE(Cheapest, Cost);
        EXPECT_NEAR(std::strtod(F[9].c_str(), nullptr), Cost / Cheapest, 1e-8);
        Dearer += Cheapest < Cost;
    }
    // At least one map must have a path dearer than the cheapest. Without this the test could pass
    // with the two columns always equal, and a batch that printed the path's own cost twice would
    // go unnoticed.
    EXPECT_GT(Dearer, 0);
}

TEST_F(Batch, JsonLinesCarryTheSameRows) {
    const std::vector<std::string> Files = Maps();
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    const std::vector<std::string> Csv = Lines(Cli(Arguments).Out);
    Arguments.insert(Arguments.end(), {"--format", "jsonl"});
    const TProgramRun R = Cli(Arguments);
    EXPECT_EQ(R.Status, 1);
    const std::vector<std::string> Json = Lines(R.Out);
    ASSERT_EQ(Json.size(), Files.size());
    for (std::size_t I = 0; I < Files.size(); ++I) {
        const nlohmann::json J = nlohmann::json::parse(Json[I]);
        const std::vector<std::string> F = Fields(Csv[I + 1]);
        EXPECT_EQ(J["file"], F[0]);
        if (!F[13].empty()) {
            EXPECT_EQ(J["error"], F[13]);
            // An error row has every key a row has, null where it has no value.
            for (const char* Key :
                 {"start", "finish", "found", "path_length", "path_cost", "cheapest_cost", "ratio",
                  "opened", "expanded", "microseconds"}) {
                // contains is asked first because J is const, and operator[] on a const object
                // requires that the key exist.
                EXPECT_TRUE(J.contains(Key) && J[Key].is_null()) << Key << ": " << Json[I];
            }
            continue;
        }
        EXPECT_TRUE(J["error"].is_null());
        EXPECT_EQ(J["start"]["x"].get<int>(), std::stoi(F[1]));
        EXPECT_EQ(J["path_length"].get<int>(), std::stoi(F[6]));
        if (F[5] == "1") {
            EXPECT_EQ(J["path_cost"].get<double>(), std::strtod(F[7].c_str(), nullptr));
            EXPECT_EQ(J["cheapest_cost"].get<double>(), std::strtod(F[8].c_str(), nullptr));
        }
    }
}

// The shortest text that reads back as the value: "2.42", not
// "2.4199999999999999"; the ratio too reads back as path cost / cheapest cost,
// and the JSON rows hold the same values.
TEST_F(Batch, NumbersAreTheShortestThatReadBack) {
    TTestGrid T; // one diagonal and one straight step: 1.42 + 1
    T.PlaceStart(10, 10);
    T.PlaceFinish(12, 11);
    SaveMapFile(Dir.File("short-path.map"), T.Map);
    std::vector<std::string> Files = Maps();
    Files.push_back(Dir.File("short-path.map"));
    std::vector<std::string> Arguments{"batch"};
    Arguments.insert(Arguments.end(), Files.begin(), Files.end());
    const std::vector<std::string> Csv = Lines(Cli(Arguments).Out);
    Arguments.insert(Arguments.end(), {"--format", "jsonl"});
    const std::vector<std::string> Json = Lines(Cli(Arguments).Out);
    ASSERT_EQ(Csv.size(), Files.size() + 1);
    ASSERT_EQ(Json.size(), Files.size());
    // The added map is the last file, so its row is the last one; column 7 is path_cost. Rows in
    // input order are what makes this work.
    EXPECT_EQ(Fields(Csv.back())[7], "2.42");
    int Ratios = 0;
    for (std::size_t I = 0; I < Files.size(); ++I) {
        const std::vector<std::string> F = Fields(Csv[I + 1]);
        if (F[5] != "1")
            continue;
        const nlohmann::json J = nlohmann::json::parse(Json[I]);
        const char* const Keys[] = {"path_cost", "cheapest_cost", "ratio"};
        double Value[3];
        for (int K = 0; K < 3; ++K) {
            const std::string& Text = F[7 + K];
            Value[K] = std::strtod(Text.c_str(), nullptr);
            char Shortest[32];
            // Without a format or precision, to_chars gives the shortest text that reads back as
            // the same double. It writes no terminating zero, so the string below is built from
            // the start and the returned end; 32 bytes are enough for any double in this form.
            const auto End = std::to_chars(Shortest, Shortest + sizeof Shortest, Value[K]).ptr;
            EXPECT_EQ(Text, std::string(Shortest, End)) << Keys[K];
            EXPECT_EQ(J[Keys[K]].get<double>(), Value[K]) << Keys[K];
        }
        // Exact equality again: the ratio is checked against the division of the two costs read
        // back, so a ratio printed with fewer digits would fail.
        EXPECT_EQ(Value[2], Value[0] / Value[1]) << Csv[I + 1];
        Ratios += Value[2] != 1.0;
    }
    // A ratio of exactly 1 prints as "1" under almost any formatting, so at least one other ratio
    // is needed for the check to mean something.
    EXPECT_GT(Ratios, 0);
}

// A file name that is not UTF-8 stays apart from another in JSON: the text
// replaces the faults, and the bytes are given beside it.
TEST_F(Batch, NamesThatAreNotUtf8StayApartInJson) {
    const std::string A = Dir.File("\xff.map"), B = Dir.File("\xfe.map");
    const std::string Plain = Dir.File("caf\xc3\xa9.map");
    for (const std::string& Name : {A, B, Plain})
        ASSERT_EQ(Cli({"gen", "empty", Name}).Status, 0);
    const std::vector<std::string> Rows =
        Lines(Cli({"batch", A, B, Plain, "--format", "jsonl"}).Out);
    ASSERT_EQ(Rows.size(), 3u);
    const std::string Folder = Dir.Path().string();
    const nlohmann::json RowA = nlohmann::json::parse(Rows[0]);
    const nlohmann::json RowB = nlohmann::json::parse(Rows[1]);
    const nlohmann::json RowPlain = nlohmann::json::parse(Rows[2]);
    // The byte ff cannot occur in UTF-8 and is replaced by U+FFFD, the three bytes ef bf bd. The
    // name with fe gets the same replacement, so only file_bytes, where the byte is spelled out as
    // the four characters \xff, tells the two apart.
    EXPECT_EQ(RowA["file"], Folder + "/\xef\xbf\xbd.map");
    EXPECT_EQ(RowA["file_bytes"], Folder + "/\\xff.map");
    EXPECT_EQ(RowB["file_bytes"], Folder + "/\\xfe.map");
    EXPECT_EQ(RowPlain["file"], Plain);
    // The accented name is valid UTF-8 and comes through unchanged, so file_bytes is present only
    // where the text had to be altered.
    EXPECT_FALSE(RowPlain.contains("file_bytes"));
    // find must spell the bytes the same way as batch, so that its results can be matched to batch
    // rows.
    const nlohmann::json Find = nlohmann::json::parse(Cli({"find", A, "--json"}).Out);
    EXPECT_EQ(Find["file_bytes"], RowA["file_bytes"]);
}

TEST_F(Batch, RefusesBadUsage) {
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Cases[] = {
        {{"batch"}, "batch wants map files or --scen"},
        {{"batch", "a.map", "--scen", "s.scen"}, "not both"},
        {{"batch", "a.map", "--jobs", "0"}, "--jobs wants a whole number in 1..1024"},
        {{"batch", "a.map", "--jobs", "many"}, "--jobs"},
        {{"batch", "a.map", "--format", "xml"}, "csv or jsonl"},
        {{"batch", "a.map", "--at", "1,1"}, "--at goes with --scen"},
    };
    // The test makes no a.map, yet each run must fail with status 2 and its usage message. A map
    // that cannot be read would give an error row and status 1 instead, so the options are judged
    // before any map is run.
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2) << C.Says;
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    }
}

TEST_F(Batch, ScenariosInsideTheWindowRunWithTheirCellsCountedFromOne) {
    std::filesystem::create_directory(Dir.File("maps"));
    WriteBytes(Dir.File("maps/bench.map"), BenchmarkText());
    // Window at 20,30 (from 1): source cells 19..74 and 29..84 (from 0).
    const std::string Scen = Dir.File("bench.map.scen");
    // A window cell is the source cell less 18 in x and less 28 in y. The first scenario, from
    // 19,29 to 50,59, thus becomes 1,1 to 32,31; a start at x = 18 or a goal at y = 28 would
    // become 0 and falls outside the window.
    WriteBytes(Scen, "version 1\n"
                     "0\tmaps/bench.map\t70\t60\t19\t29\t50\t59\t0\n"   // corners: kept
                     "0\tmaps/bench.map\t70\t60\t18\t29\t50\t59\t0\n"   // start left of it
                     "1\tmaps/bench.map\t70\t60\t40\t45\t25\t35\t0\n"   // kept
                     "1\tmaps/bench.map\t70\t60\t40\t45\t25\t28\t0\n"   // goal above it
                     "2\tmaps/bench.map\t70\t60\t30\t41\t30\t40\t0\n"); // goal on the trees
    const TProgramRun R = Cli({"batch", "--scen", Scen, "--at", "20,30"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    // Scenarios left out are counted on standard error, but they are no failure: the status stays
    // 0, even with a kept scenario that finds no path.
    EXPECT_NE(R.Err.find("2 of 5 scenarios"), std::string::npos) << R.Err;
    const std::vector<std::string> L = Lines(R.Out);
    ASSERT_EQ(L.size(), 4u) << R.Out;
    const struct {
        std::string File;
        int SX, SY, FX, FY;
        const char* Found;
    } Want[] = {
        {Scen + ":2", 1, 1, 32, 31, "1"},
        {Scen + ":4", 22, 17, 7, 7, "1"},
        {Scen + ":6", 12, 13, 12, 12, "0"},
    };
    for (int I = 0; I < 3; ++I) {
        const std::vector<std::string> F = Fields(L[I + 1]);
        ASSERT_EQ(F.size(), 17u);
        EXPECT_EQ(F[0], Want[I].File);
        EXPECT_EQ(std::stoi(F[1]), Want[I].SX) << L[I + 1];
        EXPECT_EQ(std::stoi(F[2]), Want[I].SY) << L[I + 1];
        EXPECT_EQ(std::stoi(F[3]), Want[I].FX) << L[I + 1];
        EXPECT_EQ(std::stoi(F[4]), Want[I].FY) << L[I + 1];
        EXPECT_EQ(F[5], Want[I].Found) << L[I + 1];
        EXPECT_EQ(F[13], "");
    }
    // The same through a map named on the command line; a map of another size
    // gives error rows.
    const TProgramRun Named =
        Cli({"batch", "--scen", Scen, "--at", "20,30", "--map", Dir.File("maps/bench.map")});
    EXPECT_EQ(Untimed(Named.Out), Untimed(R.Out));
    // The map is well formed and entirely free, so the size is the one thing that does not match:
    // 60 columns against the 70 named in the scenarios.
    WriteBytes(
        Dir.File("small.map"), "type octile\nheight 60\nwidth 60\nmap\n" + [] {
            std::string Rows;
            for (int Y = 0; Y < 60; ++Y)
                Rows += std::string(60, '.') + "\n";
            return Rows;
        }());
    const TProgramRun Other = Cli({"batch", "--scen", Scen, "--map", Dir.File("small.map")});
    EXPECT_EQ(Other.Status, 1);
    EXPECT_NE(Other.Out.find("the scenario is for a 70 x 60 map"), std::string::npos) << Other.Out;
}

TEST_F(Batch, AScenarioFileOrItsMapThatCannotBeReadStopsTheBatch) {
    const std::string Scen = Dir.File("s.scen");
    WriteBytes(Scen, "version 1\n0\tgone.map\t70\t60\t1\t1\t2\t2\t0\n");
    TProgramRun R = Cli({"batch", "--scen", Scen});
    // Unlike an unreadable map named on the command line, which costs one error row and status 1,
    // a missing map of a scenario file ends the run with status 2. The message also shows that the
    // name is taken relative to the scenario file's folder.
    EXPECT_EQ(R.Status, 2);
    EXPECT_NE(R.Err.find(Dir.File("gone.map") + ": File not found"), std::string::npos) << R.Err;
    WriteBytes(Scen, "version 1\n0\tgone.map\t70\t60\t1\t1\t2\n");
    R = Cli({"batch", "--scen", Scen});
    EXPECT_EQ(R.Status, 2);
    // The second line now has 7 fields and 22 characters, so column 23 is the place just after its
    // end, where the next field is missing. The map is still absent, yet the malformed line is
    // what gets reported.
    EXPECT_NE(R.Err.find(Scen + ": line 2, column 23: want 9 fields"), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out, "");
}

TEST_F(Experiments, FindJsonHoldsTheResultLinesStatsAndCells) {
    TTestGrid T;
    T.PlaceStart(10, 10);
    T.PlaceFinish(13, 12);
    T.SetTerrain(11, 11, trWeight2);
    const std::string Map = Dir.File("example.map");
    SaveMapFile(Map, T.Map);

    // The text form of the same search gives the expected values. Its lines are laid out as the
    // result lines from 0, the statistics from 3, the 56 rows of the grid from 7 and the cells
    // from 63; a line added to the text output shifts all the indexes below.
    const TProgramRun Text = Cli({"find", Map, "--stats", "--cells", "--grid"});
    const TProgramRun R = Cli({"find", Map, "--json", "--cells", "--grid"});
    ASSERT_EQ(R.Status, 0);
    ASSERT_EQ(Lines(R.Out).size(), 1u); // one object on one line
    const nlohmann::json J = nlohmann::json::parse(R.Out);
    const std::vector<std::string> L = Lines(Text.Out);
    EXPECT_EQ(J["file"], Map);
    EXPECT_EQ(J["start"], (nlohmann::json{{"x", 10}, {"y", 10}}));
    EXPECT_EQ(J["finish"], (nlohmann::json{{"x", 13}, {"y", 12}}));
    EXPECT_EQ(J["found"], true);
    EXPECT_EQ(J["lines"][0], L[0]);
    EXPECT_EQ(J["lines"][2], L[2]);
    EXPECT_EQ("cells opened: " + std::to_string(J["stats"]["opened"].get<int>()), L[3]);
    EXPECT_EQ("cells expanded: " + std::to_string(J["stats"]["expanded"].get<int>()), L[4]);
    // The 11 characters skipped are "path cost: ", which leaves the number for strtod.
    EXPECT_EQ(J["stats"]["path_cost"].get<double>(), std::strtod(L[5].c_str() + 11, nullptr));
    ASSERT_EQ(J["grid"].size(), 56u);
    for (int Y = 0; Y < 56; ++Y)
        EXPECT_EQ(J["grid"][Y], L[7 + Y]);
    // The cells: the same as --cells prints, G and F to the last bit.
    const std::size_t CellsFrom = 7 + 56;
    ASSERT_EQ(J["cells"].size(), L.size() - CellsFrom);
    for (std::size_t I = 0; I < J["cells"].size(); ++I) {
        const nlohmann::json& C = J["cells"][I];
        int X, Y, Mark, PX, PY;
        char G[64], F[64];
        // The widths of 63 leave room for the terminating zero in the 64-byte buffers. G and F are
        // read as words and converted by strtod afterwards, so that they can be compared with the
        // JSON values to the last bit; a result of 7 means that the whole line had the expected
        // shape.
        ASSERT_EQ(std::sscanf(L[CellsFrom + I].c_str(), "%d %d %d %63s %63s %d %d", &X, &Y, &Mark,
                              G, F, &PX, &PY),
                  7);
        EXPECT_EQ(C["x"], X);
        EXPECT_EQ(C["y"], Y);
        EXPECT_EQ(C["mark"], Mark);
        EXPECT_EQ(C["g"].get<double>(), std::strtod(G, nullptr));
        EXPECT_EQ(C["f"].get<double>(), std::strtod(F, nullptr));
        EXPECT_EQ(C["parent"], (nlohmann::json{{"x", PX}, {"y", PY}}));
    }
    // Without --cells and --grid, none of them; no path: found false, no cost.
    const nlohmann::json Plain = nlohmann::json::parse(Cli({"find", Map, "--json"}).Out);
    EXPECT_FALSE(Plain.contains("cells"));
    EXPECT_FALSE(Plain.contains("grid"));
    const TProgramRun None = Cli({"find", Map, "--json", "--finish", "10,10"});
    // The finish was moved onto the start cell, which counts as having no path. The program still
    // prints a complete JSON object, and the status 1 tells this from bad usage, which is 2.
    EXPECT_EQ(None.Status, 1);
    const nlohmann::json N = nlohmann::json::parse(None.Out);
    EXPECT_EQ(N["found"], false);
    // The cost is null rather than 0, so that a missing path cannot be taken for a free one.
    EXPECT_TRUE(N["stats"]["path_cost"].is_null());
    EXPECT_EQ(N["lines"][0], "Пути не существует!");
}

} // namespace

// SPDX-License-Identifier: MIT
// The command line and standard output: strict points, every write checked, the
// help of each subcommand, files named once.
#include "CliRun.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

class CliArgs : public testing::Test {
protected:
    TTempDir Dir;
    std::string Example() {
        TTestGrid T;
        T.PlaceStart(10, 10);
        T.PlaceFinish(13, 12);
        SaveMapFile(Dir.File("example.map"), T.Map);
        return Dir.File("example.map");
    }
};

struct TPointCase {
    const char* Text;
    bool Accepted;
};

class StrictPoints : public CliArgs, public testing::WithParamInterface<TPointCase> {};

// Exactly X,Y in decimal digits, each 1..56; anything else is bad usage that
// says what is accepted, for every option that takes a cell.
TEST_P(StrictPoints, AreTakenWholeOrRefused) {
    const std::string Map = Example();
    for (const char* Option : {"--start", "--finish"}) {
        const TProgramRun R = Cli({"find", Map, Option, GetParam().Text});
        if (GetParam().Accepted) {
            EXPECT_LE(R.Status, 1) << Option << " " << R.Err;
            EXPECT_EQ(R.Err, "");
        } else {
            EXPECT_EQ(R.Status, 2) << Option;
            EXPECT_EQ(R.Out, "");
            EXPECT_NE(R.Err.find(std::string(Option) + " wants X,Y"), std::string::npos) << R.Err;
            EXPECT_NE(R.Err.find("1..56"), std::string::npos) << R.Err;
        }
    }
    const TProgramRun Gen = Cli({"gen", "empty", Dir.File("g.map"), "--start", GetParam().Text});
    EXPECT_EQ(Gen.Status, GetParam().Accepted ? 0 : 2) << Gen.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictPoints,
    testing::Values(TPointCase{"1,1", true}, TPointCase{"56,56", true}, TPointCase{"07,9", true},
                    TPointCase{"0,5", false}, TPointCase{"5,0", false}, TPointCase{"57,1", false},
                    TPointCase{"1,57", false},
                    // Wrapped around to (1, 2) by a 32-bit read.
                    TPointCase{"4294967297,4294967298", false},
                    TPointCase{"99999999999999999999999,1", false}, TPointCase{"-1,5", false},
                    TPointCase{"+1,5", false}, TPointCase{" 1,5", false}, TPointCase{"1, 5", false},
                    TPointCase{"1,5 ", false}, TPointCase{"5,5x", false}, TPointCase{"1,5,", false},
                    TPointCase{"1,2,3", false}, TPointCase{"1.0,5", false},
                    TPointCase{"0x1,5", false}, TPointCase{"15", false}, TPointCase{",5", false},
                    TPointCase{"5,", false}, TPointCase{"", false}),
    [](const testing::TestParamInfo<TPointCase>& Info) {
        return "Case" + std::to_string(Info.index);
    });

// Output that cannot be written: a full device reports the system's message and
// exits 2; a reader that went away ends the program quietly, killed by SIGPIPE
// as Unix tools are, or with exit 2 where SIGPIPE is ignored.
struct TOutputCase {
    const char* Name;
    std::vector<std::string> Arguments; // "@" is the example map
};

void PrintTo(const TOutputCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class FailingOutput : public CliArgs, public testing::WithParamInterface<TOutputCase> {
protected:
    std::vector<std::string> Arguments() {
        const std::string Map = Example();
        std::vector<std::string> A;
        for (const std::string& S : GetParam().Arguments)
            A.push_back(S == "@" ? Map : S);
        return A;
    }
};

TEST_P(FailingOutput, FullDeviceGivesTheSystemsMessageAndStatusTwo) {
    const std::vector<std::string> A = Arguments();
    const int Full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(Full, 0);
    const TSinkRun R = CliToFd(A, Full, false);
    ::close(Full);
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err, "astar-grid-cli: standard output: No space left on device\n");
}

TEST_P(FailingOutput, ClosedPipeEndsQuietlyAndNotWithSuccess) {
    const std::vector<std::string> A = Arguments();
    for (const bool Ignored : {false, true}) {
        int Pipe[2];
        ASSERT_EQ(::pipe2(Pipe, O_CLOEXEC), 0);
        ::close(Pipe[0]);
        const TSinkRun R = CliToFd(A, Pipe[1], Ignored);
        ::close(Pipe[1]);
        if (Ignored)
            EXPECT_EQ(R.Status, 2);
        else
            EXPECT_EQ(R.Signal, SIGPIPE);
        EXPECT_EQ(R.Err, "") << (Ignored ? "SIGPIPE ignored" : "SIGPIPE default");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailingOutput,
    testing::Values(TOutputCase{"Find", {"find", "@"}},
                    // Past the first 4 KiB and the 64 KiB the runner gathers.
                    TOutputCase{"FindGridCells", {"find", "@", "--grid", "--cells", "--stats"}},
                    TOutputCase{"FindJson", {"find", "@", "--json", "--cells"}},
                    TOutputCase{"Batch", {"batch", "@", "@", "@", "--jobs", "2"}},
                    TOutputCase{"Help", {"--help"}}, TOutputCase{"FindHelp", {"find", "--help"}},
                    TOutputCase{"Version", {"--version"}}),
    [](const testing::TestParamInfo<TOutputCase>& Info) { return std::string(Info.param.Name); });

// Started with standard input, output or error closed, a command still ends
// with its own result: the file it writes does not take the place of standard
// output (and is not closed a second time), a search's lines go nowhere.
TEST_F(CliArgs, ClosedStandardDescriptorsLeaveTheResultAlone) {
    const std::string Map = Example();
    WriteBytes(Dir.File("bench.map"), "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n");
    const std::string Png = "\x89PNG", Gif = "GIF89a";
    const struct {
        std::vector<int> Closed;
        std::vector<std::string> Arguments;
        const char* Writes; // the file the command makes, if any
        std::string Begins; // its first bytes; for a map file, nothing: its size
        int Status;
    } Cases[] = {
        {{1}, {"gen", "maze", Dir.File("g.map")}, "g.map", "", 0},
        {{1}, {"render", Map, Dir.File("r.png")}, "r.png", Png, 0},
        {{1}, {"render", Map, Dir.File("a.gif"), "--animate"}, "a.gif", Gif, 0},
        {{1}, {"import", Dir.File("bench.map"), Dir.File("i.map")}, "i.map", "", 0},
        {{0, 1, 2}, {"gen", "rooms", Dir.File("all.map")}, "all.map", "", 0},
        {{0}, {"gen", "empty", Dir.File("in.map")}, "in.map", "", 0},
        {{1}, {"find", Map, "--stats"}, nullptr, "", 0},
        {{1}, {"batch", Map, Map}, nullptr, "", 0},
        {{1}, {"find", Dir.File("gone.map")}, nullptr, "", 2},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = CliWithClosed(C.Arguments, C.Closed);
        EXPECT_EQ(R.Status, C.Status) << C.Arguments[0] << ": " << R.Err;
        if (C.Status == 0) {
            EXPECT_EQ(R.Err, "") << C.Arguments[0];
        }
        if (C.Writes) {
            const std::string Bytes = ReadBytes(Dir.File(C.Writes));
            if (C.Begins.empty()) {
                EXPECT_EQ(Bytes.size(), std::size_t(MapFileSize)) << C.Writes;
            } else {
                EXPECT_EQ(Bytes.substr(0, C.Begins.size()), C.Begins) << C.Writes;
            }
        }
    }
}

TEST(CliHelp, EverySubcommandHasItsOwnHelp) {
    const struct {
        const char* Command;
        std::vector<const char*> Mentions;
    } Cases[] = {
        {"find", {"--grid", "--cells", "--stats", "--json", "Exit status"}},
        {"render", {"OUT.png", "--find", "--start"}},
        {"gen", {"--seed", "--density", "maze", "rooms", "checkerboard"}},
        {"import", {"--at", "S (swamp) weight class 5"}},
        {"batch", {"--jobs", "--format", "--scen", "cheapest"}},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli({C.Command, "--help"});
        EXPECT_EQ(R.Status, 0) << C.Command;
        EXPECT_EQ(R.Err, "");
        EXPECT_NE(R.Out.find(std::string("Usage: astar-grid-cli ") + C.Command), std::string::npos)
            << R.Out;
        for (const char* M : C.Mentions)
            EXPECT_NE(R.Out.find(M), std::string::npos) << C.Command << " help lacks " << M;
        for (const std::string& L : Lines(R.Out))
            EXPECT_LE(L.size(), 80u) << C.Command << ": " << L;
    }
}

// The words of a text, split at spaces, brackets and bars: "[--trace [--exact]]"
// gives --trace and --exact.
std::set<std::string> Words(const std::string& Text) {
    std::set<std::string> Out;
    std::string Word;
    for (const char C : Text + " ") {
        if (C == ' ' || C == '[' || C == ']' || C == '|' || C == '\n') {
            if (!Word.empty())
                Out.insert(Word);
            Word.clear();
        } else {
            Word += C;
        }
    }
    return Out;
}

// The forms of Command a help gives, each a line with its continuation lines
// joined: the top-level help's synopsis, or the "Usage:" block of the
// command's own help.
std::vector<std::string> Forms(const std::string& Help, const std::string& Command) {
    std::vector<std::string> Out;
    const std::string Lead = "astar-grid-cli " + Command + " ";
    bool InForm = false;
    for (std::string L : Lines(Help)) {
        if (L.rfind("Usage: ", 0) == 0)
            L.replace(0, 7, std::string(7, ' '));
        const std::size_t Text = L.find_first_not_of(' ');
        if (Text != std::string::npos && L.compare(Text, Lead.size(), Lead) == 0 &&
            (Text == 2 || Text == 7)) {
            Out.push_back(L.substr(Text));
            InForm = true;
        } else if (InForm && Text != std::string::npos && (Text == 6 || Text == 11)) {
            Out.back() += " " + L.substr(Text);
        } else {
            InForm = false;
        }
    }
    return Out;
}

// Every option a command's help lists is in its forms, and the top-level help
// and the command's own usage give the same forms.
TEST(CliHelp, EverySynopsisListsEveryForm) {
    const std::string Top = Cli({"--help"}).Out;
    for (const char* Command : {"find", "render", "gen", "import", "batch"}) {
        const std::string Help = Cli({Command, "--help"}).Out;
        const std::vector<std::string> Own = Forms(Help, Command);
        EXPECT_FALSE(Own.empty()) << Help;
        EXPECT_EQ(Forms(Top, Command), Own) << Command;
        std::set<std::string> Listed;
        for (const std::string& F : Own)
            for (const std::string& W : Words(F))
                Listed.insert(W);
        for (const std::string& L : Lines(Help)) {
            if (L.rfind("  --", 0) != 0 && L.rfind("  -h,--", 0) != 0)
                continue;
            const std::string Name = L.substr(L.find("--"), L.find(' ', 2) - L.find("--"));
            if (Name != "--help") {
                EXPECT_TRUE(Listed.count(Name)) << Command << " lacks " << Name;
            }
        }
    }
    const std::vector<std::string> Render = Forms(Top, "render");
    ASSERT_GE(Render.size(), 2u);
    EXPECT_NE(Render[0].find("OUT.png|OUT.gif"), std::string::npos) << Render[0];
    EXPECT_NE(Render[1].find("OUT.gif --animate"), std::string::npos) << Render[1];
    std::string Batch;
    for (const std::string& L : Lines(Cli({"batch", "--help"}).Out))
        Batch += L + " ";
    EXPECT_NE(Batch.find("2 bad usage, a scenario file or a benchmark map that cannot be read"),
              std::string::npos)
        << Batch;
}

// A command line the runner accepts is one of the forms its help gives: some form
// names every option the line uses.
TEST_F(CliArgs, EveryAcceptedLineIsAForm) {
    const std::string Map = Example();
    const std::string Png = Dir.File("t.png");
    const std::vector<std::vector<std::string>> Accepted = {
        {"render", Map, Png, "--size", "64", "--scale", "3"},
        {"render", Map, Png, "--size", "64", "--find", "--rules", "octile", "--algorithm", "astar"},
        {"render", Map, Png, "--find", "--rules", "octile", "--scale", "2"},
        {"render", Map, Dir.File("t.gif"), "--animate", "--compare", "astar,dijkstra", "--every",
         "2"},
    };
    const std::vector<std::string> Own = Forms(Cli({"render", "--help"}).Out, "render");
    for (const std::vector<std::string>& Line : Accepted) {
        const TProgramRun R = Cli(Line);
        ASSERT_EQ(R.Status, 0) << Line.back() << ": " << R.Err;
        bool Found = false;
        for (const std::string& F : Own) {
            const std::set<std::string> Listed = Words(F);
            bool All = true;
            for (const std::string& A : Line)
                All = All && (A.rfind("--", 0) != 0 || Listed.count(A) > 0);
            Found = Found || All;
        }
        std::string Text;
        for (const std::string& A : Line)
            Text += A + " ";
        EXPECT_TRUE(Found) << "no form of render's help takes: " << Text;
    }
}

TEST_F(CliArgs, RenderRefusesPointsWithoutASearch) {
    const std::string Map = Example();
    for (const char* Option : {"--start", "--finish"}) {
        const TProgramRun R = Cli({"render", Map, Dir.File("out.png"), Option, "3,3"});
        EXPECT_EQ(R.Status, 2);
        EXPECT_NE(R.Err.find("add --find"), std::string::npos) << R.Err;
        EXPECT_FALSE(std::filesystem::exists(Dir.File("out.png")));
    }
    const TProgramRun R = Cli({"render", Map, Dir.File("out.png"), "--find", "--start", "3,3"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_TRUE(std::filesystem::exists(Dir.File("out.png")));
}

// The picture's name gives its format; a name that gives none, or --animate
// with a PNG name, is bad usage and writes nothing.
TEST_F(CliArgs, RenderFormatFollowsTheName) {
    const std::string Map = Example();
    const struct {
        const char* Name;
        std::vector<std::string> Options;
        const char* Begins; // the file's first bytes, or nothing: refused
    } Cases[] = {
        {"t.png", {}, "\x89PNG"},
        {"T.PNG", {"--find"}, "\x89PNG"},
        {"t.gif", {}, "GIF89a"},
        {"t.Gif", {"--find"}, "GIF89a"},
        {"a.gif", {"--animate"}, "GIF89a"},
        {"a.png", {"--animate"}, nullptr},
        {"t.jpg", {}, nullptr},
        {"t", {"--find"}, nullptr},
        {"t.png.tmp", {}, nullptr},
        {"t.gif.png", {"--animate"}, nullptr},
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Arguments{"render", Map, Dir.File(C.Name)};
        Arguments.insert(Arguments.end(), C.Options.begin(), C.Options.end());
        const TProgramRun R = Cli(Arguments);
        if (C.Begins) {
            EXPECT_EQ(R.Status, 0) << C.Name << ": " << R.Err;
            EXPECT_EQ(ReadBytes(Dir.File(C.Name)).rfind(C.Begins, 0), 0u) << C.Name;
        } else {
            EXPECT_EQ(R.Status, 2) << C.Name;
            EXPECT_NE(R.Err.find(C.Options.empty() || C.Options[0] != "--animate"
                                     ? "the name's ending gives the format"
                                     : "--animate writes a GIF"),
                      std::string::npos)
                << R.Err;
            EXPECT_FALSE(std::filesystem::exists(Dir.File(C.Name))) << C.Name;
        }
    }
}

std::size_t Occurrences(const std::string& Text, const std::string& Part) {
    std::size_t N = 0;
    for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
        ++N;
    return N;
}

// A path far longer than any fixed buffer, in every message that names a file.
TEST_F(CliArgs, MessagesNameALongFileOnceAndWhole) {
    std::string Folder = Dir.File(std::string(200, 'd'));
    std::filesystem::create_directory(Folder);
    Folder += "/" + std::string(200, 'e');
    std::filesystem::create_directory(Folder);
    const std::string Missing = Folder + "/gone.map";
    const std::string Bad = Folder + "/bad.map";
    std::string Bytes(MapFileSize, '\x06');
    Bytes[233] = 9; // cell (3, 5): no mark 9
    WriteBytes(Bad, Bytes);
    const struct {
        std::vector<std::string> Arguments;
        std::string File, Says;
    } Cases[] = {
        {{"find", Missing}, Missing, "File not found"},
        {{"batch", "--scen", Missing}, Missing, "File not found"},
        {{"import", Missing, Dir.File("o.map")}, Missing, "File not found"},
        {{"find", Bad}, Bad, "offset 233"},
        {{"render", Bad, Dir.File("o.png")}, Bad, "9"},
        {{"gen", "empty", Folder + "/no/such.map"}, Folder + "/no/such.map", "Invalid filename"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2) << R.Err;
        EXPECT_EQ(Occurrences(R.Err, C.File), 1u) << R.Err;
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
        EXPECT_EQ(R.Err.rfind("astar-grid-cli: ", 0), 0u) << R.Err;
    }
}

// The current folder of the tests' runs, for names that do not start with '/'.
class TInFolder {
public:
    explicit TInFolder(const std::filesystem::path& Folder) : Old(std::filesystem::current_path()) {
        std::filesystem::current_path(Folder);
    }
    ~TInFolder() { std::filesystem::current_path(Old); }
    TInFolder(const TInFolder&) = delete;
    TInFolder& operator=(const TInFolder&) = delete;

private:
    std::filesystem::path Old;
};

// After "--" every word is a name, in every command: a file may start with '-'.
TEST_F(CliArgs, DoubleDashEndsTheOptions) {
    const TInFolder Here(Dir.Path());
    ASSERT_EQ(Cli({"gen", "empty", "--", "-x.map"}).Status, 0);
    ASSERT_TRUE(std::filesystem::exists(Dir.File("-x.map")));
    WriteBytes(Dir.File("-b.map"), "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n");
    const struct {
        std::vector<std::string> Arguments;
        const char* Writes; // a file the run makes, or nothing
    } Cases[] = {
        {{"find", "--", "-x.map"}, nullptr},
        {{"find", "--stats", "--", "-x.map"}, nullptr},
        {{"render", "--", "-x.map", "-x.png"}, "-x.png"},
        {{"render", "--find", "--", "-x.map", "-f.png"}, "-f.png"},
        {{"import", "--", "-b.map", "-i.map"}, "-i.map"},
        {{"batch", "--", "-x.map", "-x.map"}, nullptr},
        {{"gen", "maze", "--seed", "3", "--", "-m.map"}, "-m.map"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 0) << C.Arguments[0] << ": " << R.Err;
        if (C.Writes) {
            EXPECT_TRUE(std::filesystem::exists(Dir.File(C.Writes))) << C.Writes;
        }
    }
}

// What is left over is named as what it is: an option nobody knows, or a word
// beyond those the command takes; a missing name is named too. Nothing is written.
TEST_F(CliArgs, LeftoverAndMissingWordsAreNamed) {
    const std::string Map = Example();
    const struct {
        std::vector<std::string> Arguments;
        std::string Says;
    } Cases[] = {
        {{"gen", "random", Dir.File("g.map"), "extra"}, "unexpected argument 'extra'"},
        {{"gen", "random", Dir.File("g.map"), "--", "-z"}, "unexpected argument '-z'"},
        {{"find", Map, Map}, "unexpected argument '" + Map + "'"},
        {{"find", Map, "--", "b.map"}, "unexpected argument 'b.map'"},
        {{"find", "--", Map, "--json"}, "unexpected argument '--json'"},
        {{"find", Map, "--", "--version"}, "unexpected argument '--version'"},
        {{"import", Map, Dir.File("g.map"), "c"}, "unexpected argument 'c'"},
        {{"render", Map, Dir.File("g.png"), "x"}, "unexpected argument 'x'"},
        {{"find", "--fast", Map}, "unknown option --fast"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"gen", "random"}, "gen wants OUT.map, the map file to write, after KIND"},
        {{"import", Map}, "import wants OUT.map, the map file to write, after BENCH.map"},
        {{"render", Map}, "render wants OUT.png or OUT.gif, the picture to write, after MAP"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2) << C.Says;
        EXPECT_EQ(R.Out, "");
        EXPECT_EQ(R.Err.rfind("astar-grid-cli: " + C.Says + "\n", 0), 0u) << R.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.File("g.map")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("g.png")));
}

TEST(CliCommands, UnknownCommandAndNoCommandAreBadUsage) {
    for (const std::vector<std::string>& A :
         {std::vector<std::string>{}, std::vector<std::string>{"fnd", "x.map"}}) {
        const TProgramRun R = Cli(A);
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find(A.empty() ? "no command given" : "unknown command fnd"),
                  std::string::npos)
            << R.Err;
        EXPECT_NE(R.Err.find("--help"), std::string::npos) << R.Err;
    }
}

// find's plainest lines skip the command-line parser; written with "=", the same
// lines go through it. Both give the same output, messages and status, usage
// errors and their usage line included (the time line is left out: it is the
// clock's).
TEST_F(CliArgs, FindReadsTheSameWithOrWithoutTheParser) {
    const std::string Map = Example();
    TTestGrid Walled;
    Walled.PlaceStart(3, 3);
    Walled.PlaceFinish(5, 5);
    Walled.Map[5][5].Terrain = trWall;
    SaveMapFile(Dir.File("walled.map"), Walled.Map);
    WriteBytes(Dir.File("bench.map"), "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n");
    const struct {
        std::vector<std::string> Before, Option, After; // Option is written both ways
    } Cases[] = {
        {{Map}, {"--start", "12,12"}, {}},
        {{Map, "--grid", "--cells"}, {"--finish", "20,20"}, {}},
        {{"--trace", "--exact"}, {"--start", "11,10"}, {Map}},
        {{Map}, {"--rules", "octile"}, {"--algorithm", "jps", "--grid"}},
        {{Map, "--trace"}, {"--algorithm", "astar,greedy"}, {}},
        {{Map}, {"--rules", "fast"}, {}},
        {{Map}, {"--start", "0,5"}, {}},
        {{Dir.File("walled.map")}, {"--finish", "5,5"}, {"--grid"}},
        {{Dir.File("gone.map")}, {"--start", "1,1"}, {}},
        {{Dir.File("bench.map")}, {"--start", "1,1"}, {"--finish", "3,2", "--cells"}},
        {{Dir.File("bench.map")}, {"--start", "1,1"}, {}},
        {{Dir.File("bench.map")}, {"--start", "9,9"}, {"--finish", "1,1"}},
    };
    const auto Timeless = [](const std::string& Text) {
        std::string Out;
        for (const std::string& L : Lines(Text))
            if (L.find("\xd0\xb2\xd1\x80\xd0\xb5\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb8") ==
                std::string::npos) // "времени"
                Out += L + "\n";
        return Out;
    };
    for (const auto& C : Cases) {
        std::vector<std::string> Plain{"find"}, Parsed{"find"};
        Plain.insert(Plain.end(), C.Before.begin(), C.Before.end());
        Parsed.insert(Parsed.end(), C.Before.begin(), C.Before.end());
        Plain.insert(Plain.end(), C.Option.begin(), C.Option.end());
        Parsed.push_back(C.Option[0] + "=" + C.Option[1]);
        Plain.insert(Plain.end(), C.After.begin(), C.After.end());
        Parsed.insert(Parsed.end(), C.After.begin(), C.After.end());
        const TProgramRun P = Cli(Plain), Q = Cli(Parsed);
        const std::string Line = C.Option[0] + " " + C.Option[1];
        EXPECT_EQ(P.Status, Q.Status) << Line;
        EXPECT_EQ(Timeless(P.Out), Timeless(Q.Out)) << Line;
        EXPECT_EQ(P.Err, Q.Err) << Line;
    }
}

} // namespace

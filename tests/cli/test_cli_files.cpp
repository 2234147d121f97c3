// SPDX-License-Identifier: MIT
// The runner's files: each refusal worded once for every command, the file
// named once whatever its name.
#include "AddressSpaceLimit.h"
#include "CliRun.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CliFiles : public testing::Test {
protected:
    TTempDir Dir;
    std::string Map() {
        TTestGrid T;
        T.PlaceStart(10, 10);
        T.PlaceFinish(13, 12);
        SaveMapFile(Dir.File("example.map"), T.Map);
        return Dir.File("example.map");
    }
    std::string Bench() {
        WriteBytes(Dir.File("bench.map"), "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n");
        return Dir.File("bench.map");
    }
};

// What is where a file should be, and the runner's one wording for it.
struct TNotAFile {
    const char* Name;
    bool (*Make)(const std::string& Path);
    const char* Says;
    bool Writable; // a target a save may be refused on (a missing one is made)
};

const TNotAFile NotFiles[] = {
    {"Fifo", [](const std::string& P) { return mkfifo(P.c_str(), 0666) == 0; },
     "File access denied: a pipe, not a regular file", true},
    {"Folder", [](const std::string& P) { return std::filesystem::create_directory(P); },
     "File access denied: a folder, not a regular file", true},
    {"Missing", [](const std::string&) { return true; }, "File not found", false},
};

// Each command that reads or writes a file, with "@" where the file goes.
struct TFileUse {
    const char* Name;
    std::vector<std::string> Arguments;
    bool Writes;
};

TEST_F(CliFiles, EveryCommandWordsARefusalAlike) {
    const std::string Good = Map(), Source = Bench();
    const std::string Out = Dir.File("out");
    const TFileUse Uses[] = {
        {"find", {"find", "@"}, false},
        {"find --trace", {"find", "@", "--trace"}, false},
        {"render's map", {"render", "@", Out + ".png"}, false},
        {"render --find's map", {"render", "@", Out + ".png", "--find"}, false},
        {"render --animate's map", {"render", "@", Out + ".gif", "--animate"}, false},
        {"import's source", {"import", "@", Out + ".map"}, false},
        {"batch --scen", {"batch", "--scen", "@"}, false},
        {"batch --scen's map", {"batch", "--scen", Dir.File("s.scen"), "--map", "@"}, false},
        {"render's picture", {"render", Good, "@"}, true},
        {"render --animate's picture", {"render", Good, "@", "--animate"}, true},
        {"gen's target", {"gen", "maze", "@"}, true},
        {"import's target", {"import", Source, "@"}, true},
    };
    WriteBytes(Dir.File("s.scen"), "version 1\n0\tbench.map\t3\t2\t0\t0\t2\t0\t2\n");
    for (const TNotAFile& N : NotFiles) {
        // Named as a picture, which render wants and the others take as any name.
        const std::string Path = Dir.File(std::string("the ") + N.Name + ".gif");
        ASSERT_TRUE(N.Make(Path));
        for (const TFileUse& U : Uses) {
            if (U.Writes && !N.Writable)
                continue;
            SCOPED_TRACE(std::string(N.Name) + ", " + U.Name);
            std::vector<std::string> Arguments;
            for (const std::string& A : U.Arguments)
                Arguments.push_back(A == "@" ? Path : A);
            const TProgramRun R = Cli(Arguments);
            EXPECT_EQ(R.Status, 2);
            EXPECT_EQ(R.Err, "astar-grid-cli: " + Path + ": " + N.Says + "\n");
            EXPECT_EQ(R.Out, "");
        }
        // A map of a batch that cannot be read is a row of its own, in the same words.
        const TProgramRun B = Cli({"batch", Good, Path, "--format", "jsonl"});
        EXPECT_EQ(B.Status, 1) << B.Err;
        const std::vector<std::string> Rows = Lines(B.Out);
        ASSERT_EQ(Rows.size(), 2u) << B.Out;
        const nlohmann::json Row = nlohmann::json::parse(Rows[1]);
        EXPECT_EQ(Row["file"], Path);
        EXPECT_EQ(Row["error"], N.Says);
    }
}

// Names short enough to occur inside the message's own words still stand
// before it.
TEST_F(CliFiles, AShortNameIsNamedWhateverTheText) {
    const std::filesystem::path Was = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    WriteBytes("a", std::string(100, '\x06'));
    WriteBytes("e", std::string(6272, '\x09'));
    const struct {
        std::vector<std::string> Arguments;
        const char* Says;
    } Cases[] = {
        {{"find", "a"}, "astar-grid-cli: a: Read beyond end of file\n"},
        {{"render", "a", "p.png"}, "astar-grid-cli: a: Read beyond end of file\n"},
        {{"find", "e"},
         "astar-grid-cli: e: Invalid map file: byte 9 at offset 0 is not a terrain code\n"},
        {{"find", "i"}, "astar-grid-cli: i: File not found\n"},
        {{"import", "a", "o.map"},
         "astar-grid-cli: a: line 1, column 1: a benchmark map begins with 'type octile'\n"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = Cli(C.Arguments);
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Err, C.Says);
    }
    std::filesystem::current_path(Was);
}

// "-" is standard input for a map and standard output for a written file: the
// same bytes as the run with named files gives.
TEST_F(CliFiles, ADashIsStandardInputOrOutput) {
    const std::string Good = Map(), MapBytes = ReadBytes(Good);
    const std::string Png = Dir.File("named.png"), Gif = Dir.File("named.gif");
    const std::string Made = Dir.File("made.map");
    ASSERT_EQ(Cli({"render", Good, Png}).Status, 0);
    ASSERT_EQ(Cli({"render", Good, Gif, "--animate"}).Status, 0);
    ASSERT_EQ(Cli({"gen", "maze", Made, "--seed", "7"}).Status, 0);
    const std::string Found = Cli({"find", Good}).Out;
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string In;
        std::string Out;         // on standard output
        std::string File, Bytes; // a file written, and what it holds
    } Cases[] = {
        {"find's map", {"find", "-"}, MapBytes, Found, "", ""},
        {"find's map, more than a map piped in", {"find", "-"}, MapBytes + "tail", Found, "", ""},
        {"render's map",
         {"render", "-", Dir.File("in.png")},
         MapBytes,
         "",
         Dir.File("in.png"),
         ReadBytes(Png)},
        {"render's picture", {"render", Good, "-"}, "", ReadBytes(Png), "", ""},
        {"render --animate's picture",
         {"render", Good, "-", "--animate"},
         "",
         ReadBytes(Gif),
         "",
         ""},
        {"gen's map", {"gen", "maze", "-", "--seed", "7"}, "", ReadBytes(Made), "", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TProgramRun R = CliInPipeline(C.Arguments, C.In);
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        // find's time line differs from run to run: its length line is compared.
        const bool Timed = C.Arguments[0] == "find";
        EXPECT_TRUE(Timed ? Lines(R.Out).at(0) == Lines(C.Out).at(0) : R.Out == C.Out)
            << R.Out.size() << " bytes on standard output";
        if (!C.File.empty()) {
            EXPECT_TRUE(ReadBytes(C.File) == C.Bytes);
        }
    }
    // batch - reads one map from standard input, as a row of its own.
    const TProgramRun B = CliInPipeline({"batch", "-", Good, "--format", "jsonl"}, MapBytes);
    EXPECT_EQ(B.Status, 0) << B.Err;
    const std::vector<std::string> Rows = Lines(B.Out);
    ASSERT_EQ(Rows.size(), 2u) << B.Out;
    nlohmann::json Piped = nlohmann::json::parse(Rows[0]), Named = nlohmann::json::parse(Rows[1]);
    EXPECT_EQ(Piped["file"], "-");
    for (nlohmann::json* J : {&Piped, &Named}) {
        J->erase("file");
        J->erase("microseconds");
    }
    EXPECT_EQ(Piped, Named);
    // A short map piped in is refused as a short file is, named as standard input.
    const TProgramRun Short = CliInPipeline({"find", "-"}, MapBytes.substr(0, 100));
    EXPECT_EQ(Short.Status, 2);
    EXPECT_EQ(Short.Err, "astar-grid-cli: standard input: Read beyond end of file\n");
    // A benchmark map piped in is named as what it is, also where the points
    // given lie on it but outside a map file's 1..56: it is read before they
    // are measured.
    std::string Wide = "type octile\nheight 44\nwidth 60\nmap\n";
    for (int Row = 0; Row < 44; ++Row)
        Wide += std::string(60, '.') + "\n";
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string In;
    } Benchmarks[] = {
        {"find", {"find", "-"}, "type octile\nheight 1\nwidth 2\nmap\n..\n"},
        {"find, a finish beyond 56", {"find", "-", "--finish", "60,44"}, Wide},
        {"find, a start beyond 56", {"find", "-", "--start", "57,1", "--finish", "1,1"}, Wide},
        {"render --find, a finish beyond 56",
         {"render", "-", Dir.File("wide.png"), "--find", "--finish", "60,44"},
         Wide},
        {"render --animate, a start beyond 56",
         {"render", "-", Dir.File("wide.gif"), "--animate", "--start", "60,44"},
         Wide},
    };
    for (const auto& C : Benchmarks) {
        SCOPED_TRACE(C.Name);
        const TProgramRun Bench = CliInPipeline(C.Arguments, C.In);
        EXPECT_EQ(Bench.Status, 2);
        EXPECT_EQ(Bench.Err,
                  "astar-grid-cli: standard input: a benchmark map is read from its file: "
                  "give its name instead of -\n");
    }
    // A map file piped in still has its points measured against its 56 x 56 cells.
    const TProgramRun Beyond = CliInPipeline({"find", "-", "--finish", "60,44"}, MapBytes);
    EXPECT_EQ(Beyond.Status, 2);
    EXPECT_EQ(Lines(Beyond.Err).at(0),
              "astar-grid-cli: --finish wants X,Y: two whole numbers in 1..56 with a comma "
              "between them and nothing else, not '60,44'");
}

// A named path that leads to a pipe or a terminal (/dev/stdin, /dev/stdout) is
// refused as one, not taken for a missing file; "-" is the way to a stream.
TEST_F(CliFiles, ANamedPathToAPipeOrATerminalIsRefusedAsSuch) {
    const std::string Good = Map();
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
    const TSinkRun ToPipe = CliToFd({"gen", "maze", "/dev/stdout"}, Pipe[1], false);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    EXPECT_EQ(ToPipe.Status, 2);
    EXPECT_EQ(ToPipe.Err,
              "astar-grid-cli: /dev/stdout: File access denied: a pipe, not a regular file\n");

    const TProgramRun FromPipe = CliInPipeline({"find", "/dev/stdin"}, ReadBytes(Good));
    EXPECT_EQ(FromPipe.Status, 2);
    EXPECT_EQ(FromPipe.Err,
              "astar-grid-cli: /dev/stdin: File access denied: a pipe, not a regular file\n");

    const int Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master < 0 || ::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
        GTEST_SKIP() << "no pseudo-terminal";
    const int Terminal = ::open(::ptsname(Master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(Terminal, 0);
    const TSinkRun ToTerminal = CliToFd({"gen", "maze", "/dev/stdout"}, Terminal, false);
    ::close(Terminal);
    ::close(Master);
    EXPECT_EQ(ToTerminal.Status, 2);
    EXPECT_EQ(ToTerminal.Err,
              "astar-grid-cli: /dev/stdout: File access denied: a terminal, not a regular file\n");

    // Standard output a file: the name leads to that file, which is written.
    const std::string Out = Dir.File("out.map");
    WriteBytes(Out, "old");
    const int File = ::open(Out.c_str(), O_WRONLY | O_CLOEXEC);
    const TSinkRun ToFile = CliToFd({"gen", "maze", "/dev/stdout"}, File, false);
    ::close(File);
    EXPECT_EQ(ToFile.Status, 0) << ToFile.Err;
    ASSERT_EQ(Cli({"gen", "maze", Dir.File("named.map")}).Status, 0);
    EXPECT_TRUE(ReadBytes(Out) == ReadBytes(Dir.File("named.map")));
}

// A benchmark map too large for the memory the runner may use: a message that
// names it, exit 2, and no map written; never an abort.
TEST_F(CliFiles, OutOfMemoryIsAMessageNamingTheFile) {
    if (!AddressSpaceLimitWorks)
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    const std::string Big = Dir.File("big.map"), Out = Dir.File("out.map");
    {
        // 48 MiB: read once it fits the limit below, its grid beside it does not.
        constexpr int Width = 4096, Height = 12288;
        std::string Text = "type octile\nheight " + std::to_string(Height) + "\nwidth " +
                           std::to_string(Width) + "\nmap\n";
        const std::string Row = std::string(Width, '.') + "\n";
        Text.reserve(Text.size() + Row.size() * Height);
        for (int Y = 0; Y < Height; ++Y)
            Text += Row;
        WriteBytes(Big, Text);
    }
    for (const char* Kib : {"30000", "80000"}) {
        SCOPED_TRACE(Kib);
        const TProgramRun R =
            RunProgram("/bin/sh", {"-c", std::string("ulimit -v ") + Kib + " && exec \"$0\" \"$@\"",
                                   CLI_PROGRAM, "import", Big, Out});
        EXPECT_EQ(R.Status, 2);
        EXPECT_EQ(R.Err, "astar-grid-cli: " + Big + ": out of memory\n");
        EXPECT_FALSE(std::filesystem::exists(Out));
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// The runner's files: each refusal worded once for every command, the file
// named once whatever its name.
#include "CliRun.h"
#include "MapFile.h"
#include "TempDir.h"
#include "TestGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

} // namespace

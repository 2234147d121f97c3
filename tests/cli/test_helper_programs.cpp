// SPDX-License-Identifier: MIT
// render runs in the picture program, which the runner finds from its own file
// (through any link to it), never by its name on PATH.
#include "CliRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Bytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

TEST(PictureProgram, IsFoundFromTheRunnersOwnFile) {
    TTempDir Dir;
    const std::string Direct = Dir.File("direct.png");
    ASSERT_EQ(Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Direct}).Status, 0);
    namespace fs = std::filesystem;
    // A link from elsewhere leads to the runner, beside its picture program.
    fs::create_symlink(CLI_PROGRAM, Dir.File("linked-cli"));
    // A copy has no picture program beside it; a decoy on PATH is not taken for one.
    fs::create_directories(Dir.File("alone"));
    fs::copy_file(CLI_PROGRAM, Dir.File("alone/astar-grid-cli"));
    fs::create_directories(Dir.File("decoy"));
    fs::create_symlink(CLI_PROGRAM, Dir.File("decoy/astar-grid-render"));
    const std::string Missing = Dir.File("alone/../libexec/astar-grid-cli/astar-grid-render");
    const struct {
        const char* Name;
        std::string Program;
        int Status;
        std::string Err;
    } Cases[] = {
        {"through a link", Dir.File("linked-cli"), 0, ""},
        {"a copy without it", Dir.File("alone/astar-grid-cli"), 2,
         "astar-grid-cli: cannot start the picture program " + Missing +
             ": No such file or directory\n"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Out = Dir.File("out.png");
        std::filesystem::remove(Out);
        const TProgramRun R = RunProgram("/usr/bin/env", {"PATH=" + Dir.File("decoy"), C.Program,
                                                          "render", ASTAR_WORKED_EXAMPLE_MAP, Out});
        EXPECT_EQ(R.Status, C.Status);
        EXPECT_EQ(R.Err, C.Err);
        EXPECT_EQ(Bytes(Out), C.Status == 0 ? Bytes(Direct) : "");
    }
    // Every other command runs in the runner alone.
    EXPECT_EQ(
        RunProgram(Dir.File("alone/astar-grid-cli"), {"find", ASTAR_WORKED_EXAMPLE_MAP}).Status, 0);
}

} // namespace

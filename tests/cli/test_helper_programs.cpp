// SPDX-License-Identifier: MIT
// The runner runs find's plain forms itself and hands every other call to the
// commands program, which hands render to the picture program. Each finds the
// next from its own file (through any link to it), never by its name on PATH.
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

TEST(HelperPrograms, AreFoundFromTheRunnersOwnFile) {
    namespace fs = std::filesystem;
    TTempDir Dir;
    const std::string Direct = Dir.File("direct.png");
    ASSERT_EQ(Cli({"render", ASTAR_WORKED_EXAMPLE_MAP, Direct}).Status, 0);
    const fs::path Libexec =
        fs::path(CLI_PROGRAM).parent_path() / ".." / "libexec" / "astar-grid-cli";
    // A link from elsewhere leads to the runner, beside its helpers.
    fs::create_symlink(CLI_PROGRAM, Dir.File("linked-cli"));
    // A copy has no helper beside it; one with the commands program has no
    // picture program; decoys on PATH are not taken for either.
    fs::create_directories(Dir.File("alone"));
    fs::copy_file(CLI_PROGRAM, Dir.File("alone/astar-grid-cli"));
    fs::create_directories(Dir.File("half/bin"));
    fs::create_directories(Dir.File("half/libexec/astar-grid-cli"));
    fs::copy_file(CLI_PROGRAM, Dir.File("half/bin/astar-grid-cli"));
    fs::copy_file(Libexec / "astar-grid-commands",
                  Dir.File("half/libexec/astar-grid-cli/astar-grid-commands"));
    fs::create_directories(Dir.File("decoy"));
    fs::create_symlink(Libexec / "astar-grid-commands", Dir.File("decoy/astar-grid-commands"));
    fs::create_symlink(Libexec / "astar-grid-render", Dir.File("decoy/astar-grid-render"));
    const struct {
        const char* Name;
        std::string Program;
        int Status;
        std::string Err;
    } Cases[] = {
        {"through a link", Dir.File("linked-cli"), 0, ""},
        {"a copy without either", Dir.File("alone/astar-grid-cli"), 2,
         "astar-grid-cli: cannot start the commands program " +
             Dir.File("alone/../libexec/astar-grid-cli/astar-grid-commands") +
             ": No such file or directory\n"},
        {"without the picture program", Dir.File("half/bin/astar-grid-cli"), 2,
         "astar-grid-cli: cannot start the picture program " +
             Dir.File("half/libexec/astar-grid-cli/astar-grid-render") +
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
    // find's plain forms run in the runner alone; the commands program runs
    // every other command without the picture program.
    EXPECT_EQ(
        RunProgram(Dir.File("alone/astar-grid-cli"), {"find", ASTAR_WORKED_EXAMPLE_MAP}).Status, 0);
    EXPECT_EQ(RunProgram(Dir.File("half/bin/astar-grid-cli"),
                         {"find", ASTAR_WORKED_EXAMPLE_MAP, "--json"})
                  .Status,
              0);
}

} // namespace

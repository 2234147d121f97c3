// SPDX-License-Identifier: MIT
// The runner's subcommands, each in a file of its own: a command adds its
// options to the command line and hands back what runs it. A new subcommand is
// one more file and one more line in RunnerMain.cpp.
#pragma once

#include <functional>
#include <string>

class TOutput;
namespace CLI {
class App;
}

constexpr int ExitFound = 0;
constexpr int ExitNoPath = 1;
constexpr int ExitError = 2;

// A failure to report on stderr (after "astar-grid-cli: "), exit 2.
struct ECommandError {
    std::string Text;
};

struct TCommand {
    CLI::App* App = nullptr;
    // Runs after the command line was parsed; returns the exit status. Throws
    // EUsageError, ECommandError, EInOutError (a file that cannot be read or
    // written: main() words it) or EOutputError.
    std::function<int(TOutput&)> Run;
};

TCommand AddFindCommand(CLI::App& Root);
// find in its plain forms, without the parser: FindRun.h
// render: RenderOptions.h
TCommand AddGenCommand(CLI::App& Root);
TCommand AddImportCommand(CLI::App& Root);
TCommand AddBatchCommand(CLI::App& Root);

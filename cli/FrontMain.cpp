// SPDX-License-Identifier: MIT
// astar-grid-cli: runs the program's search on map files, for experiments without
// the window. find in its plain forms, the call experiments repeat most, runs
// here, in a program that links neither the command line's parser nor anything
// else a short find has no use for, and so starts about as soon as any program
// can. Every other call, and a plain find that wants JSON or whose usage is
// wrong (its message names the command's usage, which the parser words), goes
// to the commands program beside it, which runs it as a whole.
#include "Command.h"
#include "CommandRun.h"
#include "FindRun.h"
#include "ProgramBeside.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void HandOver(char** Argv) {
    try {
        StartInstead(ProgramBeside(ASTAR_COMMANDS_PROGRAM), Argv, "the commands program");
    } catch (const ECommandError& E) {
        std::fprintf(stderr, "astar-grid-cli: %s\n", E.Text.c_str());
        std::exit(ExitError);
    }
}

} // namespace

int main(int Argc, char** Argv) {
    const std::optional<TFindOptions> Find = PlainFindOptions(Argc, Argv);
    if (!Find || Find->Json)
        HandOver(Argv);
    return RunWithOutput([&](TOutput& Out) {
        // A usage error comes before anything is written.
        return RunCommand([&](TOutput& Into) { return RunFindCommand(*Find, Into); },
                          [Argv](const std::string&) { HandOver(Argv); }, Out);
    });
}

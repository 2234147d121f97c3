// SPDX-License-Identifier: MIT
// astar-grid-cli: runs the program's search on map files, for experiments without
// the window. find in its plain forms, the call experiments repeat most, runs
// here, in a program that links neither the command line's parser nor anything
// else a short find has no use for, and so starts about as soon as any program
// can. Every other call, and a plain find that wants JSON or whose usage is
// wrong (its message names the command's usage, which the parser words), goes
// to the commands program beside it, which runs it as a whole.
#include "CommandRun.h"
#include "FindRun.h"
#include "ProgramBeside.h"

#include <optional>
#include <string>

int main(int Argc, char** Argv) {
    const std::optional<TFindOptions> Find = PlainFindOptions(Argc, Argv);
    const auto HandOver = [Argv](TOutput&) -> int {
        StartInstead(ProgramBeside(ASTAR_COMMANDS_PROGRAM), Argv, "the commands program");
    };
    const auto NoUsage = [](const std::string&) {};
    return RunWithOutput([&](TOutput& Out) {
        if (!Find || Find->Json)
            return RunCommand(HandOver, NoUsage, Out);
        // A usage error comes before anything is written; the commands program
        // words it with the command's usage.
        bool Usage = false;
        const int Status = RunCommand([&](TOutput& Into) { return RunFindCommand(*Find, Into); },
                                      [&Usage](const std::string&) { Usage = true; }, Out);
        return Usage ? RunCommand(HandOver, NoUsage, Out) : Status;
    });
}

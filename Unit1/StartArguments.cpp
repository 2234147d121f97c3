// SPDX-License-Identifier: MIT
#include "StartArguments.h"

#include <utility>

TStartArguments EarlyStartArguments(const std::vector<std::string>& Arguments) {
    TStartArguments Result;
    for (std::size_t I = 1; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (A == "--")
            break;
        if (A == "--help" || A == "-h") {
            Result.Action = TStartArguments::TAction::Help;
            return Result;
        }
        if (A == "--version") {
            Result.Action = TStartArguments::TAction::Version;
            return Result;
        }
    }
    return Result;
}

TStartArguments StartArguments(const std::vector<std::string>& Arguments) {
    TStartArguments Result = EarlyStartArguments(Arguments);
    if (Result.Action != TStartArguments::TAction::Window)
        return Result;
    auto Refused = [](std::string Why) {
        TStartArguments Error;
        Error.Action = TStartArguments::TAction::Error;
        Error.Error = std::move(Why);
        return Error;
    };
    bool Options = true;
    for (std::size_t I = 1; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (Options && A == "--") {
            Options = false;
            continue;
        }
        if (Options && A.size() > 1 && A[0] == '-')
            return Refused("unknown option " + A);
        if (A.empty())
            return Refused("an empty file name");
        if (!Result.MapFile.empty())
            return Refused("one map file at a time");
        Result.MapFile = A;
    }
    return Result;
}

std::string StartHelpText() {
    return "Usage: astar-grid [FILE.map]\n"
           "Draw a grid map and watch the A* search find a path across it.\n"
           "\n"
           "  FILE.map   a map file to open at start, as Open does\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME, are taken as well.\n";
}

std::string StartVersionText() {
    return "astar-grid " ASTAR_VERSION "\n"
           "Copyright (c) the astar-grid developers. MIT licence.\n";
}

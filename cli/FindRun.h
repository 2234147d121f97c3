// SPDX-License-Identifier: MIT
// find MAP: the search the window's Find button runs, on a map file; or any of
// the searches under either rules, on a map file or a whole benchmark map.
// Without the command-line parser, which FindCommand.cpp adds it to.
#pragma once

#include <optional>
#include <string>

class TOutput;

struct TFindOptions {
    std::string Map;
    std::optional<std::string> Start, Finish, Rules, Algorithm;
    bool Grid = false, Cells = false, Stats = false, Json = false, Trace = false, Exact = false;
};

// Runs find; returns the exit status. Throws EUsageError, ECommandError,
// EInOutError or EOutputError.
int RunFindCommand(const TFindOptions& O, TOutput& Out);

// find's options in its plain forms (a map, each option at most once, values
// that are neither options nor commands' names), read without the parser;
// empty for any other line, which the parser reads.
std::optional<TFindOptions> PlainFindOptions(int Argc, char** Argv);

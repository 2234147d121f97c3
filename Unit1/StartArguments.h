// SPDX-License-Identifier: MIT
// The program's own command line: a map file to open at start, --help and
// --version. Qt's options (-platform, -style, ...) are Qt's: --help,
// --version and a refusal are answered before Qt sees the arguments, so they
// need no display; the map file is picked from what Qt leaves.
#pragma once

#include <string>
#include <vector>

struct TStartArguments {
    enum class TAction { Window, Help, Version, Error };
    TAction Action = TAction::Window;
    std::string MapFile; // the map to open at start; empty for none
    std::string Error;   // what is wrong, for TAction::Error
};

// The whole command line before Qt has seen it: --help (or -h) and --version
// up to a "--", and otherwise what StartArguments will make of what Qt is
// going to leave, so a command line that would be refused is refused before
// anything needs a display. Its map file is for checking only: the one to open
// is what StartArguments finds once Qt has run.
TStartArguments EarlyStartArguments(const std::vector<std::string>& Arguments);

// The arguments Qt left, the program's name first: at most one map file; an
// option that is no one's is an error. After "--" every argument is a file.
TStartArguments StartArguments(const std::vector<std::string>& Arguments);

// The texts --help and --version print, each ending in a line break.
std::string StartHelpText();
std::string StartVersionText();

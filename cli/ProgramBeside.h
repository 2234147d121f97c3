// SPDX-License-Identifier: MIT
// Where the runner finds the picture program, and how it hands render over.
#pragma once

#include <string>

// The picture program beside the runner that is running: Relative (a path
// from the runner's folder to the program) taken from where /proc/self/exe
// leads, never from PATH or the environment. Throws ECommandError when the
// runner's own file cannot be found.
std::string PictureProgramPath(const char* Relative);

// Replaces this process by the program at Path with the same arguments
// (Argv[0] included), so that its standard streams, its messages and its exit
// status are the command's own. Returns only when it cannot start: throws
// ECommandError naming the program.
[[noreturn]] void StartInstead(const std::string& Path, char** Argv);

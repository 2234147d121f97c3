// SPDX-License-Identifier: MIT
// How the runner's programs find one another and hand a call over: the runner
// runs find's plain forms itself and hands every other call to the commands
// program, which hands render to the picture program.
#pragma once

#include <string>

// A program beside the one that is running: Relative (a path from the running
// program's folder) taken from where /proc/self/exe leads, never from PATH or
// the environment. Throws ECommandError when the running program's own file
// cannot be found.
std::string ProgramBeside(const char* Relative);

// Replaces this process by the program at Path with the same arguments
// (Argv[0] included), so that its standard streams, its messages and its exit
// status are the call's own. Returns only when it cannot start: throws
// ECommandError naming the program, What ("the picture program").
[[noreturn]] void StartInstead(const std::string& Path, char** Argv, const char* What);

// SPDX-License-Identifier: MIT
#include "ProgramBeside.h"

#include "Command.h"

#include <cerrno>
#include <cstring>
#include <limits.h>
#include <unistd.h>

// Finds a program through the folder of the running executable, and replaces the process by it. A
// successful execv does not return, so whatever follows it is the failure report.
std::string ProgramBeside(const char* Relative) {
    char Own[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Own, sizeof Own);
    // readlink cuts a long name short without an error, so a full buffer counts as too long.
    if (Length <= 0 || static_cast<std::size_t>(Length) >= sizeof Own)
        throw ECommandError{std::string("cannot find the runner's own file (/proc/self/exe): ") +
                            (Length < 0 ? std::strerror(errno) : "its name is too long")};
    const std::string Self(Own, static_cast<std::size_t>(Length));
    return Self.substr(0, Self.rfind('/') + 1) + Relative;
}

void StartInstead(const std::string& Path, char** Argv, const char* What) {
    execv(Path.c_str(), Argv);
    throw ECommandError{std::string("cannot start ") + What + " " + Path + ": " +
                        std::strerror(errno)};
}

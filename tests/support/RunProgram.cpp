// SPDX-License-Identifier: MIT
#include "RunProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program to its end and returns its exit status with all it printed. Output goes to two
// temporary files, not pipes, so a child that prints a lot cannot block on a full pipe while the
// parent waits. The files are read only after the wait, then deleted.
extern char** environ;

namespace {

std::string Slurp(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

} // namespace

TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments) {
    char OutPath[] = "/tmp/astar-run-out-XXXXXX";
    char ErrPath[] = "/tmp/astar-run-err-XXXXXX";
    const int OutFd = mkstemp(OutPath);
    const int ErrFd = mkstemp(ErrPath);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, OutFd, 1);
    posix_spawn_file_actions_adddup2(&Actions, ErrFd, 2);

    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Program.c_str()));
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    Argv.push_back(nullptr);

    TProgramRun Run;
    pid_t Pid = 0;
    if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ) == 0) {
        int WaitStatus = 0;
        waitpid(Pid, &WaitStatus, 0);
        // A failed spawn or death by signal leaves Status at -1.
        if (WIFEXITED(WaitStatus))
            Run.Status = WEXITSTATUS(WaitStatus);
    }
    posix_spawn_file_actions_destroy(&Actions);
    close(OutFd);
    close(ErrFd);
    // Reopening by path reads from the start, whereas OutFd shares the offset the child moved.
    Run.Out = Slurp(OutPath);
    Run.Err = Slurp(ErrPath);
    unlink(OutPath);
    unlink(ErrPath);
    return Run;
}

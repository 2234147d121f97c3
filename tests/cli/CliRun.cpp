// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts the program at CLI_PROGRAM as a child process with its standard descriptors wired to
// files, pipes or a pseudo-terminal, and returns what was captured. Three of the runners build a
// list of file actions and share SpawnAndWait; CliOnTerminal spawns by itself, as it has to read
// while the child runs and may change the environment. Descriptors opened here are close-on-exec,
// so the child gets them only through the dup2 actions. Captured files are read back after the
// child has ended.
extern char** environ;

// A final line break adds no empty entry, while an empty line inside is kept: "a\n\nb\n" gives
// "a", "", "b".
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Out;
    std::istringstream In(Text);
    for (std::string L; std::getline(In, L);)
        Out.push_back(L);
    return Out;
}

namespace {

// The runner and its arguments, as posix_spawn takes them.
std::vector<char*> ArgvOf(const std::vector<std::string>& Arguments) {
    std::vector<char*> Argv{const_cast<char*>(CLI_PROGRAM)};
    // A must be a reference: the pointers lead into the caller's strings, which have to outlive
    // Argv.
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    return Argv;
}

// Runs the runner with the descriptors Actions sets up and waits for it.
TSinkRun SpawnAndWait(const std::vector<std::string>& Arguments,
                      const posix_spawn_file_actions_t& Actions) {
    std::vector<char*> Argv = ArgvOf(Arguments);
    // Stays at its defaults when the spawn fails. Otherwise an exit fills Status and a death by
    // signal fills Signal.
    TSinkRun Run;
    pid_t Pid = 0;
    if (posix_spawn(&Pid, CLI_PROGRAM, &Actions, nullptr, Argv.data(), environ) == 0) {
        int Wait = 0;
        waitpid(Pid, &Wait, 0);
        if (WIFEXITED(Wait))
            Run.Status = WEXITSTATUS(Wait);
        if (WIFSIGNALED(Wait))
            Run.Signal = WTERMSIG(Wait);
    }
    return Run;
}

} // namespace

TSinkRun CliToFd(const std::vector<std::string>& Arguments, int StdoutFd, bool IgnoreSigpipe) {
    TTempDir Dir;
    const std::string ErrPath = Dir.File("stderr");
    const int ErrFd = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The actions run in this order, so a StdoutFd of 2 is copied before descriptor 2 is replaced.
    posix_spawn_file_actions_adddup2(&Actions, StdoutFd, 1);
    posix_spawn_file_actions_adddup2(&Actions, ErrFd, 2);
    // An ignored signal stays ignored across exec: the way a shell or a service
    // manager may start the program.
    void (*Old)(int) = std::signal(SIGPIPE, IgnoreSigpipe ? SIG_IGN : SIG_DFL);
    TSinkRun Run = SpawnAndWait(Arguments, Actions);
    // The disposition belongs to the whole process, so the old one is put back once the child is
    // done.
    std::signal(SIGPIPE, Old);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(ErrFd);
    Run.Err = ReadBytes(ErrPath);
    return Run;
}

// Feeding and draining run in threads of their own while this one waits. A pipe holds only so
// much: done in turn, the child could block on full output while we block on its full input. Only
// Status is taken from the run, so a death by signal is not reported as such.
TProgramRun CliInPipeline(const std::vector<std::string>& Arguments, const std::string& In) {
    int Input[2], Output[2];
    TProgramRun Run;
    if (pipe2(Input, O_CLOEXEC) != 0 || pipe2(Output, O_CLOEXEC) != 0)
        return Run;
    TTempDir Dir;
    const std::string ErrPath = Dir.File("stderr");
    const int ErrFd = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // Close-on-exec matters for Input[1]: a child holding a copy of that end would never see the
    // end of its input.
    posix_spawn_file_actions_adddup2(&Actions, Input[0], 0);
    posix_spawn_file_actions_adddup2(&Actions, Output[1], 1);
    posix_spawn_file_actions_adddup2(&Actions, ErrFd, 2);
    std::thread Feed([&] {
        // A program that stops reading early makes this write fail, not the test.
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        // Blocked in this thread alone. The signal of a failed write goes to the writing thread,
        // so it stays pending and write returns an error instead.
        pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
        for (std::size_t Done = 0; Done < In.size();) {
            const ssize_t N = ::write(Input[1], In.data() + Done, In.size() - Done);
            if (N <= 0)
                break;
            // A write may take only a part: after 65536 of 100000 bytes, the next one offers the
            // remaining 34464.
            Done += static_cast<std::size_t>(N);
        }
        ::close(Input[1]);
    });
    std::thread Drain([&] {
        char Buffer[65536];
        // read gives 0 only when every copy of Output[1] is closed, ours included.
        for (ssize_t N; (N = ::read(Output[0], Buffer, sizeof Buffer)) > 0;)
            Run.Out.append(Buffer, static_cast<std::size_t>(N));
        ::close(Output[0]);
    });
    // Our copies of the child's ends stay open until it has ended, then close:
    // the feed stops, the drain sees the end.
    Run.Status = SpawnAndWait(Arguments, Actions).Status;
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Input[0]);
    ::close(Output[1]);
    ::close(ErrFd);
    Feed.join();
    // Drain appends to Run.Out by reference, so it must end before Run is returned.
    Drain.join();
    Run.Err = ReadBytes(ErrPath);
    return Run;
}

TProgramRun CliWithClosed(const std::vector<std::string>& Arguments,
                          const std::vector<int>& Closed) {
    TTempDir Dir;
    const std::string OutPath = Dir.File("stdout"), ErrPath = Dir.File("stderr");
    const int OutFd = ::open(OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int ErrFd = ::open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, OutFd, 1);
    posix_spawn_file_actions_adddup2(&Actions, ErrFd, 2);
    // The closes come after the dup2 actions; the other way round, a listed 1 or 2 would be opened
    // again.
    for (const int Fd : Closed)
        posix_spawn_file_actions_addclose(&Actions, Fd);
    TProgramRun Run;
    Run.Status = SpawnAndWait(Arguments, Actions).Status;
    posix_spawn_file_actions_destroy(&Actions);
    ::close(OutFd);
    ::close(ErrFd);
    Run.Out = ReadBytes(OutPath);
    Run.Err = ReadBytes(ErrPath);
    return Run;
}

// Returns what reached the terminal, without the exit status. Standard error goes there, and
// standard output too if StdoutToo is set, else to /dev/null. A failed setup is told by the
// returned text, a failed spawn by an empty one.
std::string CliOnTerminal(const std::vector<std::string>& Arguments, bool StdoutToo,
                          const std::vector<std::string>& Environment) {
    const int Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master < 0 || ::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
        return "no pseudo-terminal";
    const int Slave = ::open(::ptsname(Master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, StdoutToo ? Slave : Null, 1);
    posix_spawn_file_actions_adddup2(&Actions, Slave, 2);
    std::vector<char*> Argv = ArgvOf(Arguments);
    std::vector<std::string> Names;
    // The name keeps its '=', so "TERM=dumb" gives "TERM=", which does not match TERMINFO. Each
    // entry must hold an '=': without one the name is empty and matches every inherited variable.
    for (const std::string& E : Environment)
        Names.push_back(E.substr(0, E.find('=') + 1));
    std::vector<char*> Env;
    for (char** E = environ; *E; ++E) {
        bool Replaced = false;
        // rfind from position 0 can match only at the start, so this asks whether the entry begins
        // with Name.
        for (const std::string& Name : Names)
            Replaced = Replaced || std::string(*E).rfind(Name, 0) == 0;
        if (!Replaced)
            Env.push_back(*E);
    }
    for (const std::string& E : Environment)
        Env.push_back(const_cast<char*>(E.c_str()));
    Env.push_back(nullptr);
    pid_t Pid = 0;
    std::string Seen;
    ::fcntl(Master, F_SETFL, O_NONBLOCK);
    // Master is non-blocking: read fails when nothing is waiting, which ends the loop and lets the
    // caller look at the child again.
    const auto Drain = [&] {
        char Buffer[4096];
        for (ssize_t N; (N = ::read(Master, Buffer, sizeof Buffer)) > 0;)
            Seen.append(Buffer, static_cast<std::size_t>(N));
    };
    if (posix_spawn(&Pid, CLI_PROGRAM, &Actions, nullptr, Argv.data(), Env.data()) == 0) {
        // Read while it runs, so that a full terminal buffer never holds it up.
        int Wait = 0;
        // With WNOHANG, 0 means the child is still running. The last Drain after the loop takes
        // what was written between the previous read and the exit.
        while (waitpid(Pid, &Wait, WNOHANG) == 0) {
            Drain();
            ::usleep(1000);
        }
        // The slave stays open here, so what the program wrote is still buffered.
        Drain();
    }
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Null);
    ::close(Slave);
    ::close(Master);
    return Seen;
}

std::string CliStderrOnTerminal(const std::vector<std::string>& Arguments) {
    return CliOnTerminal(Arguments, false, {});
}

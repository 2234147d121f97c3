// SPDX-License-Identifier: MIT
// Runs part of a test in a child process: to act as an ordinary user where the
// tests run as root (which ignores file modes), or to bound a call that could
// block for ever. The child's GoogleTest checks print there and decide its exit
// status; the parent checks the status.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The user and group tests drop to: nobody and nogroup.
constexpr uid_t NobodyId = 65534;

// The child's exit status when it could not become NobodyId.
constexpr int CannotDropStatus = 90;

// Root can give files to another user and become one; anyone else is stuck
// with themselves.
inline bool CanActAsAnotherUser() {
    return geteuid() == 0;
}

struct TChildOutcome {
    bool Exited = false; // false: killed, by the time limit or otherwise
    int Status = -1;     // exit status, or the signal that ended it
    bool Passed() const { return Exited && Status == 0; }
    std::string Describe() const {
        if (Exited && Status == CannotDropStatus)
            return "the child could not become user " + std::to_string(NobodyId);
        return Exited ? "child exited with " + std::to_string(Status)
                      : "child ended by signal " + std::to_string(Status) +
                            (Status == SIGALRM ? " (its time ran out)" : "");
    }
};

// Runs Body in a child, as NobodyId when AsNobody (the caller makes sure that is
// possible), and kills it after Seconds.
inline TChildOutcome RunInChild(const std::function<void()>& Body, bool AsNobody = false,
                                unsigned Seconds = 20) {
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child < 0)
        return {};
    if (Child == 0) {
        alarm(Seconds);
        if (AsNobody &&
            (setgroups(0, nullptr) != 0 || setresgid(NobodyId, NobodyId, NobodyId) != 0 ||
             setresuid(NobodyId, NobodyId, NobodyId) != 0))
            _exit(CannotDropStatus);
        Body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    TChildOutcome O;
    O.Exited = WIFEXITED(Status);
    O.Status = O.Exited ? WEXITSTATUS(Status) : WTERMSIG(Status);
    return O;
}

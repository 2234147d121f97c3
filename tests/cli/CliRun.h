// SPDX-License-Identifier: MIT
// Running the real astar-grid-cli from the tests.
#pragma once

#include "RunProgram.h"

#include <string>
#include <vector>

inline TProgramRun Cli(const std::vector<std::string>& Arguments) {
    return RunProgram(CLI_PROGRAM, Arguments);
}

std::vector<std::string> Lines(const std::string& Text);

// A run whose standard output is the descriptor given (a device, a pipe); the
// signal that ended it, if one did.
struct TSinkRun {
    int Status = -1;
    int Signal = 0;
    std::string Err;
};

TSinkRun CliToFd(const std::vector<std::string>& Arguments, int StdoutFd, bool IgnoreSigpipe);

// A run with In on standard input and standard output a pipe, as in a shell
// pipeline.
TProgramRun CliInPipeline(const std::vector<std::string>& Arguments, const std::string& In);

// A run with the descriptors in Closed (of 0, 1 and 2) closed, as by ">&-";
// what reached the others, as for Cli.
TProgramRun CliWithClosed(const std::vector<std::string>& Arguments,
                          const std::vector<int>& Closed);

// A run whose standard error is a terminal (a pseudo-terminal), and what it
// wrote there; standard output goes to /dev/null.
std::string CliStderrOnTerminal(const std::vector<std::string>& Arguments);
// The same with standard output on that terminal too when StdoutToo, and with
// Environment's NAME=VALUE entries over the inherited ones.
std::string CliOnTerminal(const std::vector<std::string>& Arguments, bool StdoutToo,
                          const std::vector<std::string>& Environment);

// SPDX-License-Identifier: MIT
// A call's run as every program of the runner makes it: its output, its
// failures worded on stderr, its exit status. No command-line parser here, so
// that the runner's own program, which reads find's plain forms itself, links
// none.
#pragma once

#include <functional>
#include <string>

class TOutput;

// Runs Command, its failures worded; a usage error goes to UsageOf, which
// prints the message with the command's usage. Returns the exit status.
int RunCommand(const std::function<int(TOutput&)>& Command,
               const std::function<void(const std::string&)>& UsageOf, TOutput& Out);

// What main() returns: Body run with the program's standard output, opened
// first where the caller left it closed, and a failure to write it worded.
int RunWithOutput(const std::function<int(TOutput&)>& Body);

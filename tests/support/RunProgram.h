// SPDX-License-Identifier: MIT
// Runs a real program and collects what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

struct TProgramRun {
    int Status = -1; // exit status, or -1 when it did not exit normally
    std::string Out;
    std::string Err;
};

TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments);

// SPDX-License-Identifier: MIT
// Every form each command takes, written once: the top-level help lists them
// all, each command's help and its usage message its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The forms of a command, each without the program's name ("find MAP ...");
// none for a name that is no command.
const std::vector<std::string>& CommandForms(const std::string& Command);

// "astar-grid-cli FORM" after Indent spaces, wrapped to 80 columns before an
// option (never between an option and its value), the continuation lines four
// spaces further in; with a line end.
std::string FormLines(std::size_t Indent, const std::string& Form);

// The forms of every command, each as FormLines(2, ...) gives it.
std::string AllCommandForms();

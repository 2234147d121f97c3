// SPDX-License-Identifier: MIT
// What the runner accepts on its command line, parsed strictly: a value is taken
// whole or refused with a usage error that says what is accepted.
#pragma once

#include "PathFinder.h"

#include <cstdint>
#include <optional>
#include <string>

// Bad usage: the message goes to stderr with the command's help, exit 2.
struct EUsageError {
    std::string Text;
};

// "X,Y", each a whole number in Low..High written in decimal digits only.
TGridPoint ParseCoordinates(const std::string& Option, const std::string& Text, int High);
// A field cell: "X,Y" each in 1..56.
TGridPoint ParseCell(const std::string& Option, const std::string& Text);
std::optional<TGridPoint> ParseCell(const std::string& Option,
                                    const std::optional<std::string>& Text);

std::uint64_t ParseSeed(const std::string& Option, const std::string& Text);
double ParseShare(const std::string& Option, const std::string& Text);        // 0..1
int ParseCount(const std::string& Option, const std::string& Text, int High); // 1..High

// A message about a file: "NAME: What". What never names the file itself.
std::string FileMessage(const std::string& Path, const std::string& What);

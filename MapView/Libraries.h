// SPDX-License-Identifier: MIT
// The image libraries the pictures are made with, and their versions as the
// program runs with them, for the window's About box.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Name and version of libpng, giflib and zlib, in that order.
std::vector<std::pair<std::string, std::string>> ImageLibraryVersions();

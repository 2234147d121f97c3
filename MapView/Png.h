// SPDX-License-Identifier: MIT
// A picture as the bytes of a PNG file, built in memory so that the caller
// writes them through whatever keeps the old file safe.
#pragma once

#include "PixelBuffer.h"

#include <stdexcept>
#include <string>

struct EPngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 8-bit RGB without alpha: the pixels' top byte is always 0xFF. Throws
// EPngError when libpng gives up (it only does for want of memory here).
std::string EncodePng(const TPixelBuffer& Picture);

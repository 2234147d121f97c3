// SPDX-License-Identifier: MIT
// A picture made smaller for a thumbnail: each pixel of the result is the mean
// of the area of the source it covers, every source pixel weighted by the share
// of it that falls inside, so thin lines fade into the cells beside them rather
// than vanish or dominate.
#pragma once

#include "PixelBuffer.h"

// Picture scaled down to fit Size x Size pixels, keeping its proportions;
// returned as it is when it fits already. Size is at least 1.
TPixelBuffer ShrinkToFit(const TPixelBuffer& Picture, int Size);

// SPDX-License-Identifier: MIT
// A grid of any size as a picture: Scale x Scale pixels a cell, the terrain's fill
// or, on a cell the search reached, its mark's colour. The window's colours, no
// grid lines: a whole benchmark map at one pixel a cell.
#pragma once

#include "GridSearch.h"
#include "PixelBuffer.h"
#include "SearchAnimation.h"

#include <cstdint>
#include <string>
#include <vector>

// The largest picture drawn, in pixels.
constexpr std::size_t MaxGridPicturePixels = std::size_t(1) << 26;

// The scale to use: Wanted when given, else 10 for a grid of at most 56 x 56 (as
// the window draws) and 1 above. Throws std::invalid_argument for a picture above
// MaxGridPicturePixels or a side above what a GIF holds.
int GridPictureScale(const TGrid& Grid, int Wanted);

// Marks indexed by Grid.Index; empty: terrain alone.
TPixelBuffer DrawGrid(const TGrid& Grid, const std::vector<std::uint8_t>& Marks, int Scale);

// A picture as a GIF of one frame, in the grid's colours.
std::string StillGridGif(const TPixelBuffer& Picture);

// The search as an animated GIF, as AnimateSearch draws the window's: the grid
// after every Every-th expansion, then the route cell by cell, the last frame held.
// Throws std::invalid_argument as AnimateSearch does, and as RefusalOf says.
std::string AnimateGridSearch(const TGrid& Grid, TGridPoint Start, TGridPoint Finish, TRules Rules,
                              TAlgorithm Algorithm, int Scale, const TAnimationOptions& Options);

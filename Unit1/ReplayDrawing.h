// SPDX-License-Identifier: MIT
// What both panes of the replay window draw and write alike: the window's own
// (ReplayWindow.cpp) and the second search beside it (ReplayComparison.cpp).
#pragma once

#include "Canvas.h"
#include "Grid.h"

#include <QString>

// The frame round the cell just expanded, on its grid lines and the fill's
// outer ring, clear of its dot. The start and the finish are framed alike in
// their own dots' colours, since while the search runs their dots show its marks.
constexpr TColor HighlightColor = 0x00FF00FF; // magenta: no terrain or mark has it
void DrawFrame(TCanvas& Canvas, TGridPoint P, TColor Colour);
void DrawEndFrames(TCanvas& Canvas, TGridPoint Start, TGridPoint Finish);

// A route's cost to two decimals: the path's and the cheapest's alike.
QString TwoDecimalText(double V);

// SPDX-License-Identifier: MIT
// The text of the tooltip over a cell of the map picture: where the cell is,
// what it is made of, its mark, and once a search has run what the search
// knew of it.
#pragma once

#include "PathFinder.h"

#include <QRect>
#include <QString>

// The two points of the search whose marks the map shows, or NoPoint for both
// when no search is shown. The estimate H is worked out from them, since the
// search keeps it in the start cell only.
struct TShownSearch {
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    bool Shown() const { return !PointsEqual(Start, NoPoint) && !PointsEqual(Finish, NoPoint); }
};

// The field cell under picture pixel (X, Y) whose tooltip shows there, or
// NoPoint; Area is then the part of the picture the tooltip belongs to.
TGridPoint HintCellAt(int X, int Y, QRect& Area);

// Field cell (X, Y), 1..56 each.
QString CellHintText(const TMap& Map, int X, int Y, const TShownSearch& Search);

// A route value to three decimals, and a cell as "(X, Y)": as the tooltip and
// the replay window both show them.
QString ValueText(double V);
QString PointText(TGridPoint P);

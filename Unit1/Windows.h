// SPDX-License-Identifier: MIT
// What the program's windows share: their font, and where they open.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// "MS Sans Serif", 11 pixels high, with Liberation Sans where it is missing.
QFont WindowFont();

// Moves Window to the middle of its screen and shows it.
void ShowCentred(QWidget& Window);

// Where a window of frame size Size goes beside the frame Owner on the screen
// area Area: right of it where the area has room, else left of it, and over
// it (a little down and right, so both title bars show) only where neither
// side has room. The window stays inside the area as far as it fits.
QPoint PlaceBeside(const QRect& Owner, const QSize& Size, const QRect& Area);

// Moves Window beside Owner on Owner's screen, as PlaceBeside gives it.
void MoveBeside(QWidget& Window, const QWidget& Owner);

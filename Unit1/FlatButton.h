// SPDX-License-Identifier: MIT
// The flat, text-only buttons of the windows: they raise only under the
// pointer and never take the focus, which stays with the log.
#pragma once

#include <QRect>

class QToolButton;
class QWidget;

QToolButton* NewFlatButton(QWidget& Parent, const char* Name, QRect Geometry, const char* Caption);

// SPDX-License-Identifier: MIT
// "О программе…": the program's version and licence, and the versions of Qt
// and the image libraries it runs with. Tests read the text through
// SetAboutHook instead of a modal box.
#pragma once

#include <QString>

#include <functional>

class QWidget;

QString AboutText();

void ShowAbout(QWidget* Parent);

// While set, ShowAbout hands the text to Hook instead of showing it.
void SetAboutHook(std::function<void(const QString& Text)> Hook);

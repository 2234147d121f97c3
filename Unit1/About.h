// SPDX-License-Identifier: MIT
// "О программе…": the program's version and licence, and the versions of Qt
// and the image libraries it runs with, in the information box (tests read it
// through SetInformationHook).
#pragma once

#include <QString>

QString AboutText();
void ShowAbout();

// SPDX-License-Identifier: MIT
// What a close that could not save the log asks: the error, that closing now
// loses the log, and whether to close all the same. Staying is the default, so
// a key pressed in haste loses nothing; the user can then save the log with
// Save stats. Tests answer through SetCloseQuestionHook instead of a modal box.
#pragma once

#include <QString>

#include <functional>

// True when the user chose to close without saving.
bool AskCloseWithoutSaving(const QString& ErrorText);

// While set, AskCloseWithoutSaving hands the text to Hook and returns its answer.
using TCloseQuestionHook = std::function<bool(const QString& ErrorText)>;
void SetCloseQuestionHook(TCloseQuestionHook Hook);

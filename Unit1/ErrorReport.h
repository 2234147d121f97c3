// The application's error report: a failed command shows its error text in a
// message box and the program goes on. Tests read the text through
// SetErrorReportHook instead of a modal window.
#pragma once

#include <QString>

#include <functional>

void ShowErrorReport(const QString& Text);

// While set, ShowErrorReport hands the text to Hook instead of showing it.
using TErrorReportHook = std::function<void(const QString& Text)>;
void SetErrorReportHook(TErrorReportHook Hook);

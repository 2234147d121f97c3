// SPDX-License-Identifier: MIT
// The application's error report: a failed command shows its error text in a
// message box and the program goes on. Tests read the text through
// SetErrorReportHook instead of a modal window.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

void ShowErrorReport(const QString& Text);

// The text a failure is reported with; running out of memory has the
// platform's own words.
QString FailureText(const std::exception& E);

// Runs a handler the way the application runs every event: a failure is shown
// in the error report and the program goes on.
template <class F> void Guarded(F&& Handler) {
    try {
        Handler();
    } catch (const std::exception& E) {
        ShowErrorReport(FailureText(E));
    }
}

// While set, ShowErrorReport hands the text to Hook instead of showing it.
using TErrorReportHook = std::function<void(const QString& Text)>;
void SetErrorReportHook(TErrorReportHook Hook);

// A notice, not a failure: the same box with the information icon. Tests read
// the text through SetInformationHook.
void ShowInformation(const QString& Text);
void SetInformationHook(TErrorReportHook Hook);

// A message box that keeps within the screen and leaves its title room. The
// text is shown as plain text (a file name may hold '<'), broken into lines no
// wider than five eighths of the screen, inside a word where a word alone is
// wider; the box is made wide enough for the window manager to show the whole
// title beside its buttons.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon Kind, const QString& Title, const QString& Text, StandardButtons Buttons,
                QWidget* Parent);

protected:
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void FitTitle();
};

// Text broken into lines no wider than Width pixels in Font: at spaces where
// it can, anywhere in a word that is wider alone. The space a line breaks at
// becomes the line break; nothing else changes.
QString WrapToWidth(const QString& Text, const QFont& Font, int Width);

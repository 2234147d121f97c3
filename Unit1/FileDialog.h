// SPDX-License-Identifier: MIT
// The window's open and save dialogs: the settings a dialog is shown with and
// the name it returns. Tests answer a dialog through SetFileDialogAnswer instead
// of a modal window.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class TFileDialog : public QObject {
public:
    enum class TKind { Open, Save };

    TFileDialog(TKind Kind, QObject* Parent) : QObject(Parent), Kind(Kind) {}

    // Shows the dialog; true on OK, and then FileName holds the chosen file's full
    // path. A cancel leaves FileName as it was.
    bool Execute();

    TKind Kind;
    QString FileName;   // a pattern such as "*.map" shows no name of its own
    QString Filter;     // "Description|*.ext", entries separated by '|'
    QString DefaultExt; // added to a name typed without an extension
    QString InitialDir; // where the dialog opens; the current folder if it is missing

    // The filter in Qt's form: "Description (*.ext)", one entry per item.
    QStringList NameFilters() const;
};

// While set, Execute calls Answer with the dialog as it is about to be shown
// instead of showing it; Answer may set FileName and returns OK or cancel.
using TFileDialogAnswer = std::function<bool(TFileDialog& Dialog)>;
void SetFileDialogAnswer(TFileDialogAnswer Answer);

// A name as the dialogs give it, in the form the system's file calls take.
std::string FilePath(const QString& Name);

// Asks Dialog, its name reset to its extension's pattern, for a file and writes
// what Bytes gives there, as every save of the program writes: one safe writer,
// its errors in the error report.
void SaveThroughDialog(TFileDialog& Dialog, const std::function<std::string()>& Bytes);

// SPDX-License-Identifier: MIT
#include "FileDialog.h"

#include "ErrorReport.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

namespace {

TFileDialogAnswer& Answer() {
    static TFileDialogAnswer Hook;
    return Hook;
}

bool IsPattern(const QString& Name) {
    return Name.contains(QLatin1Char('*')) || Name.contains(QLatin1Char('?'));
}

} // namespace

void SetFileDialogAnswer(TFileDialogAnswer Hook) {
    Answer() = std::move(Hook);
}

QStringList TFileDialog::NameFilters() const {
    QStringList Result;
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < Parts.size(); i += 2) {
        QString Patterns = Parts[i + 1];
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        Result << Parts[i] + QStringLiteral(" (") + Patterns + QLatin1Char(')');
    }
    return Result;
}

bool TFileDialog::Execute() {
    if (Answer())
        return Answer()(*this);

    QFileDialog Dialog(qobject_cast<QWidget*>(parent()));
    Dialog.setAcceptMode(Kind == TKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Any name is accepted and an existing file is replaced without a question:
    // the commands report a missing file themselves.
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    Dialog.setNameFilters(NameFilters());

    // A stored extension may carry a wildcard ("*.map"); the dialog wants "map".
    QString Suffix = DefaultExt;
    while (Suffix.startsWith(QLatin1Char('*')) || Suffix.startsWith(QLatin1Char('.')))
        Suffix.remove(0, 1);
    Dialog.setDefaultSuffix(Suffix);

    const QFileInfo Named(FileName);
    if (!FileName.isEmpty() && !IsPattern(FileName) && Named.isAbsolute()) {
        Dialog.setDirectory(Named.absolutePath());
        Dialog.selectFile(Named.fileName());
    } else {
        // The folder the program was set up with is a Windows path; where it is
        // missing the dialog opens in the current folder.
        const QDir Initial(InitialDir);
        Dialog.setDirectory(!InitialDir.isEmpty() && Initial.exists() ? Initial.absolutePath()
                                                                      : QDir::currentPath());
        if (!FileName.isEmpty() && !IsPattern(FileName))
            Dialog.selectFile(FileName);
    }

    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    FileName = Dialog.selectedFiles().constFirst();
    return true;
}

std::string FilePath(const QString& Name) {
    return QFile::encodeName(Name).toStdString();
}

void SaveThroughDialog(TFileDialog& Dialog, const std::function<std::string()>& Bytes) {
    Guarded([&] {
        Dialog.FileName = QStringLiteral("*.") + Dialog.DefaultExt;
        if (!Dialog.Execute())
            return;
        WriteFileSafely(FilePath(Dialog.FileName), Bytes());
    });
}

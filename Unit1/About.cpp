// SPDX-License-Identifier: MIT
#include "About.h"

#include "ErrorReport.h"
#include "Libraries.h"

#include <QStringList>
#include <QtGlobal>

namespace {

std::function<void(const QString&)>& Hook() {
    static std::function<void(const QString&)> H;
    return H;
}

} // namespace

QString AboutText() {
    QStringList Lines{
        QStringLiteral("astar-grid " ASTAR_VERSION),
        QStringLiteral("Поиск пути по алгоритму A* на карте 56 × 56 клеток."),
        QString(),
        QStringLiteral("Copyright (c) the astar-grid developers."),
        QStringLiteral("Распространяется по лицензии MIT."),
        QString(),
        QStringLiteral("Qt %1 (собрана с Qt %2)")
            .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)),
    };
    for (const auto& [Name, Version] : ImageLibraryVersions())
        Lines << QString::fromStdString(Name) + QLatin1Char(' ') + QString::fromStdString(Version);
    return Lines.join(QLatin1Char('\n'));
}

void ShowAbout(QWidget* Parent) {
    const QString Text = AboutText();
    if (Hook()) {
        Hook()(Text);
        return;
    }
    TMessageBox Box(QMessageBox::Information, QStringLiteral("О программе"), Text, QMessageBox::Ok,
                    Parent);
    Box.exec();
}

void SetAboutHook(std::function<void(const QString& Text)> H) {
    Hook() = std::move(H);
}

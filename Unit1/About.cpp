// SPDX-License-Identifier: MIT
#include "About.h"

#include "ErrorReport.h"
#include "Libraries.h"

#include <QStringList>
#include <QtGlobal>

// Builds the text from fixed lines followed by one line per image library, afresh on each call,
// and hands it to the information box.
QString AboutText() {
    // qVersion() reports the Qt loaded at run time, QT_VERSION_STR the one compiled against, so
    // the two can differ.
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

void ShowAbout() {
    ShowInformation(AboutText());
}

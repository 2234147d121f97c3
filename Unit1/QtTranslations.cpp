// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtTranslations(QCoreApplication& Application) {
    auto* Catalog = new QTranslator(&Application);
    const QString Folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" names all of Qt's modules' catalogs for a language; a few languages
    // have only an older "qtbase" one.
    for (const char* Name : {"qt", "qtbase"}) {
        if (Catalog->load(QLocale::system(), QLatin1String(Name), QStringLiteral("_"), Folder) &&
            QCoreApplication::installTranslator(Catalog))
            return true;
    }
    delete Catalog;
    return false;
}

// SPDX-License-Identifier: MIT
// Files as the window's tests read and write them: whole, byte for byte, and
// the statistics file's bytes worked out independently of the program's own
// encoder (Qt's Windows-1251 codec against the program's).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

inline QByteArray ReadBytes(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return QByteArray();
    return File.readAll();
}

inline bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           File.write(Bytes) == Bytes.size();
}

// What a statistics file holds for a log text: Windows-1251, CR LF line breaks.
inline QByteArray Cp1251(const QString& Text) {
    QStringEncoder Encoder("windows-1251");
    if (!Encoder.isValid())
        qFatal("no Windows-1251 encoder");
    QString WithBreaks = Text;
    WithBreaks.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Encoder.encode(WithBreaks);
}

// Names in Folder that a save may leave only by mistake: its temporaries
// are hidden files.
inline QStringList HiddenEntries(const QString& Folder) {
    QStringList Hidden;
    for (const QString& Name :
         QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (Name.startsWith(QLatin1Char('.')))
            Hidden << Name;
    return Hidden;
}

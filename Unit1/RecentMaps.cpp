// SPDX-License-Identifier: MIT
#include "RecentMaps.h"

#include <QSettings>

namespace {

// Keeps a short list of map paths in the user's settings, where Add starts from what List returns,
// already without empty entries.
const QString Key = QStringLiteral("RecentMaps");
const QString Name = QStringLiteral("astar-grid");

} // namespace

QStringList TRecentMaps::List() const {
    const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Name, Name);
    QStringList Paths = Settings.value(Key).toStringList();
    Paths.removeAll(QString());
    return Paths.mid(0, Size);
}

void TRecentMaps::Add(const QString& Path) {
    QStringList Paths = List();
    // Removed before it is prepended, so a known path moves to the front instead of appearing
    // twice.
    Paths.removeAll(Path);
    Paths.prepend(Path);
    QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Name, Name);
    Settings.setValue(Key, Paths.mid(0, Size));
}

// SPDX-License-Identifier: MIT
// The maps last opened or saved, newest first, kept in the user's settings
// (QSettings, organisation and application "astar-grid"). Nothing is written
// until a map has been opened or saved.
#pragma once

#include <QStringList>

class TRecentMaps {
public:
    static constexpr int Size = 10;

    QStringList List() const;
    // Puts Path first, dropping an older entry of it and the eleventh.
    void Add(const QString& Path);
};

// SPDX-License-Identifier: MIT
// What the reliability tests share beside the window fixture: a model of the
// log as typing and appends make it, and a snapshot of the grid to tell whether
// a command changed it.
#pragma once

#include "FileSizeLimit.h"
#include "QtFiles.h"
#include "WindowFixture.h"

#include <vector>

// The log as the user and the program made it: typed text goes in at the
// caret; an appended line stands on a line of its own and leaves the caret at
// the end.
struct TLogModel {
    QString Text;
    int Caret = 0;

    void Append(const QString& Line) {
        if (Text.isEmpty() || Text.endsWith(QLatin1Char('\n')))
            Text += Line + QLatin1Char('\n');
        else
            Text += QLatin1Char('\n') + Line;
        Caret = int(Text.size());
    }
    void Type(const QString& S) {
        Text.insert(Caret, S);
        Caret += int(S.size());
    }
};

// Terrain, Mark and Cost of every field cell and both points: all that the
// commands may change and the map file keeps.
struct TGridState {
    QByteArray Terrain, Mark;
    std::vector<double> Cost;
    TGridPoint Start = NoPoint, Finish = NoPoint;

    static int Index(int X, int Y) { return (X - 1) * MapSize + (Y - 1); }

    static TGridState Take() {
        TGridState S;
        S.Cost.reserve(FieldCellCount);
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                S.Terrain += char(Map[X][Y].Terrain);
                S.Mark += char(Map[X][Y].Mark);
                S.Cost.push_back(Map[X][Y].Cost);
            }
        S.Start = StartPoint;
        S.Finish = FinishPoint;
        return S;
    }

    std::uint8_t TerrainAt(int X, int Y) const { return std::uint8_t(Terrain[Index(X, Y)]); }
    std::uint8_t MarkAt(int X, int Y) const { return std::uint8_t(Mark[Index(X, Y)]); }

    // The first difference from Other, or an empty text.
    QString Difference(const TGridState& Other) const {
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const int I = Index(X, Y);
                if (Terrain[I] != Other.Terrain[I] || Mark[I] != Other.Mark[I] ||
                    Cost[std::size_t(I)] != Other.Cost[std::size_t(I)])
                    return QStringLiteral("cell (%1, %2): terrain %3/%4, mark %5/%6, cost %7/%8")
                        .arg(X)
                        .arg(Y)
                        .arg(int(Terrain[I]))
                        .arg(int(Other.Terrain[I]))
                        .arg(int(Mark[I]))
                        .arg(int(Other.Mark[I]))
                        .arg(Cost[std::size_t(I)])
                        .arg(Other.Cost[std::size_t(I)]);
            }
        if (!PointsEqual(Start, Other.Start) || !PointsEqual(Finish, Other.Finish))
            return QStringLiteral("points (%1, %2)-(%3, %4) against (%5, %6)-(%7, %8)")
                .arg(Start.X)
                .arg(Start.Y)
                .arg(Finish.X)
                .arg(Finish.Y)
                .arg(Other.Start.X)
                .arg(Other.Start.Y)
                .arg(Other.Finish.X)
                .arg(Other.Finish.Y);
        return QString();
    }

    // The map file's bytes for this state.
    QByteArray FileBytes() const {
        QByteArray B(2 * FieldCellCount, '\0');
        for (int I = 0; I < FieldCellCount; ++I) {
            B[2 * I] = Terrain[I];
            B[2 * I + 1] = Mark[I];
        }
        return B;
    }
};

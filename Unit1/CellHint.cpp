// SPDX-License-Identifier: MIT
#include "CellHint.h"

#include "MapView.h"

#include <cstdio>

namespace {

// A cell's cost in the fewest digits that give it: "20", "1.5".
QString ShortNumberText(double Cost) {
    // %g rounds to six significant digits and drops trailing zeros, so 0.1234567 shows as
    // 0.123457.
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%g", Cost);
    return QString::fromLatin1(Buffer);
}

QString TerrainName(std::uint8_t Terrain) {
    if (Terrain == trWall)
        return QStringLiteral("стена");
    if (Terrain == trFree)
        return QStringLiteral("свободная клетка");
    // trWall is 0 and would pass this range test too, so the wall has to be ruled out first.
    if (Terrain <= trWeight5)
        return QStringLiteral("вес %1").arg(Terrain);
    return QStringLiteral("код %1").arg(Terrain);
}

QString MarkName(std::uint8_t Mark) {
    switch (Mark) {
    case mkPath:
        return QStringLiteral("путь");
    case mkNone:
        return QStringLiteral("нет");
    case mkOpen:
        return QStringLiteral("открыта");
    case mkClosed:
        return QStringLiteral("раскрыта");
    case mkStart:
        return QStringLiteral("старт");
    case mkFinish:
        return QStringLiteral("финиш");
    default:
        return QStringLiteral("код %1").arg(Mark);
    }
}

} // namespace

// Area is written only when a cell is found; on NoPoint it keeps the caller's value.
TGridPoint HintCellAt(int X, int Y, QRect& Area) {
    const TGridPoint P = CellAtPixel(X, Y);
    if (PointsEqual(P, NoPoint))
        return NoPoint;
    const TPixelRect R = CellArea(P.X, P.Y);
    // QRect takes a width and a height, not a second corner: Left 10 and Right 20 cover pixels 10
    // to 19.
    Area = QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    return P;
}

QString CellHintText(const TMap& Map, int X, int Y, const TShownSearch& Search) {
    const TCell& C = Map[X][Y];
    const TGridPoint P{X, Y};
    QString Text = PointText(P);
    // A map file may bring terrain codes the cost table has no entry for; the
    // cell's own cost is what the search reads anyway.
    Text += QStringLiteral("\n") + TerrainName(C.Terrain) + QStringLiteral(", стоимость ") +
            ShortNumberText(C.Cost);
    Text += QStringLiteral("\nотметка: ") + MarkName(C.Mark);
    if (!Search.Shown())
        return Text;

    // The position alone is not enough: the cell must still carry the mark.
    const bool IsStart = PointsEqual(P, Search.Start) && C.Mark == mkStart;
    const bool IsFinish = PointsEqual(P, Search.Finish) && C.Mark == mkFinish;
    const bool Reached = C.Mark == mkOpen || C.Mark == mkClosed || C.Mark == mkPath;
    // The finish gets no values here: reaching it sets its parent but leaves its G and F as they
    // were.
    if (Reached || IsStart) {
        const double H = SearchEstimate(P, Search.Start, Search.Finish);
        Text += QStringLiteral("\nG ") + ValueText(C.G) + QStringLiteral("  H ") + ValueText(H) +
                QStringLiteral("  F ") + ValueText(C.F);
    }
    // The start has no parent; the finish has one once the search reached it.
    if ((Reached || IsFinish) && !PointsEqual(C.Parent, NoPoint))
        Text += QStringLiteral("\nродитель ") + PointText(C.Parent);
    return Text;
}

// Three decimals keep the estimate's 0.001 tie-break visible: a larger offset of 5 with a cross
// product of 3 gives 5.003.
QString ValueText(double V) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.3f", V);
    return QString::fromLatin1(Buffer);
}

QString PointText(TGridPoint P) {
    // Each arg() fills the lowest-numbered placeholder left, so X must be passed before Y.
    return QStringLiteral("(%1, %2)").arg(P.X).arg(P.Y);
}

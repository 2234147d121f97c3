#include "MapView.h"

void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y) {
    const auto [L, T, R, B] = CellRect(X, Y);
    const TCell& C = Map[X][Y];
    // Codes beyond the tables cannot come in (the map reader refuses them);
    // should one ever appear, its part of the cell is left as it was.
    if (C.Terrain < TerrainColors.size()) {
        Canvas.BrushColor = TerrainColors[C.Terrain];
        Canvas.FillRect(L, T, R, B);
    }
    if (C.Mark == mkNone || C.Mark >= MarkColors.size())
        return;
    Canvas.PenWidth = 2;
    Canvas.PenColor = MarkColors[C.Mark];
    Canvas.BrushColor = MarkColors[C.Mark];
    Canvas.Ellipse(L + 2, T + 2, R - 2, B - 2);
}

void DrawWholeMap(TCanvas& Canvas, const TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            DrawMapCell(Canvas, Map, X, Y);
    Canvas.PenWidth = 1;
    Canvas.PenColor = clBlack;
    // The lines for i = 57 lie outside the picture and change nothing.
    for (int i = 0; i <= MapSize + 1; ++i) {
        Canvas.MoveTo(0, CellSize * i);
        Canvas.LineTo(CellSize * MapSize, CellSize * i);
        Canvas.MoveTo(CellSize * i, 0);
        Canvas.LineTo(CellSize * i, CellSize * MapSize);
    }
}

TPixelBuffer RenderMapPicture(const TMap& Map) {
    TPixelBuffer Picture(PictureSize, PictureSize, PixelOf(clWhite));
    TCanvas Canvas(Picture);
    DrawWholeMap(Canvas, Map);
    return Picture;
}

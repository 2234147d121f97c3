// SPDX-License-Identifier: MIT
#include "MapView.h"

#include <cstring>

namespace {

constexpr int TileCount = 7 * 7;

// A cell as a full redraw leaves it: the 10 x 10 pixels from its grid line
// corner (10X - 10, 10Y - 10), the grid lines above and left of it black.
struct TTile {
    TPixel Pixels[CellSize][CellSize];
};

bool HasTile(const TCell& C) {
    return C.Terrain < TerrainColors.size() && C.Mark < MarkColors.size();
}

int TileIndex(const TCell& C) {
    return C.Terrain * 7 + C.Mark;
}

// Each tile is drawn once, by the canvas operations themselves, so a tile can
// differ from the drawing it stands for only if the canvas itself changes.
struct TTiles {
    TTile Of[TileCount];
    // For each tile row, the first row that equals it in every tile: a grid
    // line, the fill, the dot's edge and the dot's middle make four kinds of
    // row among the ten.
    int SameAs[CellSize];
    // Which tile rows are the same in every tile (the grid line), and such a
    // row across the whole picture.
    bool Everywhere[CellSize];
    TPixel Across[CellSize][CellSize * MapSize];

    TTiles() {
        TPixelBuffer Scratch(CellSize + 1, CellSize + 1, PixelOf(clBlack));
        TCanvas Canvas(Scratch);
        for (int Terrain = 0; Terrain < 7; ++Terrain)
            for (int Mark = 0; Mark < 7; ++Mark) {
                Scratch.Fill(PixelOf(clBlack));
                DrawCellOnCanvas(Canvas, static_cast<std::uint8_t>(Terrain),
                                 static_cast<std::uint8_t>(Mark), 1, 1);
                TTile& T = Of[Terrain * 7 + Mark];
                for (int Y = 0; Y < CellSize; ++Y)
                    std::memcpy(T.Pixels[Y], Scratch.Row(Y), sizeof T.Pixels[Y]);
            }
        for (int R = 0; R < CellSize; ++R) {
            SameAs[R] = R;
            for (int Earlier = 0; Earlier < R && SameAs[R] == R; ++Earlier) {
                bool Same = true;
                for (const TTile& T : Of)
                    Same = Same &&
                           std::memcmp(T.Pixels[R], T.Pixels[Earlier], sizeof T.Pixels[R]) == 0;
                if (Same)
                    SameAs[R] = Earlier;
            }
            Everywhere[R] = true;
            for (const TTile& T : Of)
                Everywhere[R] = Everywhere[R] &&
                                std::memcmp(T.Pixels[R], Of[0].Pixels[R], sizeof T.Pixels[R]) == 0;
            for (int X = 0; X < MapSize; ++X)
                std::memcpy(&Across[R][CellSize * X], Of[0].Pixels[R], sizeof Of[0].Pixels[R]);
        }
    }
};

const TTiles& Tiles() {
    static const TTiles T;
    return T;
}

} // namespace

void DrawCellOnCanvas(TCanvas& Canvas, std::uint8_t Terrain, std::uint8_t Mark, int X, int Y) {
    const auto [L, T, R, B] = CellRect(X, Y);
    // Codes beyond the tables cannot come in (the map reader refuses them);
    // should one ever appear, its part of the cell is left as it was.
    if (Terrain < TerrainColors.size()) {
        Canvas.BrushColor = TerrainColors[Terrain];
        Canvas.FillRect(L, T, R, B);
    }
    if (Mark == mkNone || Mark >= MarkColors.size())
        return;
    Canvas.PenWidth = 2;
    Canvas.PenColor = MarkColors[Mark];
    Canvas.BrushColor = MarkColors[Mark];
    Canvas.Ellipse(L + 2, T + 2, R - 2, B - 2);
}

void DrawMapOnCanvas(TCanvas& Canvas, const TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            DrawCellOnCanvas(Canvas, Map[X][Y].Terrain, Map[X][Y].Mark, X, Y);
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

void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y) {
    const TCell& C = Map[X][Y];
    if (!HasTile(C)) {
        DrawCellOnCanvas(Canvas, C.Terrain, C.Mark, X, Y);
        return;
    }
    // The cell's own 9 x 9 pixels of its tile, clipped to the buffer: the
    // grid lines stay as they are, as the canvas's drawing leaves them.
    TPixelBuffer& Buffer = Canvas.Pixels();
    const TPixelRect Cell = CellRect(X, Y);
    const int Left = std::max(Cell.Left, 0);
    const int Top = std::max(Cell.Top, 0);
    const int Right = std::min(Cell.Right, Buffer.Width());
    const int Bottom = std::min(Cell.Bottom, Buffer.Height());
    if (Left >= Right || Top >= Bottom)
        return;
    const TTile& Tile = Tiles().Of[TileIndex(C)];
    // The tile starts one pixel up and left of the cell's fill.
    const int TX = Left - Cell.Left + 1;
    const int TY = Top - Cell.Top + 1;
    for (int Y0 = Top; Y0 < Bottom; ++Y0)
        std::memcpy(Buffer.Row(Y0) + Left, &Tile.Pixels[TY + Y0 - Top][TX],
                    static_cast<std::size_t>(Right - Left) * sizeof(TPixel));
    Canvas.Touched({Left, Top, Right, Bottom});
}

// Row after row of cells, and within it pixel row after pixel row, so the
// picture is written front to back. Of a cell row's ten pixel rows only the
// four kinds are put together from tiles, ten pixels at a time; the others are
// copies of the one they equal, a whole row at a time: on the benchmark maps
// that comes near the floor of writing every pixel once (bench/README.md).
static TPixelRect DrawTiles(TCanvas& Canvas, const TMap& Map, TDrawnCells* Drawn) {
    TPixelBuffer& Buffer = Canvas.Pixels();
    if (Buffer.Width() < CellSize * MapSize || Buffer.Height() < CellSize * MapSize) {
        DrawMapOnCanvas(Canvas, Map);
        if (Drawn != nullptr)
            *Drawn = TDrawnCells();
        return Canvas.ChangedRect();
    }
    const TTiles& All = Tiles();
    // The cells' tiles, read in the map's own order (a column is contiguous).
    std::uint8_t Tile[MapSize][MapSize]; // [Y - 1][X - 1]
    bool RowOdd[MapSize] = {};
    bool Odd = false; // a cell whose codes lie beyond the tables
    TPixelRect Changed;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const TCell& C = Map[X][Y];
            const std::uint8_t T =
                HasTile(C) ? static_cast<std::uint8_t>(TileIndex(C)) : TDrawnCells::Unknown;
            Tile[Y - 1][X - 1] = T;
            if (T == TDrawnCells::Unknown) {
                RowOdd[Y - 1] = true;
                Odd = true;
            }
            if (Drawn != nullptr) {
                std::uint8_t& Was = Drawn->At(X, Y);
                if (T == TDrawnCells::Unknown || T != Was)
                    Changed = Changed.United(CellRect(X, Y));
                Was = T;
            }
        }
    for (int Y = 1; Y <= MapSize; ++Y) {
        const bool WholeRows = !RowOdd[Y - 1]; // a cell without a tile keeps its own pixels
        for (int R = 0; R < CellSize; ++R) {
            TPixel* Out = Buffer.Row(CellSize * (Y - 1) + R);
            if (WholeRows && All.SameAs[R] != R) {
                std::memcpy(Out, Buffer.Row(CellSize * (Y - 1) + All.SameAs[R]),
                            sizeof(TPixel) * CellSize * MapSize);
                continue;
            }
            if (WholeRows && All.Everywhere[R]) {
                std::memcpy(Out, All.Across[R], sizeof All.Across[R]);
                continue;
            }
            for (int X = 0; X < MapSize; ++X, Out += CellSize)
                if (Tile[Y - 1][X] != TDrawnCells::Unknown)
                    std::memcpy(Out, All.Of[Tile[Y - 1][X]].Pixels[R], sizeof(TTile::Pixels[R]));
        }
    }
    Canvas.Touched({0, 0, CellSize * MapSize, CellSize * MapSize});
    Canvas.PenWidth = 1;
    Canvas.PenColor = clBlack;
    if (Odd)
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = Map[X][Y];
                if (HasTile(C))
                    continue;
                // Its grid lines above and left of it, as the tiles have them.
                DrawCellOnCanvas(Canvas, C.Terrain, C.Mark, X, Y);
                Canvas.PenWidth = 1;
                Canvas.PenColor = clBlack;
                const TPixelRect Cell = CellRect(X, Y);
                Canvas.MoveTo(Cell.Left - 1, Cell.Top - 1);
                Canvas.LineTo(Cell.Right, Cell.Top - 1);
                Canvas.MoveTo(Cell.Left - 1, Cell.Top - 1);
                Canvas.LineTo(Cell.Left - 1, Cell.Bottom);
            }
    // The last grid row and column, and the lines beyond the picture, as the
    // canvas draws them, leaving the pen where the full drawing leaves it.
    for (int i = MapSize; i <= MapSize + 1; ++i) {
        Canvas.MoveTo(0, CellSize * i);
        Canvas.LineTo(CellSize * MapSize, CellSize * i);
        Canvas.MoveTo(CellSize * i, 0);
        Canvas.LineTo(CellSize * i, CellSize * MapSize);
    }
    if (Drawn == nullptr)
        return Canvas.ChangedRect();
    // The first drawing also puts the grid lines in place.
    if (!Drawn->Lines) {
        Drawn->Lines = true;
        return Canvas.ChangedRect();
    }
    return Changed;
}

void DrawWholeMap(TCanvas& Canvas, const TMap& Map) {
    DrawTiles(Canvas, Map, nullptr);
}

TPixelRect DrawWholeMap(TCanvas& Canvas, const TMap& Map, TDrawnCells& Drawn) {
    return DrawTiles(Canvas, Map, &Drawn);
}

void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y, TDrawnCells& Drawn) {
    DrawMapCell(Canvas, Map, X, Y);
    if (X >= 1 && X <= MapSize && Y >= 1 && Y <= MapSize)
        Drawn.At(X, Y) = HasTile(Map[X][Y]) ? static_cast<std::uint8_t>(TileIndex(Map[X][Y]))
                                            : TDrawnCells::Unknown;
}

TPixelBuffer RenderMapPicture(const TMap& Map) {
    TPixelBuffer Picture(PictureSize, PictureSize, PixelOf(clWhite));
    TCanvas Canvas(Picture);
    DrawWholeMap(Canvas, Map);
    return Picture;
}

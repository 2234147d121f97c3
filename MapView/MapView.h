// SPDX-License-Identifier: MIT
// The map picture: how a grid is drawn, cell by cell, on a canvas. The window's
// DrawCell and DrawMap and the command-line renderer all draw through these, so
// they show the same pixels.
#pragma once

#include "Canvas.h"
#include "PathFinder.h"
#include "PixelBuffer.h"

#include <array>

// A cell is CellSize pixels wide and high, its grid line included: the picture
// is 56 cells and the last grid line.
constexpr int CellSize = 10;
constexpr int PictureSize = CellSize * MapSize + 1;

// Cell (X, Y)'s rectangle: its 9 x 9 fill, the grid lines on pixel rows and
// columns 10k around it. Cell (0, 0), NoPoint's, lies wholly outside the picture.
constexpr TPixelRect CellRect(int X, int Y) {
    return {CellSize * X - (CellSize - 1), CellSize * Y - (CellSize - 1), CellSize * X,
            CellSize * Y};
}

// The pixels CellAtPixel gives to cell (X, Y): its fill and the grid lines
// left of and above it.
constexpr TPixelRect CellArea(int X, int Y) {
    return {CellSize * X - CellSize, CellSize * Y - CellSize, CellSize * X, CellSize * Y};
}

// The middle pixel of cell (X, Y)'s fill.
constexpr TGridPoint CellCentre(int X, int Y) {
    return {CellSize * X - CellSize / 2, CellSize * Y - CellSize / 2};
}

// The field cell under picture pixel (X, Y), or NoPoint. A pixel on a grid line
// belongs to the cell right of or below it. The division truncates toward zero,
// so the 9 pixels left of and above the picture, which the mouse reaches while
// a button pressed on it is held, still map to column and row 1.
constexpr TGridPoint CellAtPixel(int X, int Y) {
    const int Column = X / CellSize + 1;
    const int Row = Y / CellSize + 1;
    if (Column < 1 || Row < 1 || Column > MapSize || Row > MapSize)
        return NoPoint;
    return {Column, Row};
}

// Fill colour by Terrain code.
constexpr std::array<TColor, 7> TerrainColors{0x00555555, 0x00999999, 0x00AAAAAA, 0x00BBBBBB,
                                              0x00CCCCCC, 0x00DDDDDD, 0x00FFFFFF};
// Dot colour by Mark code; mkNone's entry is never drawn.
constexpr std::array<TColor, 7> MarkColors{0x00FFFFFF, 0x00FF0000, 0x00FFFFFF, 0x0000DDDD,
                                           0x0000BB00, 0x00008000, 0x000000FF};

// Cell (X, Y): its 9 x 9 fill and, unless its mark is mkNone, its dot. The map's
// codes are those the grid operations and the map reader let in (0..6); a code
// beyond the tables leaves its part of the cell as it was.
void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y);

// Every field cell, then the grid lines on every tenth pixel row and column.
void DrawWholeMap(TCanvas& Canvas, const TMap& Map);

// What each field cell of one picture shows, by the number of its tile, noted
// by the drawing so that a redraw can tell which cells it changed on screen.
struct TDrawnCells {
    static constexpr std::uint8_t Unknown = 0xFF;
    std::array<std::uint8_t, IndexedCells> Tile; // by CellIndex; the frame stays Unknown
    bool Lines = false;                          // the grid lines are drawn
    TDrawnCells() { Tile.fill(Unknown); }
    std::uint8_t& At(int X, int Y) { return Tile[static_cast<std::size_t>(CellIndex({X, Y}))]; }
};

// The same drawings, noting what they drew in Drawn. DrawWholeMap still writes
// every pixel, and returns the part of the picture that can differ from
// before: the cells whose tile changed and every cell without one, or the
// whole picture the first time.
TPixelRect DrawWholeMap(TCanvas& Canvas, const TMap& Map, TDrawnCells& Drawn);
void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y, TDrawnCells& Drawn);

// The same two drawings made operation by operation on the canvas: fill, pen,
// ellipse, lines. DrawMapCell and DrawWholeMap copy tiles made this way for
// every pair of codes in the tables and come back here for any other.
void DrawCellOnCanvas(TCanvas& Canvas, std::uint8_t Terrain, std::uint8_t Mark, int X, int Y);
void DrawMapOnCanvas(TCanvas& Canvas, const TMap& Map);

// The 561 x 561 picture a full redraw of Map makes.
TPixelBuffer RenderMapPicture(const TMap& Map);

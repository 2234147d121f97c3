// The map picture: how a grid is drawn, cell by cell, on a canvas. The window's
// DrawCell and DrawMap and the command-line renderer all draw through these, so
// they show the same pixels.
#pragma once

#include "PathFinder.h"

#include <QImage>

#include <array>
#include <cstdint>

class TCanvas;
using TColor = std::uint32_t; // $00BBGGRR

// The picture: 56 cells of 10 pixels and the last grid line.
constexpr int PictureSize = 10 * MapSize + 1;

// Fill colour by Terrain code.
constexpr std::array<TColor, 7> TerrainColors{0x00555555, 0x00999999, 0x00AAAAAA, 0x00BBBBBB,
                                              0x00CCCCCC, 0x00DDDDDD, 0x00FFFFFF};
// Dot colour by Mark code; mkNone's entry is never drawn.
constexpr std::array<TColor, 7> MarkColors{0x00FFFFFF, 0x00FF0000, 0x00FFFFFF, 0x0000DDDD,
                                           0x0000BB00, 0x00008000, 0x000000FF};

// Cell (X, Y): its 9 x 9 fill and, unless its mark is mkNone, its dot. The map's
// codes are those the grid operations and the map reader let in (0..6).
void DrawMapCell(TCanvas& Canvas, const TMap& Map, int X, int Y);

// Every field cell, then the grid lines on every tenth pixel row and column.
void DrawWholeMap(TCanvas& Canvas, const TMap& Map);

// The 561 x 561 picture (Format_RGB32) a full redraw of Map makes.
QImage RenderMapPicture(const TMap& Map);

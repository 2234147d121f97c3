// SPDX-License-Identifier: MIT
// A drawing surface over a pixel buffer with the few operations the map view
// needs, keeping the Windows GDI conventions the map's geometry was designed
// with: a filled rectangle covers Left..Right-1 and Top..Bottom-1, and a line
// stops one pixel short of its end point. Pixels are written straight into the
// buffer's rows, so redrawing the whole map stays cheap.
#pragma once

#include "PixelBuffer.h"

#include <vector>

class TCanvas {
public:
    // Buffer must outlive the canvas.
    explicit TCanvas(TPixelBuffer& Buffer) : Buffer(&Buffer) {}

    // The brush is always solid.
    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;
    int PenWidth = 1;

    void FillRect(int Left, int Top, int Right, int Bottom);
    void Ellipse(int Left, int Top, int Right, int Bottom);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    TPixelPoint PenPos() const { return Pen; }

    TPixelBuffer& Pixels() { return *Buffer; }
    // Tells the canvas that R was drawn by writing to Pixels() directly.
    void Touched(const TPixelRect& R) { Changed = Changed.United(R); }

    // The pixels changed since the last TakeChangedRect, clipped to the buffer.
    TPixelRect ChangedRect() const { return Changed; }
    TPixelRect TakeChangedRect();

private:
    void FillClipped(int Left, int Top, int Right, int Bottom, TPixel Pixel);
    void PenDot(int X, int Y, TPixel Pixel);

    // The pixels of an ellipse of one box size and pen width, row by row:
    // [OuterFrom, OuterTo) is the ellipse, [InnerFrom, InnerTo) its fill, both
    // relative to the box. The map draws thousands of dots of one size, so the
    // shape is worked out once.
    struct TEllipseRow {
        int OuterFrom, OuterTo, InnerFrom, InnerTo;
    };
    struct TEllipseShape {
        int Width = -1, Height = -1, Pen = -1;
        std::vector<TEllipseRow> Rows;
    };
    const TEllipseShape& EllipseShape(int Width, int Height, int Pen);

    TPixelBuffer* Buffer;
    TPixelPoint Pen;
    TPixelRect Changed;
    TEllipseShape Shape;
};

// SPDX-License-Identifier: MIT
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Whether the centre of pixel (X, Y) lies inside the ellipse inscribed in the box
// [Left, Right) x [Top, Bottom). Doubling every coordinate keeps the test exact
// in integers, so the same box always gives the same pixels.
bool InsideEllipse(int X, int Y, int Left, int Top, int Right, int Bottom) {
    const long long RX = Right - Left;
    const long long RY = Bottom - Top;
    if (RX <= 0 || RY <= 0)
        return false;
    const long long DX = 2LL * X + 1 - (Left + Right);
    const long long DY = 2LL * Y + 1 - (Top + Bottom);
    return DX * DX * RY * RY + DY * DY * RX * RX <= RX * RX * RY * RY;
}

} // namespace

void TCanvas::FillClipped(int Left, int Top, int Right, int Bottom, TPixel Pixel) {
    Left = std::max(Left, 0);
    Top = std::max(Top, 0);
    Right = std::min(Right, Buffer->Width());
    Bottom = std::min(Bottom, Buffer->Height());
    if (Left >= Right || Top >= Bottom)
        return;
    for (int Y = Top; Y < Bottom; ++Y) {
        TPixel* Row = Buffer->Row(Y);
        std::fill(Row + Left, Row + Right, Pixel);
    }
    Touched({Left, Top, Right, Bottom});
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
    FillClipped(Left, Top, Right, Bottom, PixelOf(BrushColor));
}

const TCanvas::TEllipseShape& TCanvas::EllipseShape(int Width, int Height, int PenW) {
    if (Shape.Width == Width && Shape.Height == Height && Shape.Pen == PenW)
        return Shape;
    Shape.Width = Width;
    Shape.Height = Height;
    Shape.Pen = PenW;
    Shape.Rows.assign(static_cast<std::size_t>(std::max(Height, 0)), TEllipseRow{0, 0, 0, 0});
    for (int Y = 0; Y < Height; ++Y) {
        TEllipseRow& Row = Shape.Rows[static_cast<std::size_t>(Y)];
        // An ellipse is convex: the pixels inside it on a row are one run.
        for (int X = 0; X < Width; ++X) {
            if (InsideEllipse(X, Y, 0, 0, Width, Height)) {
                if (Row.OuterFrom == Row.OuterTo)
                    Row.OuterFrom = X;
                Row.OuterTo = X + 1;
            }
            if (InsideEllipse(X, Y, PenW, PenW, Width - PenW, Height - PenW)) {
                if (Row.InnerFrom == Row.InnerTo)
                    Row.InnerFrom = X;
                Row.InnerTo = X + 1;
            }
        }
    }
    return Shape;
}

// The outline and the fill both stay inside the bounding box [Left, Right) x
// [Top, Bottom): a pixel belongs to the ellipse when its centre lies inside the
// ellipse inscribed in the box, and to the fill when its centre also lies inside
// the ellipse of the box shrunk by the pen width on every side; the rest of the
// ellipse is the outline. For the 5 x 5 box of a cell's dot this gives a round
// disc of 21 pixels, the square without its four corners.
void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
    if (Right <= Left || Bottom <= Top)
        return;
    const TEllipseShape& E = EllipseShape(Right - Left, Bottom - Top, std::max(PenWidth, 1));
    const TPixel PenPixel = PixelOf(PenColor);
    const TPixel BrushPixel = PixelOf(BrushColor);
    const int Width = Buffer->Width();
    const int Height = Buffer->Height();
    int X0 = Width, X1 = 0, Y0 = Height, Y1 = 0;
    for (int R = 0; R < E.Height; ++R) {
        const int Y = Top + R;
        if (Y < 0 || Y >= Height)
            continue;
        const TEllipseRow& Row = E.Rows[static_cast<std::size_t>(R)];
        const int From = std::max(Left + Row.OuterFrom, 0);
        const int To = std::min(Left + Row.OuterTo, Width);
        if (From >= To)
            continue;
        TPixel* Line = Buffer->Row(Y);
        std::fill(Line + From, Line + To, PenPixel);
        const int InFrom = std::max(Left + Row.InnerFrom, 0);
        const int InTo = std::min(Left + Row.InnerTo, Width);
        if (InFrom < InTo)
            std::fill(Line + InFrom, Line + InTo, BrushPixel);
        X0 = std::min(X0, From);
        X1 = std::max(X1, To);
        Y0 = std::min(Y0, Y);
        Y1 = Y + 1;
    }
    if (X0 < X1)
        Touched({X0, Y0, X1, Y1});
}

void TCanvas::MoveTo(int X, int Y) {
    Pen = {X, Y};
}

// The pen paints a square of PenWidth pixels at each point of the line, its
// top-left corner (PenWidth - 1) / 2 pixels up and left of the point.
void TCanvas::PenDot(int X, int Y, TPixel Pixel) {
    const int W = std::max(PenWidth, 1);
    const int Off = (W - 1) / 2;
    FillClipped(X - Off, Y - Off, X - Off + W, Y - Off + W, Pixel);
}

void TCanvas::LineTo(int X, int Y) {
    const TPixel Pixel = PixelOf(PenColor);
    const int W = std::max(PenWidth, 1);
    const int Off = (W - 1) / 2;
    const int X0 = Pen.X;
    const int Y0 = Pen.Y;
    Pen = {X, Y};
    if (X0 == X && Y0 == Y)
        return;
    // Straight lines, the grid's, in one fill each.
    if (Y0 == Y) {
        const int From = X > X0 ? X0 : X + 1;
        const int To = X > X0 ? X : X0 + 1;
        FillClipped(From - Off, Y - Off, To - Off + W - 1, Y - Off + W, Pixel);
        return;
    }
    if (X0 == X) {
        const int From = Y > Y0 ? Y0 : Y + 1;
        const int To = Y > Y0 ? Y : Y0 + 1;
        FillClipped(X - Off, From - Off, X - Off + W, To - Off + W - 1, Pixel);
        return;
    }
    // Bresenham's walk from the start point, stopping before the end point.
    const int DX = std::abs(X - X0);
    const int DY = -std::abs(Y - Y0);
    const int SX = X0 < X ? 1 : -1;
    const int SY = Y0 < Y ? 1 : -1;
    int Err = DX + DY;
    int CX = X0;
    int CY = Y0;
    while (CX != X || CY != Y) {
        PenDot(CX, CY, Pixel);
        const int E2 = 2 * Err;
        if (E2 >= DY) {
            Err += DY;
            CX += SX;
        }
        if (E2 <= DX) {
            Err += DX;
            CY += SY;
        }
    }
}

TPixelRect TCanvas::TakeChangedRect() {
    const TPixelRect R = Changed;
    Changed = TPixelRect();
    return R;
}

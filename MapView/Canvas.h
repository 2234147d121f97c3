// A drawing surface over a QImage with the few operations the map view needs,
// keeping the Windows GDI conventions the map's geometry was designed with: a
// filled rectangle covers Left..Right-1 and Top..Bottom-1, and a line stops one
// pixel short of its end point. Pixels are written straight into the image's
// scanlines, so redrawing the whole map stays cheap.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

// A colour word laid out $00BBGGRR: red in bits 0-7, green 8-15, blue 16-23.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

// The image's pixel for a colour word (QImage::Format_RGB32 is 0xFFRRGGBB).
constexpr QRgb PixelOf(TColor C) {
    return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

class TCanvas {
public:
    // Image must be Format_RGB32 and outlive the canvas.
    explicit TCanvas(QImage& Image) : Image(&Image) {}

    // The brush is always solid.
    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;
    int PenWidth = 1;

    void FillRect(int Left, int Top, int Right, int Bottom);
    void Ellipse(int Left, int Top, int Right, int Bottom);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    QPoint PenPos() const { return Pen; }

    // The pixels changed since the last TakeChangedRect, clipped to the image.
    QRect ChangedRect() const { return Changed; }
    QRect TakeChangedRect();

private:
    void FillClipped(int Left, int Top, int Right, int Bottom, QRgb Pixel);
    void PenDot(int X, int Y, QRgb Pixel);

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

    QImage* Image;
    QPoint Pen{0, 0};
    QRect Changed;
    TEllipseShape Shape;
};

// SPDX-License-Identifier: MIT
// The map picture's pixels: a block of 32-bit words, row after row, with no gap
// between rows. Each word is 0xFFRRGGBB, the layout of QImage::Format_RGB32, so
// the window shows the buffer through a QImage over the same memory and the
// runner encodes it without a GUI library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A colour word laid out $00BBGGRR: red in bits 0-7, green 8-15, blue 16-23.
using TColor = std::uint32_t;
// A pixel of the buffer: 0xFFRRGGBB.
using TPixel = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

constexpr TPixel PixelOf(TColor C) {
    return 0xFF000000u | ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu);
}

// The red, green and blue bytes of a pixel.
constexpr std::uint8_t RedOf(TPixel P) {
    return static_cast<std::uint8_t>(P >> 16);
}
constexpr std::uint8_t GreenOf(TPixel P) {
    return static_cast<std::uint8_t>(P >> 8);
}
constexpr std::uint8_t BlueOf(TPixel P) {
    return static_cast<std::uint8_t>(P);
}

struct TPixelPoint {
    int X = 0, Y = 0;
};

// A rectangle of pixels as the canvas takes it: Right and Bottom are the first
// column and row outside. Empty when it covers no pixel.
struct TPixelRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr TPixelRect United(const TPixelRect& O) const {
        if (O.Empty())
            return *this;
        if (Empty())
            return O;
        return {std::min(Left, O.Left), std::min(Top, O.Top), std::max(Right, O.Right),
                std::max(Bottom, O.Bottom)};
    }
    friend constexpr bool operator==(const TPixelRect& A, const TPixelRect& B) {
        return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
    }
};

class TPixelBuffer {
public:
    TPixelBuffer(int Width, int Height, TPixel Background = PixelOf(clWhite))
        : W(std::max(Width, 0)), H(std::max(Height, 0)),
          Pixels(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), Background) {}

    int Width() const { return W; }
    int Height() const { return H; }
    // Bytes from one row to the next.
    std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(W) * sizeof(TPixel); }

    TPixel* Data() { return Pixels.data(); }
    const TPixel* Data() const { return Pixels.data(); }
    TPixel* Row(int Y) { return Pixels.data() + static_cast<std::ptrdiff_t>(Y) * W; }
    const TPixel* Row(int Y) const { return Pixels.data() + static_cast<std::ptrdiff_t>(Y) * W; }
    TPixel At(int X, int Y) const { return Row(Y)[X]; }

    void Fill(TPixel P) { std::fill(Pixels.begin(), Pixels.end(), P); }

    friend bool operator==(const TPixelBuffer& A, const TPixelBuffer& B) {
        return A.W == B.W && A.H == B.H && A.Pixels == B.Pixels;
    }
    friend bool operator!=(const TPixelBuffer& A, const TPixelBuffer& B) { return !(A == B); }

private:
    int W;
    int H;
    std::vector<TPixel> Pixels;
};

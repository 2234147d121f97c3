// SPDX-License-Identifier: MIT
// Animated GIF pictures, encoded by giflib into memory so that the file is
// written whole by the program's one safe writer.
#pragma once

#include "PixelBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

// Frames come as rows of 32-bit pixels 0x00RRGGBB (the top byte is ignored):
// the layout of the map picture's pixels.
using TGifPixel = std::uint32_t;

class TGifAnimation {
public:
    // Palette: every colour the frames use, at most 256. The animation loops.
    // Throws std::invalid_argument for a bad size or palette.
    TGifAnimation(int Width, int Height, const std::vector<TGifPixel>& Palette);
    ~TGifAnimation();
    TGifAnimation(const TGifAnimation&) = delete;
    TGifAnimation& operator=(const TGifAnimation&) = delete;

    // Adds a frame of Width x Height pixels, Stride pixels from one row to the
    // next, shown for DelayMs (a GIF counts hundredths of a second: rounded to
    // the nearest, 0 .. 655350). Only the rectangle that differs from the
    // previous frame is stored. Throws std::invalid_argument for a colour not in
    // the palette, std::runtime_error when giflib fails.
    void AddFrame(const TGifPixel* Pixels, int Stride, int DelayMs);
    // The same for a picture of the animation's size.
    void AddFrame(const TPixelBuffer& Picture, int DelayMs);
    int Frames() const { return FrameCount; }

    // Ends the file and returns its bytes. No frame can be added afterwards.
    std::string Finish();

private:
    struct TEncoder;
    int Width, Height;
    std::vector<TGifPixel> Colours;
    std::vector<TGifPixel> Previous; // the picture as the frames so far leave it
    std::string Bytes;
    TEncoder* Encoder = nullptr;
    int FrameCount = 0;
    int Transparency = -1; // the index of "unchanged", -1 with a full palette
};

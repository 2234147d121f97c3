// SPDX-License-Identifier: MIT
// Reads an animated GIF back with giflib, as a viewer shows it frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame as a GIF decoder shows it, after every frame before it.
struct TGifFrame {
    std::vector<std::uint32_t> Pixels; // 0x00RRGGBB, row by row
    int DelayMs = 0;
};

struct TGifPicture {
    int Width = 0, Height = 0;
    std::vector<TGifFrame> Frames;
};

// Decodes a whole GIF with giflib, each frame drawn over the ones before it
// (frames that leave their pixels in place, as the program writes them). Throws std::runtime_error
// for a file giflib refuses.
TGifPicture ReadGif(const std::string& Bytes);

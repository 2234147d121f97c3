// SPDX-License-Identifier: MIT
// The animated GIF encoder, read back through giflib's decoder: frames as a
// viewer composes them, delays, and refused input that leaves the file sound.
#include "GifFile.h"
#include "ReadGif.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr int W = 7, H = 5;
constexpr std::uint32_t Red = 0xFF0000, Green = 0x00BB00, White = 0xFFFFFF, Grey = 0x555555;
const std::vector<std::uint32_t> Palette{White, Red, Green, Grey};

using TPixels = std::vector<std::uint32_t>;

TPixels Filled(std::uint32_t C) {
    return TPixels(W * H, C);
}

struct TStep {
    const char* Name;
    std::vector<std::pair<int, int>> Changed; // pixels set to the step's colour
    std::uint32_t Colour;
    int DelayMs, ShownMs;
};

TEST(GifAnimation, ViewerShowsEveryFrameAsGiven) {
    // Changes in corners, a single pixel, nothing at all: each frame stores only
    // what changed, and the composed picture must still be the whole frame.
    const TStep Steps[] = {{"first", {}, White, 100, 100},
                           {"corners", {{0, 0}, {6, 4}}, Red, 40, 40},
                           {"one pixel", {{3, 2}}, Green, 44, 40},
                           {"nothing", {}, Green, 45, 50},
                           {"edge", {{6, 0}, {6, 1}}, Grey, 2000, 2000}};
    TGifAnimation Gif(W, H, Palette);
    std::vector<TPixels> Given;
    TPixels P = Filled(White);
    for (const TStep& S : Steps) {
        for (auto [X, Y] : S.Changed)
            P[Y * W + X] = S.Colour | 0xFF000000; // the top byte is not part of the colour
        Gif.AddFrame(P.data(), W, S.DelayMs);
        for (auto& Pixel : P)
            Pixel &= 0xFFFFFF;
        Given.push_back(P);
    }
    EXPECT_EQ(Gif.Frames(), 5);
    const std::string Bytes = Gif.Finish();
    EXPECT_NE(Bytes.find("NETSCAPE2.0"), std::string::npos); // it loops

    const TGifPicture Read = ReadGif(Bytes);
    EXPECT_EQ(Read.Width, W);
    EXPECT_EQ(Read.Height, H);
    ASSERT_EQ(Read.Frames.size(), std::size(Steps));
    for (std::size_t i = 0; i < Read.Frames.size(); ++i) {
        SCOPED_TRACE(Steps[i].Name);
        EXPECT_EQ(Read.Frames[i].Pixels, Given[i]);
        EXPECT_EQ(Read.Frames[i].DelayMs, Steps[i].ShownMs);
    }
}

TEST(GifAnimation, RowsAreReadWithTheirStride) {
    // A frame inside a wider buffer: only the first W pixels of each row count.
    constexpr int Stride = W + 3;
    std::vector<std::uint32_t> Wide(Stride * H, Grey);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Wide[Y * Stride + X] = (X + Y) % 2 ? Red : White;
    TGifAnimation Gif(W, H, Palette);
    Gif.AddFrame(Wide.data(), Stride, 10);
    const TGifPicture Read = ReadGif(Gif.Finish());
    ASSERT_EQ(Read.Frames.size(), 1u);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            EXPECT_EQ(Read.Frames[0].Pixels[Y * W + X], Wide[Y * Stride + X]) << X << "," << Y;
}

// With all 256 entries in use no index is left for "unchanged": every frame is
// written with its own colours.
TEST(GifAnimation, FullPaletteStillComposes) {
    std::vector<std::uint32_t> Colours;
    for (std::uint32_t C = 0; C < 256; ++C)
        Colours.push_back(C * 0x010101);
    TGifAnimation Gif(16, 16, Colours);
    TPixels A(16 * 16), B;
    for (std::size_t i = 0; i < A.size(); ++i)
        A[i] = Colours[i];
    B = A;
    B[17] = Colours[0];
    B[200] = Colours[255];
    Gif.AddFrame(A.data(), 16, 10);
    Gif.AddFrame(B.data(), 16, 10);
    const TGifPicture Read = ReadGif(Gif.Finish());
    ASSERT_EQ(Read.Frames.size(), 2u);
    EXPECT_EQ(Read.Frames[0].Pixels, A);
    EXPECT_EQ(Read.Frames[1].Pixels, B);
}

TEST(GifAnimation, RefusedFrameLeavesTheFileAsItWas) {
    TGifAnimation Gif(W, H, Palette);
    const TPixels First = Filled(Red);
    Gif.AddFrame(First.data(), W, 100);
    TPixels Stray = First;
    Stray[12] = 0x123456;
    EXPECT_THROW(Gif.AddFrame(Stray.data(), W, 100), std::invalid_argument);
    EXPECT_THROW(Gif.AddFrame(First.data(), W, -1), std::invalid_argument);
    EXPECT_THROW(Gif.AddFrame(First.data(), W, 655351), std::invalid_argument);
    EXPECT_EQ(Gif.Frames(), 1);
    const TGifPicture Read = ReadGif(Gif.Finish());
    ASSERT_EQ(Read.Frames.size(), 1u);
    EXPECT_EQ(Read.Frames[0].Pixels, First);
    EXPECT_THROW(Gif.AddFrame(First.data(), W, 100), std::logic_error);
}

TEST(GifAnimation, RefusesSizesAndPalettesGifCannotHold) {
    std::vector<std::uint32_t> Big;
    for (std::uint32_t C = 0; C < 257; ++C)
        Big.push_back(C);
    EXPECT_THROW(TGifAnimation(W, H, Big), std::invalid_argument);
    EXPECT_THROW(TGifAnimation(W, H, {}), std::invalid_argument);
    EXPECT_THROW(TGifAnimation(0, H, Palette), std::invalid_argument);
    EXPECT_THROW(TGifAnimation(W, 65536, Palette), std::invalid_argument);
    // 256 colours fit, the same colour twice counts once.
    Big.pop_back();
    Big.push_back(0);
    EXPECT_NO_THROW(TGifAnimation(W, H, Big));
}

TEST(GifAnimation, BrokenFilesAreRefusedByTheReader) {
    TGifAnimation Gif(W, H, Palette);
    const TPixels P = Filled(Green);
    Gif.AddFrame(P.data(), W, 100);
    const std::string Bytes = Gif.Finish();
    for (std::size_t Cut : {std::size_t(0), std::size_t(5), Bytes.size() / 2})
        EXPECT_THROW(ReadGif(Bytes.substr(0, Cut)), std::runtime_error) << Cut;
}

} // namespace

// SPDX-License-Identifier: MIT
// The thumbnail's shrinking against a brute-force mean: each source pixel
// blown up into a block of fine pixels, so that every result pixel covers a
// whole number of them and is their plain average.

#include "Shrink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

TPixelBuffer Noise(int W, int H, unsigned Seed) {
    std::mt19937 Random(Seed);
    TPixelBuffer Out(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Out.Row(Y)[X] = 0xFF000000u | (Random() & 0xFFFFFFu);
    return Out;
}

// The source scaled up by NewW across and NewH down, then averaged in blocks
// of W x H fine pixels, rounding halves up.
TPixelBuffer BruteForceMean(const TPixelBuffer& Source, int NewW, int NewH) {
    const int W = Source.Width(), H = Source.Height();
    TPixelBuffer Out(NewW, NewH);
    for (int Y = 0; Y < NewH; ++Y)
        for (int X = 0; X < NewW; ++X) {
            std::int64_t Sum[3] = {0, 0, 0};
            for (int FineY = Y * H; FineY < (Y + 1) * H; ++FineY)
                for (int FineX = X * W; FineX < (X + 1) * W; ++FineX) {
                    const TPixel P = Source.At(FineX / NewW, FineY / NewH);
                    Sum[0] += RedOf(P);
                    Sum[1] += GreenOf(P);
                    Sum[2] += BlueOf(P);
                }
            const std::int64_t N = std::int64_t{W} * H;
            TPixel P = 0xFF000000u;
            for (int C = 0; C < 3; ++C)
                P |= static_cast<TPixel>((2 * Sum[C] + N) / (2 * N)) << (16 - 8 * C);
            Out.Row(Y)[X] = P;
        }
    return Out;
}

struct TShrinkCase {
    const char* Name;
    int W, H, Size, NewW, NewH;
};

class ShrinkToFitTest : public ::testing::TestWithParam<TShrinkCase> {};

TEST_P(ShrinkToFitTest, EqualsTheMeanOfTheAreaEachPixelCovers) {
    const TShrinkCase& C = GetParam();
    const TPixelBuffer Source = Noise(C.W, C.H, static_cast<unsigned>(C.W * 131 + C.H));
    const TPixelBuffer Small = ShrinkToFit(Source, C.Size);
    ASSERT_EQ(Small.Width(), C.NewW);
    ASSERT_EQ(Small.Height(), C.NewH);
    if (C.NewW == C.W && C.NewH == C.H)
        EXPECT_TRUE(Small == Source);
    else
        EXPECT_TRUE(Small == BruteForceMean(Source, C.NewW, C.NewH));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShrinkToFitTest,
                         ::testing::Values(TShrinkCase{"ThirdsOfPixels", 3, 3, 2, 2, 2},
                                           TShrinkCase{"Halves", 8, 8, 4, 4, 4},
                                           TShrinkCase{"OnePixel", 10, 10, 1, 1, 1},
                                           TShrinkCase{"WideKeepsProportions", 9, 4, 6, 6, 3},
                                           TShrinkCase{"TallKeepsProportions", 5, 11, 7, 3, 7},
                                           TShrinkCase{"NarrowSideAtLeastOne", 40, 1, 8, 8, 1},
                                           TShrinkCase{"OddToEven", 57, 57, 16, 16, 16},
                                           TShrinkCase{"FitsAlready", 6, 4, 6, 6, 4},
                                           TShrinkCase{"NeverEnlarged", 6, 4, 256, 6, 4}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Shrinking moves no colour: a flat picture stays exactly its colour.
TEST(ShrinkToFit, FlatColourStaysExact) {
    const TPixel Colour = 0xFF123456u;
    const TPixelBuffer Small = ShrinkToFit(TPixelBuffer(561, 561, Colour), 100);
    EXPECT_TRUE(Small == TPixelBuffer(100, 100, Colour));
}

} // namespace

// SPDX-License-Identifier: MIT
#include "Shrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The source pixels one pixel of the result covers along an axis, and how much
// of each. Lengths are in units where a source pixel is To long and a result
// pixel From long, so every overlap is a whole number and a result pixel's
// overlaps add up to From.
struct TSpan {
    int First = 0;
    std::vector<std::int64_t> Weights;
};

std::vector<TSpan> Spans(int From, int To) {
    std::vector<TSpan> Out(static_cast<std::size_t>(To));
    for (int D = 0; D < To; ++D) {
        const std::int64_t Begin = std::int64_t{D} * From;
        const std::int64_t End = Begin + From;
        TSpan& Span = Out[static_cast<std::size_t>(D)];
        Span.First = static_cast<int>(Begin / To);
        for (std::int64_t S = Span.First; S * To < End; ++S)
            Span.Weights.push_back(std::min(End, (S + 1) * To) - std::max(Begin, S * To));
    }
    return Out;
}

int Scaled(int Length, int Size, int Longest) {
    const std::int64_t L = (std::int64_t{Length} * Size + Longest / 2) / Longest;
    return static_cast<int>(std::max<std::int64_t>(L, 1));
}

} // namespace

TPixelBuffer ShrinkToFit(const TPixelBuffer& Picture, int Size) {
    const int W = Picture.Width();
    const int H = Picture.Height();
    const int Longest = std::max(W, H);
    if (Size < 1 || Longest <= Size)
        return Picture;
    const int NewW = Scaled(W, Size, Longest);
    const int NewH = Scaled(H, Size, Longest);
    const std::vector<TSpan> Xs = Spans(W, NewW);
    const std::vector<TSpan> Ys = Spans(H, NewH);
    const std::int64_t Area = std::int64_t{W} * H; // the weights of one result pixel
    const auto Mean = [Area](std::int64_t Sum) {
        return static_cast<TPixel>((Sum + Area / 2) / Area);
    };

    TPixelBuffer Out(NewW, NewH);
    for (int Y = 0; Y < NewH; ++Y) {
        const TSpan& Rows = Ys[static_cast<std::size_t>(Y)];
        TPixel* Target = Out.Row(Y);
        for (int X = 0; X < NewW; ++X) {
            const TSpan& Columns = Xs[static_cast<std::size_t>(X)];
            std::int64_t R = 0, G = 0, B = 0;
            for (std::size_t J = 0; J < Rows.Weights.size(); ++J) {
                const TPixel* Source =
                    Picture.Row(Rows.First + static_cast<int>(J)) + Columns.First;
                for (std::size_t I = 0; I < Columns.Weights.size(); ++I) {
                    const std::int64_t Weight = Rows.Weights[J] * Columns.Weights[I];
                    R += Weight * RedOf(Source[I]);
                    G += Weight * GreenOf(Source[I]);
                    B += Weight * BlueOf(Source[I]);
                }
            }
            Target[X] = 0xFF000000u | (Mean(R) << 16) | (Mean(G) << 8) | Mean(B);
        }
    }
    return Out;
}

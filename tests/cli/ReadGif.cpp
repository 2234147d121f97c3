// SPDX-License-Identifier: MIT
#include "ReadGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Decodes a GIF held in a string with giflib and keeps one full picture for each frame. ReadGif
// gives the library a TReadState cursor, which ReadFromString moves along the bytes as DGifSlurp
// unpacks the file; the frames are then painted in order on one running canvas, copied after each.
// Errors from giflib become text in GifError, and these and the checks made here leave as
// std::runtime_error.
std::runtime_error GifError(const char* What, int Code) {
    const char* Text = GifErrorString(Code);
    return std::runtime_error(std::string("GIF: ") + What + ": " + (Text ? Text : "unknown error"));
}

struct TReadState {
    const std::string* Bytes;
    std::size_t At = 0;
};

int ReadFromString(GifFileType* Gif, GifByteType* Data, int Length) {
    auto* S = static_cast<TReadState*>(Gif->UserData);
    // With 10 bytes left and 256 asked for, 10 are given; at the end 0, a short read that giflib
    // takes as a failure. At stays within the size, so the subtraction cannot wrap.
    const std::size_t N =
        std::min<std::size_t>(static_cast<std::size_t>(Length), S->Bytes->size() - S->At);
    std::memcpy(Data, S->Bytes->data() + S->At, N);
    S->At += N;
    return static_cast<int>(N);
}

} // namespace

TGifPicture ReadGif(const std::string& Bytes) {
    TReadState State{&Bytes};
    int Error = 0;
    GifFileType* Gif = DGifOpen(&State, ReadFromString, &Error);
    if (!Gif)
        throw GifError("cannot read", Error);
    // Closes the decoder on each way out from here, the throws below included.
    struct TClose {
        GifFileType* Gif;
        ~TClose() {
            int Ignored = 0;
            DGifCloseFile(Gif, &Ignored);
        }
    } Close{Gif};
    if (DGifSlurp(Gif) != GIF_OK)
        throw GifError("cannot read", Gif->Error);

    TGifPicture Picture;
    Picture.Width = Gif->SWidth;
    Picture.Height = Gif->SHeight;
    std::vector<std::uint32_t> Canvas(static_cast<std::size_t>(Picture.Width) * Picture.Height, 0);
    for (int i = 0; i < Gif->ImageCount; ++i) {
        const SavedImage& Image = Gif->SavedImages[i];
        const GifImageDesc& D = Image.ImageDesc;
        const ColorMapObject* Map = D.ColorMap ? D.ColorMap : Gif->SColorMap;
        if (!Map || D.Left < 0 || D.Top < 0 || D.Left + D.Width > Picture.Width ||
            D.Top + D.Height > Picture.Height)
            throw std::runtime_error("GIF: a frame lies outside the picture or has no colours");
        // These values stand for a frame that has no graphics control block: no transparent colour
        // and no delay.
        GraphicsControlBlock Control{};
        Control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(Gif, i, &Control);
        if (Control.DisposalMode == DISPOSE_BACKGROUND || Control.DisposalMode == DISPOSE_PREVIOUS)
            throw std::runtime_error("GIF: frames that clear what they drew are not read here");
        for (int Y = 0; Y < D.Height; ++Y)
            for (int X = 0; X < D.Width; ++X) {
                const int Index = Image.RasterBits[static_cast<std::size_t>(Y) * D.Width + X];
                // A transparent pixel leaves what earlier frames drew.
                if (Index == Control.TransparentColor)
                    continue;
                if (Index >= Map->ColorCount)
                    throw std::runtime_error("GIF: a pixel names no colour");
                const GifColorType C = Map->Colors[Index];
                Canvas[static_cast<std::size_t>(D.Top + Y) * Picture.Width + D.Left + X] =
                    std::uint32_t(C.Red) << 16 | std::uint32_t(C.Green) << 8 | C.Blue;
            }
        // GIF counts delays in hundredths of a second: 7 becomes 70 ms.
        Picture.Frames.push_back({Canvas, Control.DelayTime * 10});
    }
    return Picture;
}

// SPDX-License-Identifier: MIT
#include "GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Builds a looping GIF in memory through giflib: the constructor fixes the colour table and writes
// the header, AddFrame appends the changed part of a picture, and Finish closes the stream and
// hands over the bytes. What giflib writes arrives in Bytes through a callback, while Previous
// keeps the picture that the next frame is compared with. A non-null Encoder means the file is
// still open; Finish clears it, so a later AddFrame or Finish throws std::logic_error.
constexpr TGifPixel RgbMask = 0x00FFFFFF;
constexpr int MaxDelayMs = 655350;

std::runtime_error GifError(const char* What, int Code) {
    const char* Text = GifErrorString(Code);
    return std::runtime_error(std::string("GIF: ") + What + ": " + (Text ? Text : "unknown error"));
}

// giflib calls this for its output, with UserData being the &Bytes given to EGifOpen. It takes any
// return value other than Length as a failed write.
int WriteToString(GifFileType* Gif, const GifByteType* Data, int Length) {
    auto* Out = static_cast<std::string*>(Gif->UserData);
    Out->append(reinterpret_cast<const char*>(Data), static_cast<std::size_t>(Length));
    return Length;
}

// The smallest power of two giflib takes as a colour map size, 2 .. 256.
int ColourMapSize(std::size_t Colours) {
    // 5 colours give 8 and 256 give 256; the constructor refuses more.
    int Size = 2;
    while (static_cast<std::size_t>(Size) < Colours)
        Size *= 2;
    return Size;
}

} // namespace

// Has no destructor: whoever deletes it must first close Gif and free ColourMap. giflib keeps its
// own copy of the map, so closing Gif does not free this one.
struct TGifAnimation::TEncoder {
    GifFileType* Gif = nullptr;
    ColorMapObject* ColourMap = nullptr;
    // The palette index of a colour, by a sorted table: the map picture holds
    // fewer than twenty colours.
    std::vector<std::pair<TGifPixel, GifPixelType>> Index;

    GifPixelType IndexOf(TGifPixel P) const {
        const TGifPixel Key = P & RgbMask;
        const auto It = std::lower_bound(Index.begin(), Index.end(), Key,
                                         [](const auto& E, TGifPixel K) { return E.first < K; });
        if (It == Index.end() || It->first != Key)
            throw std::invalid_argument("GIF: a frame uses a colour that is not in the palette");
        return It->second;
    }
    void Check(int Result, const char* What) const {
        if (Result != GIF_OK)
            throw GifError(What, Gif->Error);
    }
};

TGifAnimation::TGifAnimation(int Width, int Height, const std::vector<TGifPixel>& Palette)
    : Width(Width), Height(Height) {
    if (Width < 1 || Height < 1 || Width > 65535 || Height > 65535)
        throw std::invalid_argument("GIF: a picture is 1 to 65535 pixels wide and high");
    // Colours are compared without their top byte, so 0xFF112233 and 0x00112233 share one entry.
    // Order of first appearance sets the palette index.
    for (TGifPixel P : Palette)
        if (std::find(Colours.begin(), Colours.end(), P & RgbMask) == Colours.end())
            Colours.push_back(P & RgbMask);
    if (Colours.empty() || Colours.size() > 256)
        throw std::invalid_argument("GIF: the palette holds 1 to 256 colours");

    // One entry more for "as before", where the palette leaves room.
    Transparency = Colours.size() < 256 ? static_cast<int>(Colours.size()) : -1;
    auto E = std::make_unique<TEncoder>();
    // With 4 colours, Transparency is 4 and the 5 entries needed round up to 8; the unused ones
    // stay black. GifMakeMapObject refuses a count that is not a power of two.
    std::vector<GifColorType> Entries(
        static_cast<std::size_t>(ColourMapSize(Colours.size() + (Transparency >= 0))));
    for (std::size_t i = 0; i < Colours.size(); ++i) {
        Entries[i] = {static_cast<GifByteType>(Colours[i] >> 16),
                      static_cast<GifByteType>(Colours[i] >> 8),
                      static_cast<GifByteType>(Colours[i])};
        E->Index.emplace_back(Colours[i], static_cast<GifPixelType>(i));
    }
    // Sorted by colour for IndexOf's binary search; each pair carries its palette index along, so
    // the colour table keeps its own order.
    std::sort(E->Index.begin(), E->Index.end());
    E->ColourMap = GifMakeMapObject(static_cast<int>(Entries.size()), Entries.data());
    if (!E->ColourMap)
        throw std::bad_alloc();
    int Error = 0;
    E->Gif = EGifOpen(&Bytes, WriteToString, &Error);
    if (!E->Gif) {
        GifFreeMapObject(E->ColourMap);
        throw GifError("cannot start the file", Error);
    }
    Encoder = E.release();
    try {
        // Must come before the screen descriptor, which writes the version: extensions need
        // GIF89a.
        EGifSetGifVersion(Encoder->Gif, true);
        Encoder->Check(EGifPutScreenDesc(Encoder->Gif, Width, Height, 8, 0, Encoder->ColourMap),
                       "screen");
        // The Netscape extension with a loop count of 0: play again and again.
        static const unsigned char Netscape[] = "NETSCAPE2.0";
        // Sub-block number 1, then the loop count as two bytes, low byte first.
        static const unsigned char Loop[] = {1, 0, 0};
        Encoder->Check(EGifPutExtensionLeader(Encoder->Gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Encoder->Check(EGifPutExtensionBlock(Encoder->Gif, 11, Netscape), "loop");
        Encoder->Check(EGifPutExtensionBlock(Encoder->Gif, 3, Loop), "loop");
        Encoder->Check(EGifPutExtensionTrailer(Encoder->Gif), "loop");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so everything is
        // released here.
        int Ignored = 0;
        EGifCloseFile(Encoder->Gif, &Ignored);
        GifFreeMapObject(Encoder->ColourMap);
        delete Encoder;
        Encoder = nullptr;
        throw;
    }
}

TGifAnimation::~TGifAnimation() {
    if (!Encoder)
        return;
    // Reached when Finish was never called. Closing still writes to Bytes, which outlives this
    // body because members are destroyed after it.
    int Ignored = 0;
    EGifCloseFile(Encoder->Gif, &Ignored);
    GifFreeMapObject(Encoder->ColourMap);
    delete Encoder;
}

void TGifAnimation::AddFrame(const TGifPixel* Pixels, int Stride, int DelayMs) {
    if (!Encoder)
        throw std::logic_error("GIF: the file is finished");
    if (DelayMs < 0 || DelayMs > MaxDelayMs)
        throw std::invalid_argument("GIF: a frame is shown for 0 to 655350 ms");
    auto Row = [&](int Y) { return Pixels + static_cast<std::ptrdiff_t>(Y) * Stride; };

    // The rectangle that differs from the picture so far; the first frame is
    // the whole picture.
    int Left = 0, Top = 0, Right = Width, Bottom = Height;
    if (FrameCount > 0) {
        // Starts as an inside-out box that the first changed pixel turns into a real one. Changes
        // at (3, 2) and (7, 5) give Left 3, Top 2, Right 8, Bottom 6.
        Left = Width, Top = Height, Right = 0, Bottom = 0;
        for (int Y = 0; Y < Height; ++Y) {
            const TGifPixel* New = Row(Y);
            const TGifPixel* Old = Previous.data() + static_cast<std::ptrdiff_t>(Y) * Width;
            for (int X = 0; X < Width; ++X)
                if ((New[X] & RgbMask) != Old[X]) {
                    Left = std::min(Left, X);
                    Right = std::max(Right, X + 1);
                    Top = std::min(Top, Y);
                    Bottom = Y + 1;
                }
        }
        if (Right == 0) // nothing changed: one pixel again, for the delay
            Left = 0, Top = 0, Right = 1, Bottom = 1;
    }

    // Every colour is checked before anything is written, so a refused frame
    // leaves the file as it was.
    const int W = Right - Left;
    // Inside the rectangle, a pixel that stays as it was is written as the
    // transparent index: long runs of one index are what LZW packs best, and an
    // animation is many times smaller for it (bench/README.md).
    const bool Transparent = FrameCount > 0 && Transparency >= 0;
    // Pixels outside the rectangle equal those of earlier frames, whose colours were already
    // looked up, so checking the rectangle covers the whole frame.
    std::vector<GifPixelType> Indices(static_cast<std::size_t>(W) * (Bottom - Top));
    for (int Y = Top; Y < Bottom; ++Y)
        for (int X = Left; X < Right; ++X) {
            const TGifPixel P = Row(Y)[X];
            GifPixelType& I = Indices[static_cast<std::size_t>(Y - Top) * W + (X - Left)];
            I = Encoder->IndexOf(P);
            if (Transparent && (P & RgbMask) == Previous[static_cast<std::size_t>(Y) * Width + X])
                I = static_cast<GifPixelType>(Transparency);
        }

    GraphicsControlBlock Control{};
    // The picture must stay in place after its delay, since the next frame stores only a rectangle
    // and its transparent pixels show what lies beneath.
    Control.DisposalMode = DISPOSE_DO_NOT;
    Control.UserInputFlag = false;
    // Rounds to hundredths of a second: 14 ms gives 1, 15 ms gives 2. The longest delay gives
    // 65535, the most the 16-bit field holds.
    Control.DelayTime = (DelayMs + 5) / 10;
    Control.TransparentColor = Transparent ? Transparency : NO_TRANSPARENT_COLOR;
    GifByteType Extension[4];
    const std::size_t Length = EGifGCBToExtension(&Control, Extension);
    // A graphics control extension applies to the image that follows it, so it goes out before the
    // image descriptor.
    Encoder->Check(
        EGifPutExtension(Encoder->Gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(Length), Extension),
        "frame delay");
    Encoder->Check(EGifPutImageDesc(Encoder->Gif, Left, Top, W, Bottom - Top, false, nullptr),
                   "frame");
    for (int Y = 0; Y < Bottom - Top; ++Y)
        Encoder->Check(
            EGifPutLine(Encoder->Gif, Indices.data() + static_cast<std::size_t>(Y) * W, W),
            "frame");

    // The first frame allocates this and, covering the whole picture, fills it all; later calls
    // keep the contents and update only the rectangle. Colours are stored masked, as the
    // comparisons above expect.
    Previous.resize(static_cast<std::size_t>(Width) * Height);
    for (int Y = Top; Y < Bottom; ++Y)
        for (int X = Left; X < Right; ++X)
            Previous[static_cast<std::size_t>(Y) * Width + X] = Row(Y)[X] & RgbMask;
    ++FrameCount;
}

void TGifAnimation::AddFrame(const TPixelBuffer& Picture, int DelayMs) {
    if (Picture.Width() != Width || Picture.Height() != Height)
        throw std::invalid_argument("GIF: a frame differs in size from the picture");
    AddFrame(Picture.Data(), Picture.Width(), DelayMs);
}

std::string TGifAnimation::Finish() {
    if (!Encoder)
        throw std::logic_error("GIF: the file is finished");
    int Error = 0;
    // Closing appends the end marker to Bytes, so it comes before the move. It also frees Gif,
    // which is why the error code comes back through Error.
    const int Result = EGifCloseFile(Encoder->Gif, &Error);
    GifFreeMapObject(Encoder->ColourMap);
    delete Encoder;
    // Cleared before the possible throw, so the destructor does not close and free a second time.
    Encoder = nullptr;
    if (Result != GIF_OK)
        throw GifError("cannot end the file", Error);
    // Bytes is a member, so without std::move the whole file would be copied.
    return std::move(Bytes);
}

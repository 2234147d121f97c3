// SPDX-License-Identifier: MIT
#include "SearchAnimation.h"

#include "GifFile.h"
#include "MapView.h"
#include "SearchRecord.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Every colour the map view draws with: terrain fills, mark dots, grid lines.
std::vector<TGifPixel> MapColours() {
    std::vector<TGifPixel> Colours{PixelOf(clBlack)};
    for (TColor C : TerrainColors)
        Colours.push_back(PixelOf(C));
    for (TColor C : MarkColors)
        Colours.push_back(PixelOf(C));
    return Colours;
}

void CheckOptions(const TAnimationOptions& Options) {
    if (Options.Every < 1)
        throw std::invalid_argument("a frame every N expansions wants N of 1 or more");
    // A GIF counts a frame's time in hundredths of a second, in 16 bits.
    for (int Ms : {Options.DelayMs, Options.HoldMs})
        if (Ms < 0 || Ms > 655350)
            throw std::invalid_argument("a frame is shown for 0 to 655350 ms");
}

// The steps a frame shows: every Every-th from 0, and Last.
std::vector<int> FrameSteps(int Last, int Every) {
    std::vector<int> Steps;
    for (int K = 0; K < Last; K += Every)
        Steps.push_back(K);
    Steps.push_back(Last);
    return Steps;
}

// The last frame is held, for at least one delay.
int FrameDelay(const TAnimationOptions& Options, bool Last) {
    return Last ? std::max(Options.HoldMs, Options.DelayMs) : Options.DelayMs;
}

} // namespace

std::string AnimateSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish,
                          const TAnimationOptions& Options) {
    TRecordedSearch Search(Map, Start, Finish);
    return AnimateSearch(Search, Options);
}

std::string AnimateSearch(TRecordedSearch& Search, const TAnimationOptions& Options) {
    CheckOptions(Options);

    const std::vector<TGridPoint> Path = Search.PathCells();

    const std::vector<int> Steps = FrameSteps(Search.Expansions(), Options.Every);
    const std::size_t Frames = Steps.size() + Path.size();

    TGifAnimation Gif(PictureSize, PictureSize, MapColours());
    TPixelBuffer Picture(PictureSize, PictureSize);
    TCanvas Canvas(Picture);
    auto Add = [&](std::size_t Index) {
        Gif.AddFrame(Picture, FrameDelay(Options, Index + 1 == Frames));
    };
    std::size_t Index = 0;
    for (int K : Steps) {
        DrawWholeMap(Canvas, Search.MapAt(K));
        Add(Index++);
    }
    // The path cell by cell onto the last step's picture, from the start's side.
    // Only a cell's own mark changes, so the map of the end draws each one.
    const TMap& End = Search.MapAt(Search.Expansions() + 1);
    for (TGridPoint P : Path) {
        DrawMapCell(Canvas, End, P.X, P.Y);
        Add(Index++);
    }
    return Gif.Finish();
}

std::string StillGif(const TMap& Map) {
    TGifAnimation Gif(PictureSize, PictureSize, MapColours());
    Gif.AddFrame(RenderMapPicture(Map), 0);
    return Gif.Finish();
}

std::string AnimateComparison(const TMap& Map, TGridPoint Start, TGridPoint Finish, TRules RulesA,
                              TAlgorithm A, TRules RulesB, TAlgorithm B,
                              const TAnimationOptions& Options) {
    CheckOptions(Options);
    TRecordedSearch Left(Map, Start, Finish, RulesA, A);
    TRecordedSearch Right(Map, Start, Finish, RulesB, B);
    // Step k shows each search after its k-th expansion, or at its end (its
    // expansions and one) once it has no more.
    const int Last = std::max(Left.Expansions(), Right.Expansions()) + 1;
    const std::vector<int> Steps = FrameSteps(Last, Options.Every);

    const int Width = 2 * PictureSize + ComparisonGap;
    TGifAnimation Gif(Width, PictureSize, MapColours());
    TPixelBuffer Frame(Width, PictureSize);
    TPixelBuffer Pane(PictureSize, PictureSize);
    TCanvas Canvas(Pane);
    const auto Put = [&](TRecordedSearch& Search, int K, int Left) {
        DrawWholeMap(Canvas, Search.MapAt(std::min(K, Search.Expansions() + 1)));
        for (int Y = 0; Y < PictureSize; ++Y)
            std::copy(Pane.Row(Y), Pane.Row(Y) + PictureSize, Frame.Row(Y) + Left);
    };
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        Put(Left, Steps[i], 0);
        Put(Right, Steps[i], PictureSize + ComparisonGap);
        Gif.AddFrame(Frame, FrameDelay(Options, i + 1 == Steps.size()));
    }
    return Gif.Finish();
}

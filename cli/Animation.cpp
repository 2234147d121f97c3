#include "Animation.h"

#include "GifFile.h"
#include "MapView.h"
#include "SearchRecord.h"

#include <algorithm>
#include <array>
#include <memory>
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

// The cells between the start and the finish, from the start's side.
std::vector<TGridPoint> PathCells(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    std::vector<TGridPoint> Cells;
    TGridPoint P = CellAt(Map, Finish).Parent;
    // As in the path walk of Find: the bound keeps a broken chain from looping.
    for (int Guard = 0;
         !PointsEqual(P, Start) && !PointsEqual(P, NoPoint) && Guard < FieldCellCount;
         ++Guard, P = CellAt(Map, P).Parent)
        Cells.push_back(P);
    std::reverse(Cells.begin(), Cells.end());
    return Cells;
}

} // namespace

std::string AnimateSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish,
                          const TAnimationOptions& Options) {
    if (Options.Every < 1)
        throw std::invalid_argument("a frame every N expansions wants N of 1 or more");
    // A GIF counts a frame's time in hundredths of a second, in 16 bits.
    for (int Ms : {Options.DelayMs, Options.HoldMs})
        if (Ms < 0 || Ms > 655350)
            throw std::invalid_argument("a frame is shown for 0 to 655350 ms");

    auto Owner = std::make_unique<std::array<TMap, 2>>();
    TMap& Before = (*Owner)[0]; // reset, as the search is handed it
    TMap& Frame = (*Owner)[1];  // as the frame shows it
    Before = Map;
    ResetForSearch(Before);
    Frame = Before;
    const TSearchRecord Record = RecordSearch(Start, Finish, Frame);
    const std::vector<TGridPoint> Path =
        Record.Found ? PathCells(Frame, Start, Finish) : std::vector<TGridPoint>();

    std::vector<int> Steps;
    for (int K = 0; K < Record.Steps(); K += Options.Every)
        Steps.push_back(K);
    Steps.push_back(Record.Steps());
    const std::size_t Frames = Steps.size() + Path.size();

    TGifAnimation Gif(PictureSize, PictureSize, MapColours());
    TPixelBuffer Picture(PictureSize, PictureSize);
    TCanvas Canvas(Picture);
    auto Add = [&](std::size_t Index) {
        const bool Last = Index + 1 == Frames;
        Gif.AddFrame(Picture, Last ? std::max(Options.HoldMs, Options.DelayMs) : Options.DelayMs);
    };
    std::size_t Index = 0;
    for (int K : Steps) {
        Frame = Before;
        RebuildSearch(Frame, Record, K);
        DrawWholeMap(Canvas, Frame);
        Add(Index++);
    }
    for (TGridPoint P : Path) {
        CellAt(Frame, P).Mark = mkPath;
        DrawMapCell(Canvas, Frame, P.X, P.Y);
        Add(Index++);
    }
    return Gif.Finish();
}

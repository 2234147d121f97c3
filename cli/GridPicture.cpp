// SPDX-License-Identifier: MIT
#include "GridPicture.h"

#include "GifFile.h"
#include "GridRecord.h"
#include "MapView.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Draws a grid and its marks as a still picture, or a whole search as an animated GIF. CellPixel
// picks a cell's colour, a mark hiding the terrain under it, and FillCell paints it as a square.
// DrawGrid does this for every cell, while AnimateGridSearch draws once and then repaints just the
// cells that recorded events touch. GridPictureScale is where the size limits are checked, so a
// scale should come from it before anything is drawn.
TPixel CellPixel(const TGrid& Grid, TGridPoint P, std::uint8_t Mark) {
    if (Mark != mkNone && Mark != 0)
        return PixelOf(MarkColors[Mark]);
    return PixelOf(TerrainColors[Grid.Terrain(P)]);
}

// Cells count from 1 and pixels from 0: at scale 3, cell (2, 1) covers columns 3 to 5 and rows 0
// to 2.
void FillCell(TPixelBuffer& Picture, TGridPoint P, int Scale, TPixel Pixel) {
    for (int Y = 0; Y < Scale; ++Y) {
        TPixel* Row = Picture.Row((P.Y - 1) * Scale + Y) + (P.X - 1) * Scale;
        std::fill(Row, Row + Scale, Pixel);
    }
}

// The palette is built from the same two tables CellPixel reads, so every colour in a picture is
// in it; a colour used twice is entered once.
std::vector<TGifPixel> GridColours() {
    std::vector<TGifPixel> Colours;
    const auto Add = [&](TColor C) {
        if (std::find(Colours.begin(), Colours.end(), PixelOf(C)) == Colours.end())
            Colours.push_back(PixelOf(C));
    };
    for (TColor C : TerrainColors)
        Add(C);
    for (TColor C : MarkColors)
        Add(C);
    return Colours;
}

} // namespace

// A Wanted of 0 or less picks the scale: 10 when both sides are within MapSize, so 56 x 56 cells
// give 560 x 560 pixels, and 1 when either side is longer.
int GridPictureScale(const TGrid& Grid, int Wanted) {
    const int Scale = Wanted > 0                                            ? Wanted
                      : Grid.Width() <= MapSize && Grid.Height() <= MapSize ? 10
                                                                            : 1;
    // Widened before multiplying, as a large scale could overflow int.
    const auto W = static_cast<std::size_t>(Grid.Width()) * static_cast<std::size_t>(Scale);
    const auto H = static_cast<std::size_t>(Grid.Height()) * static_cast<std::size_t>(Scale);
    if (W * H > MaxGridPicturePixels || W > 65535 || H > 65535)
        throw std::invalid_argument("a picture of " + std::to_string(W) + " x " +
                                    std::to_string(H) + " pixels is too large: at most " +
                                    std::to_string(MaxGridPicturePixels) +
                                    " pixels, 65535 on a side; choose a smaller --scale");
    return Scale;
}

// Empty Marks draw the terrain alone; otherwise there must be one mark for each cell, in
// Grid.Index order.
TPixelBuffer DrawGrid(const TGrid& Grid, const std::vector<std::uint8_t>& Marks, int Scale) {
    TPixelBuffer Picture(Grid.Width() * Scale, Grid.Height() * Scale);
    for (int Y = 1; Y <= Grid.Height(); ++Y)
        for (int X = 1; X <= Grid.Width(); ++X)
            FillCell(Picture, {X, Y}, Scale,
                     CellPixel(Grid, {X, Y}, Marks.empty() ? mkNone : Marks[Grid.Index({X, Y})]));
    return Picture;
}

std::string StillGridGif(const TPixelBuffer& Picture) {
    TGifAnimation Gif(Picture.Width(), Picture.Height(), GridColours());
    Gif.AddFrame(Picture, 0);
    return Gif.Finish();
}

std::string AnimateGridSearch(const TGrid& Grid, TGridPoint Start, TGridPoint Finish, TRules Rules,
                              TAlgorithm Algorithm, int Scale, const TAnimationOptions& Options) {
    if (Options.Every < 1)
        throw std::invalid_argument("a frame every N expansions wants N of 1 or more");
    // A GIF stores a delay as 16 bits of hundredths of a second, so the longest is 65535 x 10 ms.
    for (int Ms : {Options.DelayMs, Options.HoldMs})
        if (Ms < 0 || Ms > 655350)
            throw std::invalid_argument("a frame is shown for 0 to 655350 ms");
    TGridSearch Search;
    const TSearchRecord Record = RecordGridSearch(Grid, Start, Finish, Rules, Algorithm, Search);
    const std::vector<TGridPoint> Route = Search.RouteCells();

    // The marks as RebuildGridMarks gives them, kept step by step: each frame
    // redraws only the cells its events touched.
    std::vector<std::uint8_t> Marks;
    RebuildGridMarks(Grid, Record, 0, Marks);
    TPixelBuffer Picture = DrawGrid(Grid, Marks, Scale);
    const auto Show = [&](TGridPoint P, std::uint8_t Mark) {
        // The finish keeps its own mark whatever happens to it, unless it is also the start, which
        // must be able to show its marks.
        if (PointsEqual(P, Finish) && !PointsEqual(Start, Finish))
            Mark = mkFinish;
        Marks[Grid.Index(P)] = Mark;
        FillCell(Picture, P, Scale, CellPixel(Grid, P, Mark));
    };

    // With 7 steps and a frame every 3, the frames show steps 0, 3, 6 and 7. The last step is
    // added apart from the loop, so it is shown once even when it is a multiple of Every.
    std::vector<int> Steps;
    for (int K = 0; K < Record.Steps(); K += Options.Every)
        Steps.push_back(K);
    Steps.push_back(Record.Steps());
    // A route of 5 cells adds 3 frames, one for each cell between its ends. The sizes are
    // unsigned, so a route shorter than 2 would wrap without the test.
    const std::size_t Inner = Route.size() > 2 ? Route.size() - 2 : 0;
    const std::size_t Frames = Steps.size() + Inner;

    TGifAnimation Gif(Picture.Width(), Picture.Height(), GridColours());
    std::size_t Index = 0;
    const auto Add = [&] {
        // Frames must equal the number of calls to Add, or the hold falls on the wrong frame or on
        // none.
        const bool Last = ++Index == Frames;
        Gif.AddFrame(Picture, Last ? std::max(Options.HoldMs, Options.DelayMs) : Options.DelayMs);
    };
    // The first picture already holds the events of step 0, so replay starts after them. Done
    // carries on from frame to frame, and each event is applied once.
    std::size_t Done = Record.StepLast(0);
    for (int K : Steps) {
        for (const std::size_t Last = Record.StepLast(K); Done < Last; ++Done) {
            const TSearchEvent& E = Record.Events[Done];
            switch (E.Kind) {
            case TSearchEventKind::Opened:
            case TSearchEventKind::Dropped:
            case TSearchEventKind::Improved:
                Show(E.Cell, mkOpen);
                break;
            case TSearchEventKind::Expanded:
                Show(E.Cell, mkClosed);
                break;
            case TSearchEventKind::Reached:
            case TSearchEventKind::Exhausted:
                // The end of the search puts back the start's mark, over whatever events on that
                // cell had drawn.
                Show(Start, mkStart);
                break;
            }
        }
        Add();
    }
    for (std::size_t I = 1; I + 1 < Route.size(); ++I) {
        Show(Route[I], mkPath);
        Add();
    }
    return Gif.Finish();
}

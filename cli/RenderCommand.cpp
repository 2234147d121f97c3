// SPDX-License-Identifier: MIT
// render MAP OUT.png: the picture the window shows for a map, drawn and encoded.
#include "Arguments.h"
#include "BenchmarkGrid.h"
#include "Command.h"
#include "FileError.h"
#include "GridInput.h"
#include "GridPicture.h"
#include "MapFile.h"
#include "MapInput.h"
#include "Output.h"
#include "Png.h"
#include "Render.h"
#include "RenderOptions.h"
#include "SearchAnimation.h"
#include "SearchReport.h"
#include "Shrink.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// --compare A,B: the two searches of a map file side by side, stepped together.
int RenderComparison(const TRenderOptions& O, TRules Rules, const TAnimationOptions& Animation,
                     TOutput& Out) {
    const std::vector<TAlgorithm> Two = ParseAlgorithms("--compare", O.Compare);
    if (Two.size() != 2)
        throw EUsageError{"--compare names two searches, A,B"};
    if (O.Algorithm)
        throw EUsageError{"--compare names both searches: leave out --algorithm"};
    if (IsBenchmarkMapFile(O.Map))
        throw EUsageError{"--compare draws the window's picture of a map file, not of a "
                          "benchmark map"};
    if (O.Scale)
        throw EUsageError{"--compare draws the window's picture: leave out --scale"};
    TGridInput In = LoadGridInput(O.Map, Rules, O.Start, O.Finish);
    PrintWarnings(EndpointWarnings(*In.Grid, In.Start, In.Finish));
    for (TAlgorithm A : Two)
        CheckSearchRuns(*In.Grid, Rules, A);
    WriteOutputFile(
        O.Picture,
        AnimateComparison(*In.Map, In.Start, In.Finish, Rules, Two[0], Rules, Two[1], Animation),
        Out);
    return ExitFound;
}

// A file manager asks for thumbnails up to 1024 pixels; more is no thumbnail.
constexpr int LargestThumbnail = 4096;

// Any search, or a benchmark map, or a scale: the grid's own picture, or for a
// map file searched by another search, the window's picture of its marks.
int RenderGrid(const TRenderOptions& O, TPictureFormat Format, TRules Rules, TAlgorithm Algorithm,
               const TAnimationOptions& Animation, int FitSize, TOutput& Out) {
    const bool Search = O.Find || O.Animate;
    TGridInput In;
    if (Search) {
        In = LoadGridInput(O.Map, Rules, O.Start, O.Finish);
        PrintWarnings(EndpointWarnings(*In.Grid, In.Start, In.Finish));
        CheckSearchRuns(*In.Grid, Rules, Algorithm);
    } else if (IsBenchmarkMapFile(O.Map)) {
        In.Benchmark = true;
        try {
            In.Grid = std::make_unique<TGrid>(GridFromBenchmark(ReadBenchmarkMap(O.Map), Rules));
        } catch (const std::invalid_argument& E) {
            throw ECommandError{FileMessage(O.Map, E.what())};
        }
    } else {
        In = LoadGridInput(O.Map, Rules, std::nullopt, std::nullopt);
    }
    const TGrid& Grid = *In.Grid;
    int Scale = 0;
    try {
        int Wanted = O.Scale ? ParseCount("--scale", *O.Scale, 64) : 0;
        // A thumbnail without a scale: the largest the size holds, a pixel a cell at least.
        if (FitSize > 0 && Wanted == 0)
            Wanted = std::clamp(FitSize / std::max(Grid.Width(), Grid.Height()), 1, 64);
        Scale = GridPictureScale(Grid, Wanted);
        if (O.Animate) {
            WriteOutputFile(
                O.Picture,
                AnimateGridSearch(Grid, In.Start, In.Finish, Rules, Algorithm, Scale, Animation),
                Out);
            return ExitFound;
        }
    } catch (const std::invalid_argument& E) {
        throw ECommandError{E.what()};
    }
    std::vector<std::uint8_t> Marks;
    if (O.Find) {
        TGridSearch Searched;
        Searched.Run(Grid, In.Start, In.Finish, Rules, Algorithm);
        Marks = GridSearchMarks(Grid, Searched, In.Start, In.Finish);
    } else if (!In.Benchmark) {
        // A map file's own start and finish, as the window shows them.
        Marks.assign(Grid.CellCount(), mkNone);
        for (TGridPoint P : {In.Start, In.Finish})
            if (Grid.Contains(P))
                Marks[Grid.Index(P)] = PointsEqual(P, In.Start) ? mkStart : mkFinish;
    }
    if (!In.Benchmark && !O.Scale) {
        ApplyMarks(Grid, Marks, *In.Map);
        WriteOutputFile(O.Picture, PictureBytes(*In.Map, O.Picture, Format, FitSize), Out);
        return ExitFound;
    }
    std::string Bytes;
    try {
        const TPixelBuffer Picture = DrawGrid(Grid, Marks, Scale);
        Bytes = Format == TPictureFormat::Gif ? StillGridGif(Picture)
                : FitSize > 0                 ? EncodePng(ShrinkToFit(Picture, FitSize))
                                              : EncodePng(Picture);
    } catch (const std::runtime_error& E) { // the encoder gave up, for want of memory
        throw EInOutError(TFileCode::CannotEncode, O.Picture, TFileStage::Write, 0, E.what());
    }
    WriteOutputFile(O.Picture, Bytes, Out);
    return ExitFound;
}

} // namespace

int RunRenderCommand(const TRenderOptions& O, TOutput& Out) {
    if (O.Map.empty())
        throw EUsageError{"render wants MAP and OUT.png or OUT.gif"};
    if (O.Picture.empty())
        throw EUsageError{"render wants OUT.png or OUT.gif, the picture to write, after MAP"};
    // The name says what the file holds; nothing is guessed from it.
    // Standard output ("-") takes what --animate asks for.
    const std::optional<TPictureFormat> Format =
        IsStandardStream(O.Picture)
            ? std::optional<TPictureFormat>(O.Animate ? TPictureFormat::Gif : TPictureFormat::Png)
            : PictureFormatOf(O.Picture);
    if (!Format)
        throw EUsageError{"render writes OUT.png or OUT.gif: the name's ending gives the format, "
                          "and '" +
                          O.Picture + "' has neither"};
    if (O.Animate && *Format != TPictureFormat::Gif)
        throw EUsageError{"--animate writes a GIF: name it OUT.gif, not '" + O.Picture + "'"};
    // The points only steer a search; without one they would silently do nothing.
    if ((O.Start || O.Finish) && !O.Find && !O.Animate)
        throw EUsageError{std::string(O.Start ? "--start" : "--finish") +
                          " places a point for the search: add --find"};
    const TRules Rules = ParseRules("--rules", O.Rules);
    const TAlgorithm Algorithm =
        O.Algorithm ? ParseAlgorithm("--algorithm", *O.Algorithm) : TAlgorithm::AstarGrid;
    TAnimationOptions Animation;
    if (O.Every)
        Animation.Every = ParseCount("--every", *O.Every, 1 << 24);
    if (O.Delay)
        Animation.DelayMs = ParseCount("--delay", *O.Delay, 655350);
    if (O.Size && *Format != TPictureFormat::Png)
        throw EUsageError{"--size shrinks a PNG picture: name it OUT.png, not '" + O.Picture + "'"};
    const int FitSize = O.Size ? ParseCount("--size", *O.Size, LargestThumbnail) : 0;
    if (O.Compare) {
        if (O.Size)
            throw EUsageError{"--size shrinks a PNG picture, not an animation"};
        return RenderComparison(O, Rules, Animation, Out);
    }
    if (O.Scale || Rules != TRules::AstarGrid || Algorithm != TAlgorithm::AstarGrid ||
        IsBenchmarkMapFile(O.Map))
        return RenderGrid(O, *Format, Rules, Algorithm, Animation, FitSize, Out);

    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    if (O.Animate) {
        LoadPlacedMap(O.Map, O.Start, O.Finish, Map, Start, Finish);
        const std::string Gif = AnimateSearch(Map, Start, Finish, Animation);
        WriteOutputFile(O.Picture, Gif, Out);
        return ExitFound;
    }
    if (O.Find) {
        LoadPlacedMap(O.Map, O.Start, O.Finish, Map, Start, Finish);
        RunFind(Map, Start, Finish);
    } else {
        LoadMapInput(O.Map, Map, Start, Finish);
    }
    WriteOutputFile(O.Picture, PictureBytes(Map, O.Picture, *Format, FitSize), Out);
    return ExitFound;
}

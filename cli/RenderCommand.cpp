// SPDX-License-Identifier: MIT
// render MAP OUT.png: the picture the window shows for a map.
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
#include "SearchAnimation.h"
#include "SearchReport.h"
#include "Shrink.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

struct TRenderOptions {
    std::string Map, Picture;
    std::optional<std::string> Start, Finish;
    bool Find = false, Animate = false;
    std::optional<std::string> Every, Delay, Size, Rules, Algorithm, Scale, Compare;
};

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

} // namespace

TCommand AddRenderCommand(CLI::App& Root) {
    auto O = std::make_shared<TRenderOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "render", "Write the 561 x 561 picture the window shows for MAP as a PNG or GIF file, "
                  "as its name ends, drawn by the same code as the window; with --find after a "
                  "search. A benchmark map is drawn whole, N pixels a cell (--scale).");
    Sub->add_option("MAP", O->Map, "the map file, or a benchmark map (type octile)")->type_name("");
    Sub->add_option("OUT", O->Picture,
                    "the picture to write: OUT.png a PNG file, OUT.gif a GIF file (with "
                    "--animate an animated one)")
        ->type_name("");
    Sub->add_flag("--find", O->Find, "search first and show the opened, closed and path cells");
    Sub->add_option("--start", O->Start, "with --find or --animate: search from this cell")
        ->type_name("X,Y");
    Sub->add_option("--finish", O->Finish, "with --find or --animate: search to this cell")
        ->type_name("X,Y");
    Sub->add_option("--rules", O->Rules,
                    "with --find or --animate: astar-grid (default) or octile, as find takes them")
        ->type_name("R");
    Sub->add_option("--algorithm", O->Algorithm,
                    "with --find or --animate: the search, as find takes it (default astar-grid)")
        ->type_name("A");
    Sub->add_option("--scale", O->Scale,
                    "N x N pixels a cell, 1..64, terrain and marks as flat colours without grid "
                    "lines (default: the window's picture for a map file, 1 for a benchmark map "
                    "above 56 x 56 and 10 up to it)")
        ->type_name("N");
    CLI::Option* Animate = Sub->add_flag(
        "--animate", O->Animate,
        "write OUT.gif as an animation of the search instead: the map after every N-th "
        "expansion, then the path drawn cell by cell, the last frame held for 3 s");
    Sub->add_option("--compare", O->Compare,
                    "with --animate: two searches A,B of a map file side by side, stepped "
                    "together by expansion as the replay window steps them, each at its end "
                    "once it has ended")
        ->type_name("A,B")
        ->needs(Animate);
    Sub->add_option("--every", O->Every, "with --animate: a frame every N expansions (default 1)")
        ->type_name("N")
        ->needs(Animate);
    Sub->add_option("--delay", O->Delay,
                    "with --animate: each frame shown for MS milliseconds, 1..655350, rounded "
                    "to hundredths of a second (default 100)")
        ->type_name("MS")
        ->needs(Animate);
    Sub->add_option("--size", O->Size,
                    "the picture scaled down to fit PX x PX pixels, 1..4096, each pixel the "
                    "mean of the area it covers (a file manager's thumbnail); never enlarged. "
                    "A grid drawn without --scale takes the largest scale that fits")
        ->type_name("PX");
    Sub->footer("Exit status: 0 the picture was written, 2 bad usage, a map that cannot be read "
                "or a picture that cannot be written.");
    return {Sub, [O](TOutput& Out) { return RunRenderCommand(*O, Out); }};
}

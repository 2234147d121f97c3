// render MAP OUT.png: the picture the window shows for a map.
#include "SearchAnimation.h"
#include "Arguments.h"
#include "Command.h"
#include "MapFile.h"
#include "MapInput.h"
#include "Output.h"
#include "Render.h"
#include "SafeFile.h"
#include "SearchReport.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>

namespace {

struct TRenderOptions {
    std::string Map, Picture;
    std::optional<std::string> Start, Finish;
    bool Find = false, Animate = false;
    std::optional<std::string> Every, Delay, Size;
};

// A file manager asks for thumbnails up to 1024 pixels; more is no thumbnail.
constexpr int LargestThumbnail = 4096;

int RunRenderCommand(const TRenderOptions& O) {
    if (O.Map.empty() || O.Picture.empty())
        throw EUsageError{"render wants MAP and OUT.png or OUT.gif"};
    // The name says what the file holds; nothing is guessed from it.
    const std::optional<TPictureFormat> Format = PictureFormatOf(O.Picture);
    if (!Format)
        throw EUsageError{"render writes OUT.png or OUT.gif: the name's ending gives the format, "
                          "and '" +
                          O.Picture + "' has neither"};
    if (O.Animate && *Format != TPictureFormat::Gif)
        throw EUsageError{"--animate writes a GIF: name it OUT.gif, not '" + O.Picture + "'"};
    const std::optional<TGridPoint> WantStart = ParseCell("--start", O.Start);
    const std::optional<TGridPoint> WantFinish = ParseCell("--finish", O.Finish);
    // The points only steer a search; without one they would silently do nothing.
    if ((WantStart || WantFinish) && !O.Find && !O.Animate)
        throw EUsageError{std::string(WantStart ? "--start" : "--finish") +
                          " places a point for the search: add --find"};
    TAnimationOptions Animation;
    if (O.Every)
        Animation.Every = ParseCount("--every", *O.Every, FieldCellCount);
    if (O.Delay)
        Animation.DelayMs = ParseCount("--delay", *O.Delay, 655350);
    if (O.Size && *Format != TPictureFormat::Png)
        throw EUsageError{"--size shrinks a PNG picture: name it OUT.png, not '" + O.Picture + "'"};
    const int FitSize = O.Size ? ParseCount("--size", *O.Size, LargestThumbnail) : 0;
    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    if (O.Animate) {
        LoadPlacedMap(O.Map, WantStart, WantFinish, Map, Start, Finish);
        const std::string Gif = AnimateSearch(Map, Start, Finish, Animation);
        WriteFileSafely(O.Picture, Gif);
        return ExitFound;
    }
    if (O.Find) {
        LoadPlacedMap(O.Map, WantStart, WantFinish, Map, Start, Finish);
        RunFind(Map, Start, Finish);
    } else {
        LoadMapFile(O.Map, Map, Start, Finish);
    }
    WritePicture(Map, O.Picture, *Format, FitSize);
    return ExitFound;
}

} // namespace

TCommand AddRenderCommand(CLI::App& Root) {
    auto O = std::make_shared<TRenderOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "render", "Write the 561 x 561 picture the window shows for MAP as a PNG or GIF file, "
                  "as its name ends, drawn by the same code as the window; with --find after a "
                  "search.");
    Sub->add_option("MAP", O->Map, "the map file")->type_name("");
    Sub->add_option("OUT", O->Picture,
                    "the picture to write: OUT.png a PNG file, OUT.gif a GIF file (with "
                    "--animate an animated one)")
        ->type_name("");
    Sub->add_flag("--find", O->Find, "search first and show the opened, closed and path cells");
    Sub->add_option("--start", O->Start, "with --find or --animate: search from this cell")
        ->type_name("X,Y");
    Sub->add_option("--finish", O->Finish, "with --find or --animate: search to this cell")
        ->type_name("X,Y");
    CLI::Option* Animate = Sub->add_flag(
        "--animate", O->Animate,
        "write OUT.gif as an animation of the search instead: the map after every N-th "
        "expansion, then the path drawn cell by cell, the last frame held for 3 s");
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
                    "mean of the area it covers (a file manager's thumbnail); never enlarged")
        ->type_name("PX");
    Sub->footer("Exit status: 0 the picture was written, 2 bad usage, a map that cannot be read "
                "or a picture that cannot be written.");
    return {Sub, [O](TOutput&) { return RunRenderCommand(*O); }};
}

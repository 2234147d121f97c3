// SPDX-License-Identifier: MIT
// render's command line. What runs it is handed in: the runner starts the
// picture program for it, and the picture program writes the picture.
#include "RenderOptions.h"

#include <CLI/CLI.hpp>

#include <memory>

// Adds the render subcommand to the CLI11 app and returns it paired with a callable that hands the
// parsed options to Run. Both sides share one heap-allocated TRenderOptions: the parser writes
// into its fields, and the callable reads the same object afterwards. Nothing is drawn here, and
// the numbers and cells stay plain text, so the ranges named in the help are not enforced at this
// point.
TCommand AddRenderCommand(CLI::App& Root, TRenderRun Run) {
    // The parser keeps references to these fields and fills them after this function has returned,
    // so a local object would leave it writing to a dead one.
    auto O = std::make_shared<TRenderOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "render", "Write the 561 x 561 picture the window shows for MAP as a PNG or GIF file, "
                  "as its name ends, drawn by the same code as the window; with --find after a "
                  "search. A benchmark map is drawn whole, N pixels a cell (--scale).");
    // Positionals are filled in the order they are added, so MAP has to come before OUT.
    Sub->add_option("MAP", O->Map, "the map file, or a benchmark map (type octile)")->type_name("");
    Sub->add_option("OUT", O->Picture,
                    "the picture to write: OUT.png a PNG file, OUT.gif a GIF file (with "
                    "--animate an animated one)")
        ->type_name("");
    Sub->add_flag("--find", O->Find, "search first and show the opened, closed and path cells");
    // An optional stays empty when the option is absent, which lets Run tell "not given" from any
    // text that was given.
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
    // The handle is kept because --compare, --every and --delay name it in needs(), which makes
    // the parser refuse them without --animate.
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
    // Capturing O by value keeps the options alive as long as the returned command.
    return {Sub, [O, Run](TOutput& Out) { return Run(*O, Out); }};
}

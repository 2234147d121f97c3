// SPDX-License-Identifier: MIT
// import BENCH.map OUT.map: a 56 x 56 window of a benchmark grid map.
#include "Arguments.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "Generators.h"
#include "MapInput.h"
#include "Output.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Cuts a window out of a benchmark map, picks two free cells for its start and finish, and saves
// it as a map file. AddImportCommand declares the arguments and returns the action that later runs
// on the parsed values. That action checks both names and the corner before it reads the source,
// so a usage error costs no file access.
struct TImportOptions {
    std::string Source, Out;
    std::optional<std::string> At;
};

int RunImportCommand(const TImportOptions& O, TOutput& Out) {
    if (O.Source.empty())
        throw EUsageError{"import wants BENCH.map and OUT.map"};
    if (O.Out.empty())
        throw EUsageError{"import wants OUT.map, the map file to write, after BENCH.map"};
    const TGridPoint Corner = O.At ? ParseCorner("--at", *O.At) : TGridPoint{1, 1};
    const TBenchmarkMap Source = ReadBenchmarkMap(O.Source);
    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    // ReadBenchmarkMap already names the file in its errors; a failed cut does not, so the name is
    // added here.
    try {
        CutWindow(Source, Corner, Map);
    } catch (const std::invalid_argument& E) {
        throw ECommandError{FileMessage(O.Source, E.what())};
    }
    if (const auto Ends = FarApartFreeCells(Map)) {
        CellAt(Map, Ends->Start).Mark = mkStart;
        CellAt(Map, Ends->Finish).Mark = mkFinish;
    } else {
        // Too few free cells is no failure: the map is still saved and the status is the same. The
        // note goes to stderr, which keeps it out of the map when OUT.map is "-".
        std::fprintf(stderr, "astar-grid-cli: the window has fewer than two free cells; the map is "
                             "written without a start and a finish\n");
    }
    SaveMap(O.Out, Map, Out);
    return ExitFound;
}

} // namespace

TCommand AddImportCommand(CLI::App& Root) {
    // CLI11 keeps references to these fields and fills them when it parses, after this function
    // has returned. The action's copy of the pointer keeps them alive until then.
    auto O = std::make_shared<TImportOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "import", "Write the 56 x 56 window of a benchmark grid map (type octile, any size) as "
                  "a map file.");
    Sub->add_option("BENCH.map", O->Source, "the benchmark map")->type_name("");
    Sub->add_option("OUT.map", O->Out, "the map file to write")->type_name("");
    Sub->add_option("--at", O->At,
                    "the window's top-left cell in the benchmark map, counted from 1 (default "
                    "1,1); cells beyond its edge become walls")
        ->type_name("X,Y");
    Sub->footer("Characters: . G free ground; @ O T W walls; S (swamp) weight class 5, cost 2.\n"
                "The start and the finish go on free cells far apart along the grid.\n"
                "Exit status: 0 the map was written, 2 bad usage, a benchmark map that is "
                "malformed (the message gives its line and column) or a file that cannot be "
                "read or written.");
    return {Sub, [O](TOutput& Out) { return RunImportCommand(*O, Out); }};
}

// find MAP: the search the window's Find button runs, on a map file.
#include "Arguments.h"
#include "Command.h"
#include "MapInput.h"
#include "Output.h"
#include "SearchRecord.h"
#include "SearchReport.h"
#include "SearchTrace.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

struct TFindOptions {
    std::string Map;
    std::optional<std::string> Start, Finish;
    bool Grid = false, Cells = false, Stats = false, Json = false, Trace = false, Exact = false;
};

char GridChar(const TCell& C) {
    switch (C.Mark) {
    case mkPath:
        return '*';
    case mkOpen:
        return 'o';
    case mkClosed:
        return 'x';
    case mkStart:
        return 'S';
    case mkFinish:
        return 'F';
    default:
        return C.Terrain == trWall ? '#' : C.Terrain == trFree ? '.' : char('0' + C.Terrain);
    }
}

std::string GridRow(const TMap& Map, int Y) {
    std::string Row;
    for (int X = 1; X <= MapSize; ++X)
        Row += GridChar(Map[X][Y]);
    return Row;
}

nlohmann::ordered_json Point(TGridPoint P) {
    return {{"x", P.X}, {"y", P.Y}};
}

nlohmann::ordered_json JsonReport(const TFindOptions& O, const TMap& Map, TGridPoint Start,
                                  TGridPoint Finish, const TFindResult& R,
                                  const std::vector<std::string>& Trace) {
    nlohmann::ordered_json J;
    J["file"] = O.Map;
    J["start"] = Point(Start);
    J["finish"] = Point(Finish);
    J["found"] = R.Found;
    J["path_length"] = R.PathLength;
    J["lines"] = R.Lines;
    if (O.Trace)
        J["trace"] = Trace;
    J["stats"] = {
        {"opened", R.Opened},
        {"expanded", R.Expanded},
        {"path_cost", R.Found ? nlohmann::ordered_json(R.PathCost) : nlohmann::ordered_json()},
        {"microseconds", R.Microseconds}};
    if (O.Grid) {
        J["grid"] = nlohmann::ordered_json::array();
        for (int Y = 1; Y <= MapSize; ++Y)
            J["grid"].push_back(GridRow(Map, Y));
    }
    if (O.Cells) {
        J["cells"] = nlohmann::ordered_json::array();
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = Map[X][Y];
                if (C.Mark != mkNone)
                    J["cells"].push_back({{"x", X},
                                          {"y", Y},
                                          {"mark", C.Mark},
                                          {"g", C.G},
                                          {"f", C.F},
                                          {"parent", Point(C.Parent)}});
            }
    }
    return J;
}

int RunFindCommand(const TFindOptions& O, TOutput& Out) {
    if (O.Map.empty())
        throw EUsageError{"find wants one map file"};
    const std::optional<TGridPoint> WantStart = ParseCell("--start", O.Start);
    const std::optional<TGridPoint> WantFinish = ParseCell("--finish", O.Finish);
    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    LoadPlacedMap(O.Map, WantStart, WantFinish, Map, Start, Finish);

    // The trace comes from a search of its own on a copy, so that the timed
    // search is the one the window runs.
    std::vector<std::string> Trace;
    if (O.Trace)
        Trace = TraceLines(TRecordedSearch(Map, Start, Finish).Record(), O.Exact);
    const TFindResult R = RunFind(Map, Start, Finish);
    const int Status = R.Found ? ExitFound : ExitNoPath;
    if (O.Json) {
        // A file name is bytes: what is not UTF-8 is replaced, not refused.
        Out.Line(JsonReport(O, Map, Start, Finish, R, Trace)
                     .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        return Status;
    }
    for (const std::string& Line : Trace)
        Out.Line(Line);
    for (const std::string& Line : R.Lines)
        Out.Line(Line);
    if (O.Stats) {
        Out.Line(Format("cells opened: %d", R.Opened));
        Out.Line(Format("cells expanded: %d", R.Expanded));
        Out.Line(R.Found ? Format("path cost: %.17g", R.PathCost) : "path cost: none");
        Out.Line(Format("search time: %llu us", static_cast<unsigned long long>(R.Microseconds)));
    }
    if (O.Grid)
        for (int Y = 1; Y <= MapSize; ++Y)
            Out.Line(GridRow(Map, Y));
    if (O.Cells)
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = Map[X][Y];
                if (C.Mark != mkNone)
                    Out.Line(Format("%d %d %d %a %a %d %d", X, Y, C.Mark, C.G, C.F, C.Parent.X,
                                    C.Parent.Y));
            }
    return Status;
}

} // namespace

TCommand AddFindCommand(CLI::App& Root) {
    auto O = std::make_shared<TFindOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "find", "Load MAP (a 6272-byte map file), search from its start cell to its finish cell "
                "(or the cells given) and print the lines the window's log would get.");
    Sub->add_option("MAP", O->Map, "the map file")->type_name("");
    Sub->add_option("--start", O->Start, "search from this cell instead of the map's start")
        ->type_name("X,Y");
    Sub->add_option("--finish", O->Finish, "search to this cell instead of the map's finish")
        ->type_name("X,Y");
    Sub->add_flag("--grid", O->Grid,
                  "the map afterwards, one line per row: * path, o open, x closed, S start, "
                  "F finish, else # wall, 1..5 weights, . free");
    Sub->add_flag("--cells", O->Cells,
                  "every marked cell: X Y MARK G F PARENT_X PARENT_Y (G and F exact, in C's %a "
                  "notation)");
    Sub->add_flag("--stats", O->Stats,
                  "cells opened and expanded, the path's cost, the search time in microseconds");
    Sub->add_flag("--json", O->Json,
                  "everything as one JSON object: file, start, finish, found, path_length, "
                  "lines, stats; with --grid the rows, with --cells the marked cells");
    CLI::Option* Trace = Sub->add_flag(
        "--trace", O->Trace,
        "the search step by step before the log lines: for each expansion the cell, its F and "
        "list position, the entry that moves into its place, then every cell it opens with G, F "
        "and position; last the finish reached, or the list run empty (values to three decimals)");
    Sub->add_flag("--exact", O->Exact, "with --trace: G and F exact, in C's %a notation")
        ->needs(Trace);
    Sub->footer("Exit status: 0 a path was found, 1 no path exists, 2 bad usage or a map that "
                "cannot be read.");
    return {Sub, [O](TOutput& Out) { return RunFindCommand(*O, Out); }};
}

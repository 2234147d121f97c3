// SPDX-License-Identifier: MIT
// find on the command line; FindRun.cpp runs it.
#include "Command.h"
#include "FindRun.h"

#include <CLI/CLI.hpp>

#include <memory>

// Registers find with the command-line parser and hands back the callback that runs it. The parser
// writes each option straight into a field of one TFindOptions, and after parsing the callback
// passes that object to RunFindCommand. Values stay text here: cells, rules and algorithm names
// are checked only when the command runs. PlainFindOptions reads the same options without the
// parser and gives up on a word it does not know, so an option added only here still works through
// the parser.
TCommand AddFindCommand(CLI::App& Root) {
    // Shared, not local: the parser keeps references to these fields and fills them after this
    // function has returned.
    auto O = std::make_shared<TFindOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "find", "Load MAP (a 6272-byte map file, or a benchmark map read whole), search from its "
                "start cell to its finish cell (or the cells given) and print the lines the "
                "window's log would get.");
    // Not marked as required, so a call without MAP passes the parser and RunFindCommand reports
    // it as a usage error.
    Sub->add_option("MAP", O->Map,
                    "the map file, or a benchmark map (type octile, up to 4096 x "
                    "4096)")
        ->type_name("");
    Sub->add_option("--start", O->Start,
                    "search from this cell instead of the map's start (a benchmark map needs it: "
                    "1..width, 1..height); a wall gets a warning")
        ->type_name("X,Y");
    Sub->add_option("--finish", O->Finish,
                    "search to this cell instead of the map's finish (a benchmark map needs it); "
                    "a wall gets a warning")
        ->type_name("X,Y");
    Sub->add_option("--rules", O->Rules,
                    "astar-grid (default): a diagonal step costs 1.42 times the cell and may pass "
                    "between two walls, swamp is weight 5; octile: the benchmark sets' rules, "
                    "the square root of 2 and no cutting a wall's corner, swamp free ground")
        ->type_name("R");
    // Left out, the field stays empty and RunFindCommand takes astar-grid.
    Sub->add_option("--algorithm", O->Algorithm,
                    "astar-grid (default): the window's search; astar, dijkstra: the cheapest "
                    "route; greedy: best-first on the estimate alone; jps: jump point search, "
                    "octile rules on a map of one cost only")
        ->type_name("A");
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
    // The option is kept in a variable because --exact names it below as the one it depends on.
    CLI::Option* Trace = Sub->add_flag(
        "--trace", O->Trace,
        "the search step by step before the log lines: for each expansion the cell, its F and "
        "list position, the entry that moves into its place, then every cell it opens with G, F "
        "and position; last the finish reached, or the list run empty (values to three decimals)");
    Sub->add_flag("--exact", O->Exact, "with --trace: G and F exact, in C's %a notation")
        ->needs(Trace);
    Sub->footer("Exit status: 0 a path was found, 1 no path exists, 2 bad usage or a map that "
                "cannot be read.");
    // The lambda's copy of the pointer keeps the options alive until the command runs.
    return {Sub, [O](TOutput& Out) { return RunFindCommand(*O, Out); }};
}

// SPDX-License-Identifier: MIT
// The runner's grids: a map file or a whole benchmark map, the rules and the
// search named on the command line, and the marks a search leaves.
#pragma once

#include "GridSearch.h"
#include "PathFinder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// --rules NAME and --algorithm NAME; a name not known is bad usage.
TRules ParseRules(const std::string& Option, const std::optional<std::string>& Text);
TAlgorithm ParseAlgorithm(const std::string& Option, const std::string& Text);
// A comma-separated list of searches, each named once at most.
std::vector<TAlgorithm> ParseAlgorithms(const std::string& Option,
                                        const std::optional<std::string>& Text);

// True when the file begins as a benchmark map does ("type"); a map file never does.
// Throws EInOutError when it cannot be read.
bool IsBenchmarkMapFile(const std::string& Path);

// A map in memory fresh from the system, every cell at its defaults: the pages a
// command never writes are never touched, where std::make_unique<TMap>() writes
// all 500 KB of which a search reaches a third. Throws std::bad_alloc.
struct TMapRelease {
    void operator()(TMap* Map) const;
};
using TMapOwner = std::unique_ptr<TMap, TMapRelease>;
TMapOwner FreshMap();

struct TGridInput {
    bool Benchmark = false;      // a benchmark map; else a map file
    TMapOwner Map;               // a map file as read, its points placed, when asked for
    std::unique_ptr<TGrid> Grid; // a benchmark map's; a map file's when asked for
    TGridPoint Start = NoPoint, Finish = NoPoint;
};

// What a map file becomes: the window's map, a grid of its field, or both. A
// command that only searches needs the grid alone, a few kilobytes where the
// window's map is half a megabyte, which a short find would spend a good part of
// its time setting up; one that reads the map's cells needs the map.
enum class TMapFileForm { MapAndGrid, Map, Grid };

// Reads MAP, either kind, and places the points: a map file takes its own where
// none is given (cells 1..56); a benchmark map needs both (cells 1..width and
// 1..height). Throws EUsageError or ECommandError.
TGridInput LoadGridInput(const std::string& Path, TRules Rules,
                         const std::optional<std::string>& Start,
                         const std::optional<std::string>& Finish,
                         TMapFileForm Form = TMapFileForm::MapAndGrid);

// Throws ECommandError saying why the search cannot run there.
void CheckSearchRuns(const TGrid& Grid, TRules Rules, TAlgorithm Algorithm);

// The warnings for a start or a finish that cannot be entered, one line each
// without the program's name: "the start (3, 4) is a wall ...".
std::vector<std::string> EndpointWarnings(const TGrid& Grid, TGridPoint Start, TGridPoint Finish);
// The same for a map file's points, on the map.
std::vector<std::string> EndpointWarnings(const TMap& Map, TGridPoint Start, TGridPoint Finish);
void PrintWarnings(const std::vector<std::string>& Lines);

// Every cell's mark after Search ran from Start to Finish, indexed by Grid.Index:
// the route mkPath, the expanded mkClosed, the others reached mkOpen, the start
// mkStart and the finish mkFinish.
std::vector<std::uint8_t> GridSearchMarks(const TGrid& Grid, const TGridSearch& Search,
                                          TGridPoint Start, TGridPoint Finish);

// The marks written into a 56 x 56 map, so that the window's picture shows them.
void ApplyMarks(const TGrid& Grid, const std::vector<std::uint8_t>& Marks, TMap& Map);

// SPDX-License-Identifier: MIT
#include "GridInput.h"

#include "Arguments.h"
#include "BenchmarkGrid.h"
#include "Command.h"
#include "FileReader.h"
#include "MapFile.h"
#include "MapInput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace {

// Turns the names, cells and paths of a command line into the grid or map a search runs on, and a
// finished search into marks. LoadGridInput tells the two kinds of file apart by their first
// bytes, then fills a TGridInput with a grid, a map or both. GridSearchMarks later reduces the
// search to one byte per cell, which ApplyMarks copies into a map. The state shared between calls
// is the static buffer for the first map, which FreshMap gives out once and TMapRelease must
// recognise.
template <class T, std::size_t N>
std::string NameList(const std::array<T, N>& All, const char* (*Name)(T)) {
    std::string Out;
    // The last name is joined with "or", the others with commas: three names give "a, b or c", two
    // give "a or b".
    for (std::size_t I = 0; I < N; ++I)
        Out += (I == 0 ? "" : I + 1 == N ? " or " : ", ") + std::string(Name(All[I]));
    return Out;
}

std::string Cell(TGridPoint P) {
    return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")";
}

} // namespace

TRules ParseRules(const std::string& Option, const std::optional<std::string>& Text) {
    if (!Text)
        return TRules::AstarGrid;
    if (const std::optional<TRules> R = RulesNamed(*Text))
        return *R;
    throw EUsageError{Option + " wants " + NameList(AllRules, RulesName) + ", not '" + *Text + "'"};
}

TAlgorithm ParseAlgorithm(const std::string& Option, const std::string& Text) {
    if (const std::optional<TAlgorithm> A = AlgorithmNamed(Text))
        return *A;
    throw EUsageError{Option + " wants " + NameList(AllAlgorithms, AlgorithmName) + ", not '" +
                      Text + "'"};
}

std::vector<TAlgorithm> ParseAlgorithms(const std::string& Option,
                                        const std::optional<std::string>& Text) {
    if (!Text)
        return {TAlgorithm::AstarGrid};
    std::vector<TAlgorithm> Out;
    std::size_t From = 0;
    for (;;) {
        const std::size_t Comma = Text->find(',', From);
        // For "a,b" the first turn takes one character from 0, and the next starts at 2 and finds
        // no comma. Comma is then npos, and substr cuts the huge length down to the rest of the
        // text. A trailing comma leaves an empty last name, which is looked up like any other.
        const TAlgorithm A = ParseAlgorithm(Option, Text->substr(From, Comma - From));
        for (TAlgorithm B : Out)
            if (A == B)
                throw EUsageError{Option + " names " + AlgorithmName(A) + " twice"};
        Out.push_back(A);
        if (Comma == std::string::npos)
            return Out;
        From = Comma + 1;
    }
}

namespace {

// The first map of a run lies in the program's own zero-filled image: the
// system maps it untouched at start and takes it back at exit, without a call
// to map or unmap the half megabyte (a short call makes one map only). Later
// maps come from calloc, as this one is not cleared for reuse.
alignas(TMap) unsigned char FirstMap[sizeof(TMap)];
// Set once and never cleared, even when the first map is released. The atomic exchange in FreshMap
// lets one caller alone have the buffer if several threads ask at once.
std::atomic<bool> FirstMapTaken{false};

} // namespace

// The address tells where the map came from: the static buffer must not reach free, while any
// other map came from calloc. No destructor runs, which the assertion in FreshMap allows for.
void TMapRelease::operator()(TMap* Map) const {
    if (static_cast<void*>(Map) != static_cast<void*>(FirstMap))
        std::free(Map);
}

TMapOwner FreshMap() {
    static_assert(std::is_trivially_destructible_v<TMap>, "a map is released without its cells");
    // A cell is an aggregate whose every default is zero bits, so zeroed memory
    // already holds a map with every cell at its defaults; and calloc takes a block
    // this large fresh from the system, zero pages it neither clears nor touches.
    if (!FirstMapTaken.exchange(true))
        return TMapOwner(reinterpret_cast<TMap*>(FirstMap));
    void* Memory = std::calloc(1, sizeof(TMap));
    if (!Memory)
        throw std::bad_alloc();
    return TMapOwner(static_cast<TMap*>(Memory));
}

bool IsBenchmarkMapFile(const std::string& Path) {
    // Standard input is read once, as a map file.
    return !IsStandardStream(Path) && ReadRegularFilePrefix(Path, 4) == "type";
}

// Form matters for a map file only: a benchmark map always yields a grid and leaves Map null.
// Rules matter for a benchmark map only, where they decide how its terrain becomes a grid.
TGridInput LoadGridInput(const std::string& Path, TRules Rules,
                         const std::optional<std::string>& Start,
                         const std::optional<std::string>& Finish, TMapFileForm Form) {
    TGridInput In;
    // A named file is opened once for a map file: its first bytes, as many as a
    // map file has, tell a benchmark map and are the map file's whole content.
    const bool Named = !IsStandardStream(Path);
    const std::string Head = Named ? ReadRegularFilePrefix(Path, MapFileSize) : std::string();
    // An empty file or one shorter than four bytes compares unequal here and is taken for a map
    // file.
    In.Benchmark = Named && Head.compare(0, 4, "type") == 0;
    // This path goes from terrain codes to the grid without setting up a TMap. Standard input
    // asked for as a grid takes the path below instead, and so comes back with its Map filled too.
    if (!In.Benchmark && Named && Form == TMapFileForm::Grid) {
        TTerrainCodes Terrain{};
        LoadPlacedTerrain(Path, Start, Finish, Head, Terrain, In.Start, In.Finish);
        In.Grid = std::make_unique<TGrid>(GridFromTerrain(Terrain));
        return In;
    }
    if (!In.Benchmark) {
        In.Map = FreshMap();
        InitMap(*In.Map, In.Start, In.Finish);
        // Head spares a second read of a named file; standard input passes null because nothing
        // has been read from it yet.
        LoadPlacedMap(Path, Start, Finish, *In.Map, In.Start, In.Finish, Named ? &Head : nullptr);
        if (Form != TMapFileForm::Map)
            In.Grid = std::make_unique<TGrid>(GridFromMap(*In.Map));
        return In;
    }
    // Both points are required and parsed before the whole file is read, so bad usage is reported
    // without waiting for a large map.
    if (!Start || !Finish)
        throw EUsageError{std::string("a benchmark map has no start or finish of its own: give ") +
                          (!Start && !Finish ? "--start and --finish"
                           : !Start          ? "--start"
                                             : "--finish")};
    // The map's size is not known yet, so the coordinates are held to the largest side any grid
    // may have; the check against the real size follows once the grid exists.
    const TGridPoint S = ParseCoordinates("--start", *Start, MaxGridSide);
    const TGridPoint F = ParseCoordinates("--finish", *Finish, MaxGridSide);
    const TBenchmarkMap Source = ReadBenchmarkMap(Path);
    try {
        In.Grid = std::make_unique<TGrid>(GridFromBenchmark(Source, Rules));
    } catch (const std::invalid_argument& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    }
    // On a map 100 cells wide, --start 101,5 can pass the parsing above and is refused here. The
    // start is tested first, so it is the one named when both lie outside.
    for (const auto& [Option, P] : {std::pair<const char*, TGridPoint>{"--start", S},
                                    std::pair<const char*, TGridPoint>{"--finish", F}})
        if (!In.Grid->Contains(P))
            throw EUsageError{std::string(Option) + " " + Cell(P) + " lies outside the map, " +
                              std::to_string(In.Grid->Width()) + " x " +
                              std::to_string(In.Grid->Height()) + " cells"};
    In.Start = S;
    In.Finish = F;
    return In;
}

void CheckSearchRuns(const TGrid& Grid, TRules Rules, TAlgorithm Algorithm) {
    // An empty reason means that the search can run.
    const std::string Why = RefusalOf(Grid, Rules, Algorithm);
    if (!Why.empty())
        throw ECommandError{std::string("cannot run ") + AlgorithmName(Algorithm) + ": " + Why};
}

namespace {

// Takes the outcome of the wall tests, so that a grid and a map share one wording. Gives no line,
// one or two, the start's first.
std::vector<std::string> WallWarnings(bool StartWall, TGridPoint Start, bool FinishWall,
                                      TGridPoint Finish) {
    std::vector<std::string> Out;
    if (StartWall)
        Out.push_back("warning: the start " + Cell(Start) +
                      " is a wall; the search leaves it all the same");
    if (FinishWall)
        Out.push_back("warning: the finish " + Cell(Finish) +
                      " is a wall, which no search enters: no path can reach it");
    return Out;
}

} // namespace

std::vector<std::string> EndpointWarnings(const TGrid& Grid, TGridPoint Start, TGridPoint Finish) {
    return WallWarnings(!Grid.Passable(Start), Start, !Grid.Passable(Finish), Finish);
}

std::vector<std::string> EndpointWarnings(const TMap& Map, TGridPoint Start, TGridPoint Finish) {
    // The map is indexed by column first, with no range check here, so the points must already lie
    // on the map.
    const auto Wall = [&Map](TGridPoint P) { return Map[P.X][P.Y].Terrain == trWall; };
    return WallWarnings(Wall(Start), Start, Wall(Finish), Finish);
}

void PrintWarnings(const std::vector<std::string>& Lines) {
    for (const std::string& Line : Lines)
        std::fprintf(stderr, "astar-grid-cli: %s\n", Line.c_str());
}

// Search must have run on this same Grid. Later marks overwrite earlier ones, so the order
// matters: the route covers closed and open cells, then the ends cover the route. Where start and
// finish are one cell, the start's mark stays. With an empty route, the reached cells and the ends
// are still marked.
std::vector<std::uint8_t> GridSearchMarks(const TGrid& Grid, const TGridSearch& Search,
                                          TGridPoint Start, TGridPoint Finish) {
    std::vector<std::uint8_t> Marks(Grid.CellCount(), mkNone);
    for (int Y = 1; Y <= Grid.Height(); ++Y)
        for (int X = 1; X <= Grid.Width(); ++X)
            if (Search.Reached({X, Y}))
                Marks[Grid.Index({X, Y})] = Search.Closed({X, Y}) ? mkClosed : mkOpen;
    for (TGridPoint P : Search.RouteCells())
        Marks[Grid.Index(P)] = mkPath;
    Marks[Grid.Index(Finish)] = mkFinish;
    Marks[Grid.Index(Start)] = mkStart;
    return Marks;
}

// Marks must have been made for this Grid, whose Index orders them. The loops stop at the smaller
// of the two sizes: cells of a larger grid beyond MapSize are dropped, and map cells beyond a
// smaller grid keep their marks.
void ApplyMarks(const TGrid& Grid, const std::vector<std::uint8_t>& Marks, TMap& Map) {
    for (int Y = 1; Y <= Grid.Height() && Y <= MapSize; ++Y)
        for (int X = 1; X <= Grid.Width() && X <= MapSize; ++X)
            Map[X][Y].Mark = Marks[Grid.Index({X, Y})];
}

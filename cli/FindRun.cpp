// SPDX-License-Identifier: MIT
#include "FindRun.h"

#include "Arguments.h"
#include "Command.h"
#include "GridInput.h"
#include "GridRecord.h"
#include "JsonText.h"
#include "MapInput.h"
#include "Output.h"
#include "SearchRecord.h"
#include "SearchReport.h"
#include "SearchTrace.h"
#include "Stopwatch.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Runs one search for find and prints it as text lines or one JSON object. RunFindCommand parses
// the options, loads the input and picks one of two paths: RunGridFind works on a TGrid with any
// rules and algorithm, while the window's own search marks a TMap in place and is reported from
// its cells. Both paths share JsonHead and the character drawing, and print their parts in the
// same order, so a change to one report usually needs its twin changed too. PlainFindOptions
// stands before all this and turns simple command lines into the same TFindOptions without a
// parser.
char GridChar(std::uint8_t Terrain, std::uint8_t Mark) {
    switch (Mark) {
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
        // An unmarked cell shows its terrain, and a weight becomes its digit: terrain 3 gives '3'.
        // This holds for single-digit values only.
        return Terrain == trWall ? '#' : Terrain == trFree ? '.' : char('0' + Terrain);
    }
}

char GridChar(const TCell& C) {
    return GridChar(C.Terrain, C.Mark);
}

// The map is indexed column first and from 1, so a printed row fixes Y and walks X.
std::string GridRow(const TMap& Map, int Y) {
    std::string Row;
    for (int X = 1; X <= MapSize; ++X)
        Row += GridChar(Map[X][Y]);
    return Row;
}

nlohmann::ordered_json Point(TGridPoint P) {
    return {{"x", P.X}, {"y", P.Y}};
}

// What every search reports, as the JSON object begins.
struct TFindFigures {
    bool Found;
    // In steps, not cells, when RunGridFind fills it: a route of 5 cells has length 4.
    std::size_t PathLength;
    int Opened, Expanded;
    // Means something only when Found is true; JsonHead writes null otherwise.
    double PathCost;
    std::uint64_t Microseconds;
};

// The keys come out in the order they are set here, and callers append their own after them.
nlohmann::ordered_json JsonHead(const TFindOptions& O, TGridPoint Start, TGridPoint Finish,
                                const TFindFigures& R, const std::vector<std::string>& Lines,
                                const std::vector<std::string>& Trace) {
    nlohmann::ordered_json J;
    PutName(J, "file", O.Map);
    J["start"] = Point(Start);
    J["finish"] = Point(Finish);
    J["found"] = R.Found;
    J["path_length"] = R.PathLength;
    J["lines"] = Lines;
    // Without --trace the key is absent, which differs from an empty trace.
    if (O.Trace)
        J["trace"] = Trace;
    // A default-made JSON value is null, so a failed search gives "path_cost": null and not a
    // number that could pass for a cost.
    J["stats"] = {
        {"opened", R.Opened},
        {"expanded", R.Expanded},
        {"path_cost", R.Found ? nlohmann::ordered_json(R.PathCost) : nlohmann::ordered_json()},
        {"microseconds", R.Microseconds}};
    return J;
}

// Needs Map as the search left it: the rows and cells are read from the marks, G, F and parents
// stored in it.
nlohmann::ordered_json JsonReport(const TFindOptions& O, const TMap& Map, TGridPoint Start,
                                  TGridPoint Finish, const TFindResult& R,
                                  const std::vector<std::string>& Trace) {
    nlohmann::ordered_json J = JsonHead(
        O, Start, Finish, {R.Found, R.PathLength, R.Opened, R.Expanded, R.PathCost, R.Microseconds},
        R.Lines, Trace);
    if (O.Grid) {
        J["grid"] = nlohmann::ordered_json::array();
        for (int Y = 1; Y <= MapSize; ++Y)
            J["grid"].push_back(GridRow(Map, Y));
    }
    // Cells are listed column by column, X outermost, as in the text output, while the grid above
    // goes row by row.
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

// Any search on any grid: the same reports, read from the grid search's state.
int RunGridFind(const TFindOptions& O, const TGridInput& In, TRules Rules, TAlgorithm Algorithm,
                TOutput& Out) {
    const TGrid& Grid = *In.Grid;
    CheckSearchRuns(Grid, Rules, Algorithm);
    TGridSearch Search;
    // Done before the stopwatch starts, so preparing the search state is not part of the reported
    // time.
    Search.Prepare(Grid);
    const TStopwatch Watch;
    const TSearchOutcome R = Search.Run(Grid, In.Start, In.Finish, Rules, Algorithm);
    const TSpan Span = Watch.Elapsed();
    const std::uint64_t Ms = Span.Milliseconds, Us = Span.Microseconds;
    const std::vector<TGridPoint> Route = Search.RouteCells();
    // The empty case is tested first because size() is unsigned and 0 - 1 would wrap to a huge
    // length. A route of one cell also gives 0, so only Found tells whether there is a path.
    const std::size_t Length = Route.empty() ? 0 : Route.size() - 1;
    const std::vector<std::string> Lines = FindLogLines(R.Found, Length, Ms);
    // Empty unless --grid or --cells asks for it; Row and the cell loop below index it only under
    // those same flags.
    const std::vector<std::uint8_t> Marks = O.Grid || O.Cells
                                                ? GridSearchMarks(Grid, Search, In.Start, In.Finish)
                                                : std::vector<std::uint8_t>();

    // The trace and the cells' F come from a recorded search of its own, so that
    // the timed search is the quiet one.
    std::vector<std::string> Trace;
    std::unordered_map<std::size_t, double> Fs;
    if (O.Trace || O.Cells) {
        // A second search object, so that Search still holds the timed run's G values and parents
        // for the cells below.
        TGridSearch Recorded;
        const TSearchRecord Record =
            RecordGridSearch(Grid, In.Start, In.Finish, Rules, Algorithm, Recorded);
        if (O.Trace)
            Trace = TraceLines(Record, O.Exact);
        // Later events overwrite earlier ones, so a cell opened with F 12.5 and improved to 11
        // keeps 11, its last value.
        for (const TSearchEvent& E : Record.Events)
            if (E.Kind == TSearchEventKind::Opened || E.Kind == TSearchEventKind::Improved)
                Fs[Grid.Index(E.Cell)] = E.F;
    }
    const auto Row = [&](int Y) {
        std::string Text;
        for (int X = 1; X <= Grid.Width(); ++X)
            Text += GridChar(Grid.Terrain({X, Y}), Marks[Grid.Index({X, Y})]);
        return Text;
    };
    struct TCellLine {
        TGridPoint P;
        std::uint8_t Mark;
        double G, F;
        TGridPoint Parent;
    };
    // Gathered once, before the output form is chosen, so that JSON and text list the same cells.
    std::vector<TCellLine> Cells;
    if (O.Cells)
        for (int X = 1; X <= Grid.Width(); ++X)
            for (int Y = 1; Y <= Grid.Height(); ++Y) {
                const std::uint8_t Mark = Marks[Grid.Index({X, Y})];
                // A mark alone is not enough: G and Parent are asked only of cells the search
                // reached.
                if (Mark == mkNone || !Search.Reached({X, Y}))
                    continue;
                const auto F = Fs.find(Grid.Index({X, Y}));
                // The start is given NoPoint as its parent without asking the search.
                const bool IsStart = PointsEqual({X, Y}, In.Start);
                Cells.push_back({{X, Y},
                                 Mark,
                                 Search.G({X, Y}),
                                 F == Fs.end() ? 0.0 : F->second,
                                 IsStart ? NoPoint : Search.Parent({X, Y})});
            }

    const int Status = R.Found ? ExitFound : ExitNoPath;
    // JSON replaces all the text output; the stats are in it with or without --stats.
    if (O.Json) {
        nlohmann::ordered_json J =
            JsonHead(O, In.Start, In.Finish,
                     {R.Found, Length, R.Opened, R.Expanded, R.PathCost, Us}, Lines, Trace);
        // These four keys are written on this path only; JsonReport has no counterpart for them.
        J["algorithm"] = AlgorithmName(Algorithm);
        J["rules"] = RulesName(Rules);
        J["width"] = Grid.Width();
        J["height"] = Grid.Height();
        if (O.Grid) {
            J["grid"] = nlohmann::ordered_json::array();
            for (int Y = 1; Y <= Grid.Height(); ++Y)
                J["grid"].push_back(Row(Y));
        }
        if (O.Cells) {
            J["cells"] = nlohmann::ordered_json::array();
            for (const TCellLine& C : Cells)
                J["cells"].push_back({{"x", C.P.X},
                                      {"y", C.P.Y},
                                      {"mark", C.Mark},
                                      {"g", C.G},
                                      {"f", C.F},
                                      {"parent", Point(C.Parent)}});
        }
        Out.Line(JsonLine(J));
        return Status;
    }
    for (const std::string& Line : Trace)
        Out.Line(Line);
    for (const std::string& Line : Lines)
        Out.Line(Line);
    if (O.Stats) {
        Out.Line(Format("cells opened: %d", R.Opened));
        Out.Line(Format("cells expanded: %d", R.Expanded));
        // 17 significant digits are enough to read back the same double.
        Out.Line(R.Found ? Format("path cost: %.17g", R.PathCost) : "path cost: none");
        Out.Line(Format("search time: %llu us", static_cast<unsigned long long>(Us)));
    }
    if (O.Grid)
        for (int Y = 1; Y <= Grid.Height(); ++Y)
            Out.Line(Row(Y));
    // Cells is empty without --cells, so no flag is tested here.
    for (const TCellLine& C : Cells)
        Out.Line(
            Format("%d %d %d %a %a %d %d", C.P.X, C.P.Y, C.Mark, C.G, C.F, C.Parent.X, C.Parent.Y));
    return Status;
}

} // namespace

// Options are parsed before the map is loaded, so a bad rule or algorithm name is reported without
// reading the file.
int RunFindCommand(const TFindOptions& O, TOutput& Out) {
    if (O.Map.empty())
        throw EUsageError{"find wants one map file"};
    const TRules Rules = ParseRules("--rules", O.Rules);
    const TAlgorithm Algorithm =
        O.Algorithm ? ParseAlgorithm("--algorithm", *O.Algorithm) : TAlgorithm::AstarGrid;
    // The window's search leaves the same lines, counts and cost on a grid of a map
    // file's field as on the window's map itself, event for event; only what reads
    // a map file's cells (the JSON report, the rows, the cells, the trace) reads them
    // from the map. A benchmark map is a grid only.
    const bool OnMap = Rules == TRules::AstarGrid && Algorithm == TAlgorithm::AstarGrid &&
                       (O.Json || O.Grid || O.Cells || O.Trace);
    TGridInput In = LoadGridInput(O.Map, Rules, O.Start, O.Finish,
                                  OnMap ? TMapFileForm::Map : TMapFileForm::Grid);
    // A benchmark map goes this way even when OnMap is true, since the code below needs In.Map. So
    // does a plain call, or one with only --stats.
    if (In.Benchmark || !OnMap) {
        PrintWarnings(EndpointWarnings(*In.Grid, In.Start, In.Finish));
        return RunGridFind(O, In, Rules, Algorithm, Out);
    }
    PrintWarnings(EndpointWarnings(*In.Map, In.Start, In.Finish));

    // The window's search on its own map, timed as the window times it.
    TMap& Map = *In.Map;
    const TGridPoint Start = In.Start, Finish = In.Finish;

    // The trace comes from a search of its own on a copy, so that the timed
    // search is the one the window runs.
    std::vector<std::string> Trace;
    // Comes before RunFind, so the copy is taken from the map as loaded, not from one already
    // searched.
    if (O.Trace)
        Trace = TraceLines(TRecordedSearch(Map, Start, Finish).Record(), O.Exact);
    const TFindResult R = RunFind(Map, Start, Finish);
    const int Status = R.Found ? ExitFound : ExitNoPath;
    if (O.Json) {
        Out.Line(JsonLine(JsonReport(O, Map, Start, Finish, R, Trace)));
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

// An empty result is no error: it means the words are not a plain form and the parser must read
// them. Anything doubtful therefore returns nullopt, with no message.
std::optional<TFindOptions> PlainFindOptions(int Argc, char** Argv) {
    if (Argc < 3 || std::strcmp(Argv[1], "find") != 0)
        return std::nullopt;
    TFindOptions O;
    bool HaveMap = false;
    // The tables point into O, so a match writes its field directly; an optional that is already
    // set also shows that the option was given before.
    const std::pair<const char*, std::optional<std::string>*> Valued[] = {
        {"--start", &O.Start},
        {"--finish", &O.Finish},
        {"--rules", &O.Rules},
        {"--algorithm", &O.Algorithm}};
    const std::pair<const char*, bool*> Flags[] = {{"--grid", &O.Grid},   {"--cells", &O.Cells},
                                                   {"--stats", &O.Stats}, {"--json", &O.Json},
                                                   {"--trace", &O.Trace}, {"--exact", &O.Exact}};
    // A word the parser might read as anything but a value: an option, a
    // command's name, nothing at all.
    const auto Plain = [](const char* Word) {
        // A map file named like a command, as in "find gen", is left to the parser.
        for (const char* Command : {"find", "render", "gen", "import", "batch"})
            if (std::strcmp(Word, Command) == 0)
                return false;
        // A value such as -1,5 starts with a dash and so is not plain either.
        return Word[0] != '\0' && Word[0] != '-';
    };
    for (int I = 2; I < Argc; ++I) {
        const char* Word = Argv[I];
        if (Plain(Word)) {
            // A second map name, as in "find a b", is not a plain form.
            if (HaveMap)
                return std::nullopt;
            O.Map = Word;
            HaveMap = true;
            continue;
        }
        bool Known = false;
        for (const auto& [Name, Value] : Valued)
            if (std::strcmp(Word, Name) == 0) {
                // Given twice, without a value, or followed by a word that is not plain: the
                // parser decides. The form --start=3,4 matches no name and ends up there too.
                if (*Value || I + 1 >= Argc || !Plain(Argv[I + 1]))
                    return std::nullopt;
                *Value = Argv[++I];
                Known = true;
            }
        for (const auto& [Name, Flag] : Flags)
            if (std::strcmp(Word, Name) == 0) {
                // A repeated flag is left to the parser, like a repeated option.
                if (*Flag)
                    return std::nullopt;
                *Flag = true;
                Known = true;
            }
        if (!Known)
            return std::nullopt;
    }
    // The same dependency the parser is given: --exact needs --trace. It can be tested only after
    // the loop, as the two may come in either order.
    if (!HaveMap || (O.Exact && !O.Trace))
        return std::nullopt;
    // Only the shape of the command line was checked; RunFindCommand still rejects a bad cell,
    // rule or algorithm.
    return O;
}

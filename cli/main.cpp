// astar-grid-cli: runs the program's search on map files, for experiments without
// the window. It prints the same log lines the window appends for a Find.
#include "FileError.h"
#include "MapFile.h"
#include "PathFinder.h"
#include "SearchReport.h"

#ifdef ASTAR_HAVE_RENDER
#include "Render.h"
#endif

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Parses the command line into a TOptions, runs find or render on one map file and turns the
// outcome into an exit status. Problems travel as exceptions: a TUsageError ends in the message
// plus the usage text, an EInOutError in a message naming the file, and both give status 2. The
// find command collects its output in a string, which main writes only after the command has
// returned, so a failed load leaves stdout empty.
constexpr int ExitFound = 0;
constexpr int ExitNoPath = 1;
constexpr int ExitError = 2;

const char* const Usage =
    "Usage:\n"
    "  astar-grid-cli find MAP [--start X,Y] [--finish X,Y] [--grid] [--cells] [--stats]\n"
#ifdef ASTAR_HAVE_RENDER
    "  astar-grid-cli render MAP OUT.png [--find] [--start X,Y] [--finish X,Y]\n"
#endif
    "  astar-grid-cli --help | --version\n"
    "\n"
    "find     loads MAP (a 6272-byte map file), searches from its start cell to its finish\n"
    "         cell (or the cells given) and prints the lines the window's log would get.\n"
    "         --grid   the map afterwards, one line per row: * path, o open, x closed,\n"
    "                  S start, F finish, else # wall, 1..5 weights, . free\n"
    "         --cells  every marked cell: X Y MARK G F PARENT_X PARENT_Y (G, F exact, %a)\n"
    "         --stats  cells opened and expanded, the path's cost, the search time in us\n"
#ifdef ASTAR_HAVE_RENDER
    "render   writes the 561 x 561 picture the window shows for MAP, after a Find with --find\n"
#endif
    "\n"
    "Coordinates are 1..56, X the column from the left, Y the row from the top.\n"
    "Exit status: 0 a path was found (or a picture written), 1 no path exists,\n"
    "2 bad usage or a map that cannot be read.\n";

// Thrown while the arguments are parsed and caught in main, before a map is touched.
struct TUsageError {
    std::string Text;
};

// Files keeps the plain arguments in order: the map at 0 and, for render, the picture at 1.
// ParseArguments checks the count, so later code indexes it without looking.
struct TOptions {
    std::string Command;
    std::vector<std::string> Files;
    std::optional<TGridPoint> Start, Finish;
    bool Grid = false, Cells = false, Stats = false, Find = false;
};

// Tail catches trailing text: "12,7" converts two items and passes, "12,7x" converts three and
// "12" only one, so both are refused. The range check matters because the point later replaces the
// map's own start or finish.
TGridPoint ParsePoint(const std::string& Option, const std::string& Text) {
    int X = 0, Y = 0;
    char Tail = 0;
    if (std::sscanf(Text.c_str(), "%d,%d%c", &X, &Y, &Tail) != 2 || X < 1 || X > MapSize || Y < 1 ||
        Y > MapSize)
        throw TUsageError{Option + " wants X,Y with both in 1..56, not '" + Text + "'"};
    return {X, Y};
}

TOptions ParseArguments(int Argc, char** Argv) {
    TOptions O;
    if (Argc < 2)
        throw TUsageError{"no command given"};
    O.Command = Argv[1];
    for (int i = 2; i < Argc; ++i) {
        const std::string A = Argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as a
        // file name. An option at the very end has no value and throws.
        auto Value = [&]() -> std::string {
            if (i + 1 >= Argc)
                throw TUsageError{A + " wants a value"};
            return Argv[++i];
        };
        // Each flag is tied to its command, so --grid after render falls through to the unknown
        // option error. A lone "-" is not taken as an option and lands in Files.
        if (A == "--start")
            O.Start = ParsePoint(A, Value());
        else if (A == "--finish")
            O.Finish = ParsePoint(A, Value());
        else if (A == "--grid" && O.Command == "find")
            O.Grid = true;
        else if (A == "--cells" && O.Command == "find")
            O.Cells = true;
        else if (A == "--stats" && O.Command == "find")
            O.Stats = true;
        else if (A == "--find" && O.Command == "render")
            O.Find = true;
        else if (A.size() > 1 && A[0] == '-')
            throw TUsageError{"unknown option " + A};
        else
            O.Files.push_back(A);
    }
    const std::size_t Want = O.Command == "render" ? 2 : 1;
    if (O.Command != "find" && O.Command != "render")
        throw TUsageError{"unknown command " + O.Command};
#ifndef ASTAR_HAVE_RENDER
    if (O.Command == "render")
        throw TUsageError{"this build has no picture renderer"};
#endif
    if (O.Files.size() != Want)
        throw TUsageError{O.Command +
                          (Want == 1 ? " wants one map file" : " wants MAP and OUT.png")};
    return O;
}

// The mark wins over the terrain, so a weighted cell on the path shows as '*'. Walls and free
// cells are picked out before the digit is formed, which leaves a terrain value of 3 to print as
// '3'.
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

// The attribute lets the compiler check the arguments against the pattern, as it does for printf.
std::string Format(const char* Pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* Pattern, ...) {
    va_list Args;
    va_start(Args, Pattern);
    // vsnprintf cuts anything beyond 255 characters, so a longer pattern needs a larger buffer.
    char Buffer[256];
    std::vsnprintf(Buffer, sizeof Buffer, Pattern, Args);
    va_end(Args);
    return Buffer;
}

// Loads the map, then lets --start and --finish replace what the file gave. The check for missing
// cells comes last, so a map without a start is accepted when the option supplies one.
void LoadPlaced(const TOptions& O, TMap& Map, TGridPoint& Start, TGridPoint& Finish) {
    LoadMapFile(O.Files[0], Map, Start, Finish);
    if (O.Start)
        Start = *O.Start;
    if (O.Finish)
        Finish = *O.Finish;
    const bool NoStart = PointsEqual(Start, NoPoint), NoFinish = PointsEqual(Finish, NoPoint);
    if (NoStart || NoFinish)
        throw EInOutError(0,
                          std::string("the map has no ") +
                              (NoStart && NoFinish ? "start and no finish cell"
                               : NoStart           ? "start cell"
                                                   : "finish cell") +
                              "; place them or give --start X,Y and --finish X,Y",
                          TFileStage::Read);
}

int RunFindCommand(const TOptions& O, std::string& Out) {
    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    LoadPlaced(O, Map, Start, Finish);

    const TFindResult R = RunFind(Map, Start, Finish);
    // The report lines come first, then statistics, grid and cells, whatever the order of the
    // options.
    for (const std::string& Line : R.Lines)
        Out += Line + "\n";
    if (O.Stats) {
        Out += Format("cells opened: %d\n", R.Opened);
        Out += Format("cells expanded: %d\n", R.Expanded);
        // Seventeen significant digits are enough to read the same double back.
        Out += R.Found ? Format("path cost: %.17g\n", R.PathCost) : "path cost: none\n";
        Out += Format("search time: %llu us\n", static_cast<unsigned long long>(R.Microseconds));
    }
    // Y is the outer loop so that each output line is one row, although the map is indexed by
    // column first. The cell list below runs column by column instead.
    if (O.Grid)
        for (int Y = 1; Y <= MapSize; ++Y) {
            for (int X = 1; X <= MapSize; ++X)
                Out += GridChar(Map[X][Y]);
            Out += '\n';
        }
    if (O.Cells)
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y) {
                const TCell& C = Map[X][Y];
                // Only marked cells are listed. %a prints the binary value without rounding; 10
                // may appear as 0x1.4p+3.
                if (C.Mark != mkNone)
                    Out += Format("%d %d %d %a %a %d %d\n", X, Y, C.Mark, C.G, C.F, C.Parent.X,
                                  C.Parent.Y);
            }
    return R.Found ? ExitFound : ExitNoPath;
}

#ifdef ASTAR_HAVE_RENDER
int RunRenderCommand(const TOptions& O) {
    auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    // Only a search needs both end cells, so without --find the map is loaded directly and a
    // missing start or finish is not reported by LoadPlaced.
    if (O.Find) {
        LoadPlaced(O, Map, Start, Finish);
        RunFind(Map, Start, Finish);
    } else {
        LoadMapFile(O.Files[0], Map, Start, Finish);
    }
    // Caught here so that the message names the picture; the handler in main would name the map.
    try {
        WritePicturePng(Map, O.Files[1]);
    } catch (const EInOutError& E) {
        std::fprintf(stderr, "astar-grid-cli: %s: %s\n", O.Files[1].c_str(), E.what());
        return ExitError;
    }
    return ExitFound;
}
#endif

} // namespace

int main(int Argc, char** Argv) {
    std::signal(SIGXFSZ, SIG_IGN); // a file-size limit is an error to report, not a crash
    // Handled before ParseArguments, which would take "--help" for a command name.
    if (Argc == 2 && (std::string(Argv[1]) == "--help" || std::string(Argv[1]) == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Argc == 2 && std::string(Argv[1]) == "--version") {
        std::puts("astar-grid-cli " ASTAR_VERSION);
        return 0;
    }
    // Declared outside the try blocks because the last handler still needs the map's name from it.
    TOptions O;
    try {
        O = ParseArguments(Argc, Argv);
    } catch (const TUsageError& E) {
        std::fprintf(stderr, "astar-grid-cli: %s\n\n%s", E.Text.c_str(), Usage);
        return ExitError;
    }
    try {
        std::string Out;
        int Status = ExitFound;
        if (O.Command == "find")
            Status = RunFindCommand(O, Out);
#ifdef ASTAR_HAVE_RENDER
        else
            Status = RunRenderCommand(O);
#endif
        std::fwrite(Out.data(), 1, Out.size(), stdout);
        // stdout is buffered, so a full disk may show up only at the flush. The status then
        // becomes 2 even if a path was found.
        if (std::fflush(stdout) != 0) {
            std::perror("astar-grid-cli: stdout");
            return ExitError;
        }
        return Status;
    } catch (const EInOutError& E) {
        std::fprintf(stderr, "astar-grid-cli: %s: %s\n", O.Files[0].c_str(), E.what());
        return ExitError;
    }
}

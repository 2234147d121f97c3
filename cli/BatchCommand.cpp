// batch MAP... / batch --scen FILE.scen: one row per map or scenario.
#include "Arguments.h"
#include "Batch.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "FileReader.h"
#include "MapInput.h"
#include "Output.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct TBatchOptions {
    std::vector<std::string> Maps;
    std::optional<std::string> Jobs, Scenarios, BenchMap, At;
    std::string Format = "csv";
};

constexpr int MaxJobs = 1024;

int DefaultJobs() {
    const unsigned Cores = std::thread::hardware_concurrency();
    return Cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(Cores, MaxJobs));
}

// A bar on stderr, redrawn at most ten times a second, only when stderr is a
// terminal: a log file or a pipe gets nothing.
class TProgressBar {
public:
    explicit TProgressBar(std::size_t Total) : Total(Total), Shown(isatty(STDERR_FILENO) == 1) {}
    ~TProgressBar() {
        if (Shown && Drawn)
            std::fputs("\r\033[K", stderr);
    }
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    bool Active() const { return Shown; }
    void Update(std::size_t Done) {
        const auto Now = std::chrono::steady_clock::now();
        if (!Shown || (Drawn && Now - Last < std::chrono::milliseconds(100)))
            return;
        Last = Now;
        Drawn = true;
        constexpr std::size_t Width = 40;
        const std::size_t Filled = Total == 0 ? Width : Done * Width / Total;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(Filled, '#').c_str(),
                     std::string(Width - Filled, '.').c_str(), Done, Total);
        std::fflush(stderr);
    }

private:
    std::size_t Total;
    bool Shown;
    bool Drawn = false;
    std::chrono::steady_clock::time_point Last;
};

bool Exists(const std::string& Path) {
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0;
}

// The map a scenario names, looked for beside the scenario file (by its path
// there, then by its bare name), then from the current folder.
std::string FindScenarioMap(const std::string& ScenarioFile, const std::string& Name) {
    const std::size_t Slash = ScenarioFile.find_last_of('/');
    const std::string Folder = Slash == std::string::npos ? "" : ScenarioFile.substr(0, Slash + 1);
    const std::size_t NameSlash = Name.find_last_of('/');
    const std::string Bare = NameSlash == std::string::npos ? Name : Name.substr(NameSlash + 1);
    for (const std::string& Candidate : {Folder + Name, Folder + Bare, Name})
        if (Exists(Candidate))
            return Candidate;
    return Folder + Name;
}

struct TWindow {
    std::string Path;
    int Width = 0, Height = 0;
    std::shared_ptr<const TMap> Map;
};

std::vector<TBatchJob> ScenarioJobs(const TBatchOptions& O) {
    const std::string& File = *O.Scenarios;
    std::vector<TScenario> Scenarios;
    try {
        Scenarios = ParseScenarios(ReadRegularFile(File, MaxBenchmarkFileBytes));
    } catch (const EInOutError& E) {
        throw ECommandError{FileMessage(File, E.what())};
    } catch (const EFormatError& E) {
        throw ECommandError{FileMessage(File, E.what())};
    }
    const TGridPoint Corner = O.At ? ParseCorner("--at", *O.At) : TGridPoint{1, 1};

    // Each benchmark map is read and cut once, however many scenarios use it.
    std::map<std::string, TWindow> Windows;
    const auto WindowFor = [&](const std::string& Name) -> const TWindow& {
        const std::string Path = O.BenchMap ? *O.BenchMap : FindScenarioMap(File, Name);
        auto Found = Windows.find(Path);
        if (Found != Windows.end())
            return Found->second;
        const TBenchmarkMap Source = ReadBenchmarkMap(Path);
        auto Map = std::make_shared<TMap>();
        try {
            CutWindow(Source, Corner, *Map);
        } catch (const std::invalid_argument& E) {
            throw ECommandError{FileMessage(Path, E.what())};
        }
        return Windows[Path] = TWindow{Path, Source.Width, Source.Height, std::move(Map)};
    };

    std::vector<TBatchJob> Jobs;
    std::size_t Outside = 0;
    for (const TScenario& S : Scenarios) {
        const TWindow& W = WindowFor(S.MapName);
        TBatchJob Job;
        Job.Name = File + ":" + std::to_string(S.Line);
        Job.Map = W.Map;
        Job.Start = WindowCell(S.Start, Corner);
        Job.Finish = WindowCell(S.Goal, Corner);
        if (PointsEqual(Job.Start, NoPoint) || PointsEqual(Job.Finish, NoPoint)) {
            ++Outside;
            continue;
        }
        if (S.MapWidth != W.Width || S.MapHeight != W.Height)
            Job.Error = Format("the scenario is for a %d x %d map; %s is %d x %d", S.MapWidth,
                               S.MapHeight, W.Path.c_str(), W.Width, W.Height);
        Jobs.push_back(std::move(Job));
    }
    if (Outside > 0)
        std::fprintf(stderr,
                     "astar-grid-cli: %s: %zu of %zu scenarios have a start or goal outside the "
                     "window at %d,%d and are left out\n",
                     File.c_str(), Outside, Scenarios.size(), Corner.X, Corner.Y);
    return Jobs;
}

int RunBatchCommand(const TBatchOptions& O, TOutput& Out) {
    if (O.Scenarios && !O.Maps.empty())
        throw EUsageError{"batch takes map files or --scen FILE.scen, not both"};
    if (!O.Scenarios && O.Maps.empty())
        throw EUsageError{"batch wants map files or --scen FILE.scen"};
    if (!O.Scenarios && (O.BenchMap || O.At))
        throw EUsageError{std::string(O.BenchMap ? "--map" : "--at") + " goes with --scen"};
    if (O.Format != "csv" && O.Format != "jsonl")
        throw EUsageError{"--format wants csv or jsonl, not '" + O.Format + "'"};
    const TRowFormat Format = O.Format == "csv" ? TRowFormat::Csv : TRowFormat::Jsonl;
    const int Threads = O.Jobs ? ParseCount("--jobs", *O.Jobs, MaxJobs) : DefaultJobs();

    std::vector<TBatchJob> Jobs;
    if (O.Scenarios) {
        Jobs = ScenarioJobs(O);
    } else {
        for (const std::string& Path : O.Maps) {
            TBatchJob Job;
            Job.Name = Path;
            Job.MapFile = Path;
            Jobs.push_back(std::move(Job));
        }
    }

    if (Format == TRowFormat::Csv)
        Out.Line(RowHeader(Format));
    std::size_t Failed = 0;
    TProgressBar Bar(Jobs.size());
    RunBatch(
        Jobs, Threads,
        [&](const TBatchRow& Row) {
            Failed += !Row.Error.empty();
            Out.Line(RowText(Row, Format));
        },
        Bar.Active() ? std::function<void(std::size_t)>([&](std::size_t Done) { Bar.Update(Done); })
                     : nullptr);
    return Failed == 0 ? ExitFound : ExitNoPath;
}

} // namespace

TCommand AddBatchCommand(CLI::App& Root) {
    auto O = std::make_shared<TBatchOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "batch", "Search every map file given, or every scenario of a benchmark scenario file "
                 "inside the imported window, and print one row for each: file, start, finish, "
                 "found, path length, path cost, the cheapest cost, their ratio, cells opened "
                 "and expanded, search microseconds, error.");
    Sub->add_option("MAP", O->Maps, "map files, each with its start and finish")->type_name("");
    Sub->add_option("--jobs", O->Jobs,
                    "threads to run on (default: the cores); the rows are the same, and in the "
                    "same order, for any number")
        ->type_name("N");
    Sub->add_option("--format", O->Format, "csv (with a header line, the default) or jsonl")
        ->type_name("csv|jsonl");
    Sub->add_option("--scen", O->Scenarios,
                    "a benchmark scenario file: its scenarios whose start and goal lie inside "
                    "the window, coordinates counted from 0 there and from 1 here")
        ->type_name("FILE.scen");
    Sub->add_option("--map", O->BenchMap,
                    "with --scen: the benchmark map (default: the one each scenario names, "
                    "looked for beside the scenario file)")
        ->type_name("BENCH.map");
    Sub->add_option("--at", O->At, "with --scen: the window's top-left cell, as for import")
        ->type_name("X,Y");
    Sub->footer("The cheapest cost is an exact Dijkstra search over the same step costs; the "
                "ratio is path cost / cheapest cost. A progress bar goes to stderr when it is "
                "a terminal.\n"
                "Exit status: 0 every map was searched (found or not), 1 some map could not be "
                "read (its row gives the error), 2 bad usage or output that cannot be written.");
    return {Sub, [O](TOutput& Out) { return RunBatchCommand(*O, Out); }};
}

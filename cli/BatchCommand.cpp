// SPDX-License-Identifier: MIT
// batch MAP... / batch --scen FILE.scen: one row per map or scenario.
#include "Arguments.h"
#include "Batch.h"
#include "BenchmarkGrid.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "FileReader.h"
#include "GridInput.h"
#include "MapInput.h"
#include "Output.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct TBatchOptions {
    std::vector<std::string> Maps;
    std::optional<std::string> Jobs, Scenarios, BenchMap, At, Rules, Algorithms, Shard;
    std::string Format = "csv";
    bool Quiet = false;
};

// What each input is searched with, and the part of the inputs this run takes.
struct TBatchWork {
    TRules Rules = TRules::AstarGrid;
    std::vector<TAlgorithm> Algorithms{TAlgorithm::AstarGrid};
    std::size_t Shard = 1, Shards = 1; // the Shard-th of Shards equal parts, from 1

    // Inputs From..To - 1 of Total: the Shard-th of Shards runs of consecutive
    // inputs, as equal as whole inputs allow.
    std::size_t From(std::size_t Total) const { return Total * (Shard - 1) / Shards; }
    std::size_t To(std::size_t Total) const { return Total * Shard / Shards; }

    // One job per search, side by side.
    void Add(TBatchJob Job, std::vector<TBatchJob>& Jobs) const {
        Job.Rules = Rules;
        for (TAlgorithm A : Algorithms) {
            Job.Algorithm = A;
            Jobs.push_back(Job);
        }
    }
};

// --shard K/N: K in 1..N.
void ParseShard(const std::string& Text, TBatchWork& Work) {
    const std::size_t Slash = Text.find('/');
    const auto Whole = [](const std::string& Part) -> std::size_t {
        if (Part.empty() || Part.size() > 7 ||
            Part.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return static_cast<std::size_t>(std::stoul(Part));
    };
    const std::size_t K = Slash == std::string::npos ? 0 : Whole(Text.substr(0, Slash));
    const std::size_t N = Slash == std::string::npos ? 0 : Whole(Text.substr(Slash + 1));
    if (K < 1 || N < 1 || K > N)
        throw EUsageError{"--shard wants K/N: the K-th of N parts, 1 <= K <= N, not '" + Text +
                          "'"};
    Work.Shard = K;
    Work.Shards = N;
}

constexpr int MaxJobs = 1024;

int DefaultJobs() {
    const unsigned Cores = std::thread::hardware_concurrency();
    return Cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(Cores, MaxJobs));
}

// Whether descriptors A and B are the same terminal.
bool SameTerminal(int A, int B) {
    struct stat SA {
    }, SB{};
    return isatty(A) == 1 && isatty(B) == 1 && ::fstat(A, &SA) == 0 && ::fstat(B, &SB) == 0 &&
           SA.st_rdev == SB.st_rdev;
}

// A bar on stderr, redrawn at most ten times a second, only when stderr is a
// terminal that can move the cursor back (not TERM=dumb) and --quiet was not
// given: a log file or a pipe gets nothing. When the rows go to the same
// terminal, the bar leaves its line before rows are written and is drawn again
// below them.
class TProgressBar {
public:
    TProgressBar(std::size_t Total, bool Quiet)
        : Total(Total), Shown(!Quiet && isatty(STDERR_FILENO) == 1 && !DumbTerminal()),
          Shared(Shown && SameTerminal(STDOUT_FILENO, STDERR_FILENO)) {}
    ~TProgressBar() { Clear(); }
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;

    bool Active() const { return Shown; }
    // Takes the bar off its line, before a row reaches the same terminal.
    void Clear() {
        if (!Visible)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        Visible = false;
    }
    void Update(std::size_t Done, TOutput& Out) {
        const auto Now = std::chrono::steady_clock::now();
        if (!Shown || (Drawn && Now - Last < std::chrono::milliseconds(100)))
            return;
        if (Shared) {
            Clear();
            Out.Flush(); // the rows first, then the bar below them
        }
        Last = Now;
        Drawn = Visible = true;
        constexpr std::size_t Width = 40;
        const std::size_t Filled = Total == 0 ? Width : std::min(Done, Total) * Width / Total;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(Filled, '#').c_str(),
                     std::string(Width - Filled, '.').c_str(), Done, Total);
        std::fflush(stderr);
    }
    bool SharesTerminal() const { return Shared; }

private:
    static bool DumbTerminal() {
        const char* Term = std::getenv("TERM");
        return Term && std::string(Term) == "dumb";
    }
    std::size_t Total;
    bool Shown;
    bool Shared;
    bool Drawn = false;
    bool Visible = false;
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
    std::shared_ptr<const TMap> Map;   // the window, with --at
    std::shared_ptr<const TGrid> Grid; // the whole map
};

// The scenarios of a file, read twice: once to check every line and to learn
// where each map is named last, then as the run goes, a chunk at a time. A map
// is read and cut when a scenario first names it and dropped after the last
// one, so memory holds the jobs in flight and the maps still to come, never
// the whole file.
class TScenarioSource : public TBatchSource {
public:
    TScenarioSource(const TBatchOptions& O, const TBatchWork& Work)
        : O(O), Work(Work), File(*O.Scenarios), Whole(!O.At),
          Corner(O.At ? ParseCorner("--at", *O.At) : TGridPoint{1, 1}) {
        std::size_t Count = 0;
        std::vector<bool> Leaves;
        ForEachScenario([&](const TScenario& S) {
            LastUse[PathOf(S.MapName)] = Count++;
            Leaves.push_back(Left(S));
        });
        Total = Count;
        From = Work.From(Total);
        To = Work.To(Total);
        for (std::size_t I = From; I < To; ++I)
            Outside += Leaves[I];
    }

    std::size_t Total = 0;   // scenarios in the file
    std::size_t From = 0;    // this run's first scenario ...
    std::size_t To = 0;      // ... and the one after its last
    std::size_t Outside = 0; // of this run's, with a start or goal outside the window
    std::size_t Rows() const { return (To - From - Outside) * Work.Algorithms.size(); }
    TGridPoint WindowCorner() const { return Corner; }

    bool Take(std::size_t Count, std::vector<TBatchJob>& Jobs) override {
        const std::size_t Before = Jobs.size();
        try {
            if (!Lines)
                Lines = std::make_unique<TTextLines>(File, MaxBenchmarkFileBytes);
            std::string_view Line;
            while (Jobs.size() - Before < Count && Lines->Next(Line)) {
                const std::optional<TScenario> S = Parser.Take(Line);
                if (S)
                    Add(*S, Jobs);
            }
        } catch (const EFormatError& E) {
            throw ECommandError{FileMessage(File, E.what())}; // changed since the first reading
        }
        return Jobs.size() > Before;
    }

private:
    void Add(const TScenario& S, std::vector<TBatchJob>& Jobs) {
        const std::size_t Index = Ordinal++;
        if (Index < From || Index >= To)
            return;
        const TWindow W = WindowFor(S.MapName);
        if (LastUse[W.Path] == Index)
            Windows.erase(W.Path);
        if (Left(S))
            return;
        TBatchJob Job;
        Job.Name = File + ":" + std::to_string(S.Line);
        Job.Optimal = S.Optimal;
        if (Whole) {
            Job.Grid = W.Grid;
            Job.Start = {S.Start.X + 1, S.Start.Y + 1};
            Job.Finish = {S.Goal.X + 1, S.Goal.Y + 1};
        } else {
            Job.Map = W.Map;
            Job.Start = WindowCell(S.Start, Corner);
            Job.Finish = WindowCell(S.Goal, Corner);
        }
        if (S.MapWidth != W.Width || S.MapHeight != W.Height)
            Job.Error = Format("the scenario is for a %d x %d map; %s is %d x %d", S.MapWidth,
                               S.MapHeight, W.Path.c_str(), W.Width, W.Height);
        Work.Add(std::move(Job), Jobs);
    }

    template <class TEach> void ForEachScenario(TEach&& Each) {
        try {
            TTextLines Text(File, MaxBenchmarkFileBytes);
            TScenarioLines Check;
            for (std::string_view Line; Text.Next(Line);)
                if (std::optional<TScenario> S = Check.Take(Line))
                    Each(*S);
            Check.End();
        } catch (const EFormatError& E) {
            throw ECommandError{FileMessage(File, E.what())};
        }
    }

    bool Left(const TScenario& S) const {
        return !Whole && (PointsEqual(WindowCell(S.Start, Corner), NoPoint) ||
                          PointsEqual(WindowCell(S.Goal, Corner), NoPoint));
    }

    const std::string& PathOf(const std::string& Name) {
        auto Found = Paths.find(Name);
        if (Found == Paths.end())
            Found =
                Paths.emplace(Name, O.BenchMap ? *O.BenchMap : FindScenarioMap(File, Name)).first;
        return Found->second;
    }

    // Each benchmark map is read and cut once for the scenarios in a row that use it.
    TWindow WindowFor(const std::string& Name) {
        const std::string& Path = PathOf(Name);
        auto Found = Windows.find(Path);
        if (Found != Windows.end())
            return Found->second;
        const TBenchmarkMap Source = ReadBenchmarkMap(Path);
        if (Whole) {
            try {
                auto Grid = std::make_shared<const TGrid>(GridFromBenchmark(Source, Work.Rules));
                return Windows[Path] =
                           TWindow{Path, Source.Width, Source.Height, nullptr, std::move(Grid)};
            } catch (const std::invalid_argument& E) {
                throw ECommandError{FileMessage(Path, E.what())};
            }
        }
        auto Map = std::make_shared<TMap>();
        try {
            CutWindow(Source, Corner, *Map);
        } catch (const std::invalid_argument& E) {
            throw ECommandError{FileMessage(Path, E.what())};
        }
        return Windows[Path] = TWindow{Path, Source.Width, Source.Height, std::move(Map), nullptr};
    }

    const TBatchOptions& O;
    const TBatchWork& Work;
    const std::string& File;
    const bool Whole; // the whole map, not the window at Corner
    const TGridPoint Corner;
    std::map<std::string, std::string> Paths;   // map name -> file
    std::map<std::string, std::size_t> LastUse; // file -> the last scenario naming it
    std::map<std::string, TWindow> Windows;     // the maps still to be used
    std::size_t Ordinal = 0;                    // scenarios taken so far
    std::unique_ptr<TTextLines> Lines;          // the second reading, as far as the run has got
    TScenarioLines Parser;
};

// The map files named on the command line, in order.
class TFileSource : public TBatchSource {
public:
    TFileSource(const std::vector<std::string>& Maps, const TBatchWork& Work)
        : Maps(Maps), Work(Work), Next(Work.From(Maps.size())), End(Work.To(Maps.size())) {}
    std::size_t Rows() const { return (End - Next) * Work.Algorithms.size(); }
    bool Take(std::size_t Count, std::vector<TBatchJob>& Jobs) override {
        const std::size_t Before = Jobs.size();
        for (; Next < End && Jobs.size() - Before < Count; ++Next) {
            TBatchJob Job;
            Job.Name = Maps[Next];
            Job.MapFile = Maps[Next];
            Work.Add(std::move(Job), Jobs);
        }
        return Jobs.size() > Before;
    }

private:
    const std::vector<std::string>& Maps;
    const TBatchWork& Work;
    std::size_t Next, End;
};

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
    TBatchWork Work;
    Work.Rules = ParseRules("--rules", O.Rules);
    Work.Algorithms = ParseAlgorithms("--algorithm", O.Algorithms);
    if (O.Shard)
        ParseShard(*O.Shard, Work);

    std::unique_ptr<TBatchSource> Source;
    std::size_t Rows = 0;
    if (O.Scenarios) {
        auto Scenarios = std::make_unique<TScenarioSource>(O, Work);
        if (Scenarios->Outside > 0)
            std::fprintf(stderr,
                         "astar-grid-cli: %s: %zu of %zu scenarios have a start or goal outside "
                         "the window at %d,%d and are left out\n",
                         O.Scenarios->c_str(), Scenarios->Outside, Scenarios->To - Scenarios->From,
                         Scenarios->WindowCorner().X, Scenarios->WindowCorner().Y);
        Rows = Scenarios->Rows();
        Source = std::move(Scenarios);
    } else {
        auto Files = std::make_unique<TFileSource>(O.Maps, Work);
        Rows = Files->Rows();
        Source = std::move(Files);
    }

    // The header goes out with the first row, so that a batch stopped before any
    // row (a scenario's map that cannot be read) prints nothing.
    bool Started = false;
    const auto Start = [&] {
        if (!Started && Format == TRowFormat::Csv)
            Out.Line(RowHeader(Format));
        Started = true;
    };
    std::size_t Failed = 0;
    TProgressBar Bar(Rows, O.Quiet);
    TBatchHooks Hooks;
    Hooks.Emit = [&](const TBatchRow& Row) {
        Start();
        Failed += !Row.Error.empty();
        if (Bar.SharesTerminal())
            Bar.Clear();
        Out.Line(RowText(Row, Format));
    };
    if (Bar.Active())
        Hooks.Progress = [&](std::size_t Done) { Bar.Update(Done, Out); };
    Hooks.ShortOfThreads = [](int Started, int Wanted) {
        std::fprintf(stderr,
                     "astar-grid-cli: batch: only %d of %d threads could be started; "
                     "running on %s\n",
                     Started, Wanted, Started == 0 ? "this one" : "those");
    };
    RunBatch(*Source, Rows, Threads, Hooks);
    Start();
    return Failed == 0 ? ExitFound : ExitNoPath;
}

} // namespace

TCommand AddBatchCommand(CLI::App& Root) {
    auto O = std::make_shared<TBatchOptions>();
    CLI::App* Sub = Root.add_subcommand(
        "batch", "Search every map file given, or every scenario of a benchmark scenario file on "
                 "its whole map (or inside the window --at gives), and print one row for each "
                 "and each search: file, start, finish, found, path length, path cost, the "
                 "cheapest cost, their ratio, cells opened and expanded, search microseconds, "
                 "error, algorithm, rules, and the scenario's own optimal length.");
    Sub->add_option("MAP", O->Maps, "map files, each with its start and finish")->type_name("");
    Sub->add_option("--jobs", O->Jobs,
                    "threads to run on (default: the cores); the rows are the same, and in the "
                    "same order, for any number")
        ->type_name("N");
    Sub->add_option("--format", O->Format, "csv (with a header line, the default) or jsonl")
        ->type_name("csv|jsonl");
    Sub->add_option("--scen", O->Scenarios,
                    "a benchmark scenario file: every scenario on its whole map (with --at, "
                    "those whose start and goal lie inside the window), coordinates counted "
                    "from 0 there and from 1 here")
        ->type_name("FILE.scen");
    Sub->add_option("--rules", O->Rules,
                    "astar-grid (default) or octile, as find takes them; the cheapest cost is "
                    "under the same rules")
        ->type_name("R");
    Sub->add_option("--algorithm", O->Algorithms,
                    "the search, as find takes it, or several comma-separated (astar,jps): one "
                    "row per input and search, side by side (default astar-grid)")
        ->type_name("A[,A...]");
    Sub->add_option("--shard", O->Shard,
                    "run only the K-th of N equal parts of the inputs, in order, so that N runs "
                    "(a Slurm job array, GNU parallel) share one large set")
        ->type_name("K/N");
    Sub->add_option("--map", O->BenchMap,
                    "with --scen: the benchmark map (default: the one each scenario names, "
                    "looked for beside the scenario file)")
        ->type_name("BENCH.map");
    Sub->add_option("--at", O->At,
                    "with --scen: search the 56 x 56 window with this top-left cell, as import "
                    "cuts it, instead of the whole map")
        ->type_name("X,Y");
    Sub->add_flag("--quiet", O->Quiet, "no progress bar (messages and errors still go to stderr)");
    Sub->footer("The cheapest cost is the exact cheapest route by the same step costs; the "
                "ratio is path cost / cheapest cost. A progress bar goes to stderr when it is "
                "a terminal (not under TERM=dumb or --quiet).\n"
                "Exit status: 0 every map was searched (found or not), 1 some map could not be "
                "read (its row gives the error), 2 bad usage, a scenario file or a benchmark map "
                "that cannot be read, or output that cannot be written.");
    return {Sub, [O](TOutput& Out) { return RunBatchCommand(*O, Out); }};
}

// SPDX-License-Identifier: MIT
#include "Batch.h"

#include "Arguments.h"
#include "Cheapest.h"
#include "FileError.h"
#include "FileReader.h"
#include "GridSearch.h"
#include "JsonText.h"
#include "MapFile.h"
#include "MapInput.h"
#include "OctileCheapest.h"
#include "Output.h"
#include "SearchReport.h"
#include "Stopwatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

// A route's cost as whole sums of the costs of the cells it enters straight and
// diagonally; none where a cost is not a whole number.
std::optional<TOctileCost> WholeRouteCost(const TGrid& Grid, const std::vector<TGridPoint>& Route) {
    TOctileCost Sum;
    for (std::size_t I = 1; I < Route.size(); ++I) {
        const double Cost = Grid.Cost(Grid.Terrain(Route[I]));
        if (Cost != std::floor(Cost) || Cost > 1e9)
            return std::nullopt;
        const bool Diagonal = Route[I].X != Route[I - 1].X && Route[I].Y != Route[I - 1].Y;
        (Diagonal ? Sum.Diagonal : Sum.Straight) += static_cast<std::int64_t>(Cost);
    }
    return Sum;
}

// Two routes of equal cost under Rules: the octile rules' diagonal factor is
// irrational, so both sums must agree; the window's is 1.42, whole hundredths.
bool SameCost(TRules Rules, const TOctileCost& A, const TOctileCost& B) {
    if (Rules == TRules::Octile)
        return A.Straight == B.Straight && A.Diagonal == B.Diagonal;
    return 100 * A.Straight + 142 * A.Diagonal == 100 * B.Straight + 142 * B.Diagonal;
}

// Any search on a grid: the cheapest cost by Dijkstra's method under the same
// rules, then the search itself, timed alone.
TBatchRow RunGridJob(const TBatchJob& Job, const TGrid& Grid, TBatchRow& Row) {
    const std::string Why = RefusalOf(Grid, Job.Rules, Job.Algorithm);
    if (!Why.empty()) {
        Row.Error = Why;
        return Row;
    }
    if (!Grid.Contains(Row.Start) || !Grid.Contains(Row.Finish)) {
        Row.Error = Format("the start or the goal lies outside the %d x %d map", Grid.Width(),
                           Grid.Height());
        return Row;
    }
    thread_local TGridSearch Search;
    std::optional<TOctileCost> CheapestWhole;
    if (Job.Rules == TRules::Octile) {
        // Exact: the routes compared as whole sums of straight and diagonal costs.
        CheapestWhole = CheapestOctileCost(Grid, Row.Start, Row.Finish);
        if (CheapestWhole)
            Row.Cheapest = CheapestWhole->Value();
    } else {
        const TSearchOutcome Best =
            Search.Run(Grid, Row.Start, Row.Finish, Job.Rules, TAlgorithm::Dijkstra);
        if (Best.Found) {
            Row.Cheapest = Best.PathCost;
            CheapestWhole = WholeRouteCost(Grid, Search.RouteCells());
        }
    }
    const TStopwatch Watch;
    const TSearchOutcome R = Search.Run(Grid, Row.Start, Row.Finish, Job.Rules, Job.Algorithm);
    const TSpan Span = Watch.Elapsed();
    Row.Found = R.Found;
    Row.PathCost = R.PathCost;
    Row.Opened = R.Opened;
    Row.Expanded = R.Expanded;
    Row.Microseconds = Span.Microseconds;
    if (R.Found) {
        const std::vector<TGridPoint> Cells = Search.RouteCells();
        Row.PathLength = static_cast<int>(Cells.size()) - 1;
        const std::optional<TOctileCost> Whole = WholeRouteCost(Grid, Cells);
        Row.ExactlyCheapest = Whole && CheapestWhole && SameCost(Job.Rules, *Whole, *CheapestWhole);
    }
    return Row;
}

} // namespace

namespace {

// A named map file into the scratch map and its codes: one open and one read
// into the thread's buffer, checked, then put into both in one pass.
void LoadBatchMap(const std::string& Path, TBatchScratch& Scratch, TGridPoint& Start,
                  TGridPoint& Finish) {
    const std::size_t Got = ReadRegularFilePrefix(Path, Scratch.Bytes.data(), Scratch.Bytes.size());
    DecodeMap(std::string_view(Scratch.Bytes.data(), Got), Scratch.Map, Start, Finish,
              Scratch.Terrain, Path);
}

} // namespace

TBatchRow RunBatchJob(const TBatchJob& Job, TBatchScratch& Scratch) {
    TMap& Map = Scratch.Map;
    TBatchRow Row;
    Row.File = Job.Name;
    Row.Rules = Job.Rules;
    Row.Algorithm = Job.Algorithm;
    Row.Optimal = Job.Optimal;
    Row.Start = Job.Start;
    Row.Finish = Job.Finish;
    if (!Job.Error.empty()) {
        Row.Error = Job.Error;
        return Row;
    }
    if (Job.Grid)
        return RunGridJob(Job, *Job.Grid, Row);
    bool HasCodes = false;
    if (Job.Map) {
        for (int X = 0; X <= MapSize + 1; ++X)
            std::copy_n((*Job.Map)[X].begin(), MapSize + 2, Map[X].begin());
    } else {
        try {
            HasCodes = !IsStandardStream(Job.MapFile);
            if (HasCodes)
                LoadBatchMap(Job.MapFile, Scratch, Row.Start, Row.Finish);
            else
                LoadMapInput(Job.MapFile, Map, Row.Start, Row.Finish);
        } catch (const EInOutError& E) {
            Row.Error = RunnerErrorReason(E); // the row names the file
            return Row;
        }
        Row.Error = MissingPoints(Row.Start, Row.Finish);
        if (!Row.Error.empty())
            return Row;
    }
    if (Job.Rules != TRules::AstarGrid || Job.Algorithm != TAlgorithm::AstarGrid)
        return RunGridJob(Job, GridFromMap(Map), Row);
    Row.Cheapest = HasCodes ? CheapestCost(Scratch.Terrain, Row.Start, Row.Finish)
                            : CheapestCost(Map, Row.Start, Row.Finish);
    const TFindResult R = RunFind(Map, Row.Start, Row.Finish);
    Row.Found = R.Found;
    Row.PathLength = R.PathLength;
    Row.PathCost = R.PathCost;
    Row.Opened = R.Opened;
    Row.Expanded = R.Expanded;
    Row.Microseconds = R.Microseconds;
    return Row;
}

namespace {

// The jobs of a list, handed out in order.
class TListSource : public TBatchSource {
public:
    explicit TListSource(const std::vector<TBatchJob>& Jobs) : Jobs(Jobs) {}
    bool Take(std::size_t Count, std::vector<TBatchJob>& Out) override {
        const std::size_t End = std::min(Jobs.size(), Next + Count);
        Out.insert(Out.end(), Jobs.begin() + static_cast<std::ptrdiff_t>(Next),
                   Jobs.begin() + static_cast<std::ptrdiff_t>(End));
        const bool Any = End > Next;
        Next = End;
        return Any;
    }

private:
    const std::vector<TBatchJob>& Jobs;
    std::size_t Next = 0;
};

// A run of consecutive jobs and their rows; or what stopped the run there.
struct TChunk {
    std::vector<TBatchJob> Jobs;
    std::vector<TBatchRow> Rows;
    std::exception_ptr Failure;
    std::size_t Size = 0; // the jobs taken
};

// Enough jobs per chunk that a hand-over costs little against the searches,
// few enough that every thread gets several chunks of a small batch; and
// smaller as the end nears, so that the threads finish together instead of
// waiting for the last full chunk. Remaining is 0 when the total is unknown.
constexpr std::size_t LargestChunk = 64;
std::size_t ChunkSize(std::size_t Remaining, int Threads) {
    if (Remaining == 0)
        return LargestChunk;
    return std::clamp<std::size_t>(Remaining / (4 * static_cast<std::size_t>(Threads)), 1,
                                   LargestChunk);
}

// The pool's shared state. Chunks are numbered as they are taken from the source;
// the calling thread emits them by number, so the rows leave in input order.
class TPool {
public:
    TPool(TBatchSource& Source, std::size_t Total, int Workers, const TBatchHooks& Hooks)
        : Source(Source), Total(Total), Workers(Workers),
          InFlight((4 * static_cast<std::size_t>(Workers) + 1) * LargestChunk), Hooks(Hooks) {}

    int Run(int Wanted) {
        struct TJoin {
            TPool& P;
            ~TJoin() {
                {
                    const std::lock_guard<std::mutex> Guard(P.Lock);
                    P.Stopped = true;
                }
                P.Room.notify_all();
                for (std::thread& T : P.Threads)
                    T.join();
            }
        } Join{*this};
        if (Wanted > 1) {
            try {
                for (int T = 0; T < Wanted; ++T) {
                    {
                        const std::lock_guard<std::mutex> Guard(Lock);
                        ++Working;
                    }
                    Threads.emplace_back([this] { Work(); });
                }
            } catch (const std::system_error&) {
                // Out of threads or of memory for their stacks: run on the ones started.
                const std::lock_guard<std::mutex> Guard(Lock);
                --Working;
            }
            if (static_cast<int>(Threads.size()) < Wanted && Hooks.ShortOfThreads)
                Hooks.ShortOfThreads(static_cast<int>(Threads.size()), Wanted);
        }
        Write();
        return Threads.empty() ? 1 : static_cast<int>(Threads.size());
    }

private:
    // Takes the next chunk from the source, under the lock. False when none is left.
    bool TakeChunk(std::unique_ptr<TChunk>& Taken, std::size_t& Number) {
        Taken = std::make_unique<TChunk>();
        Number = Taken_++;
        try {
            // A source that gives more than it said goes on a job at a time.
            const std::size_t Left = Total == 0 ? 0 : Total > JobsTaken ? Total - JobsTaken : 1;
            if (!Source.Take(ChunkSize(Left, Workers), Taken->Jobs)) {
                Exhausted = true;
                --Taken_;
                return false;
            }
            Taken->Size = Taken->Jobs.size();
            JobsTaken += Taken->Size;
        } catch (...) {
            Exhausted = true;
            Taken->Failure = std::current_exception();
        }
        return true;
    }

    static void Compute(TChunk& C, TBatchScratch& Scratch) {
        if (C.Failure)
            return;
        try {
            C.Rows.reserve(C.Jobs.size());
            for (const TBatchJob& Job : C.Jobs)
                C.Rows.push_back(RunBatchJob(Job, Scratch));
        } catch (...) {
            C.Failure = std::current_exception();
        }
        C.Jobs.clear();
    }

    void Work() {
        std::unique_ptr<TBatchScratch> Scratch;
        try {
            Scratch = std::make_unique<TBatchScratch>();
        } catch (const std::bad_alloc&) {
        }
        std::unique_lock<std::mutex> Guard(Lock);
        while (Scratch) {
            Room.wait(Guard,
                      [&] { return Stopped || Exhausted || JobsTaken - JobsEmitted < InFlight; });
            std::unique_ptr<TChunk> C;
            std::size_t Number = 0;
            if (Stopped || Exhausted || !TakeChunk(C, Number))
                break;
            Guard.unlock();
            Compute(*C, *Scratch);
            const std::size_t Rows = C->Rows.size();
            Guard.lock();
            Done[Number] = std::move(C);
            Finished += Rows;
            // The writer waits for the chunks in order: only the next one wakes it.
            if (Number == Emitted)
                Ready.notify_one();
        }
        --Working;
        Ready.notify_one();
    }

    // Emits the chunks in order; computes them itself when no worker is left.
    void Write() {
        std::unique_ptr<TBatchScratch> Scratch;
        std::unique_lock<std::mutex> Guard(Lock);
        for (;;) {
            auto Found = Done.find(Emitted);
            if (Found == Done.end()) {
                if (Exhausted && Emitted == Taken_)
                    return;
                if (Working == 0) {
                    // No worker started, or none is left: this thread goes on alone.
                    std::unique_ptr<TChunk> C;
                    std::size_t Number = 0;
                    if (!TakeChunk(C, Number))
                        return;
                    Guard.unlock();
                    if (!Scratch)
                        Scratch = std::make_unique<TBatchScratch>();
                    Compute(*C, *Scratch);
                    Guard.lock();
                    Finished += C->Rows.size();
                    Done[Number] = std::move(C);
                    continue;
                }
                const std::size_t Now = Finished;
                Guard.unlock();
                if (Hooks.Progress)
                    Hooks.Progress(Now);
                Guard.lock();
                Ready.wait_for(Guard, std::chrono::milliseconds(100));
                continue;
            }
            std::unique_ptr<TChunk> C = std::move(Found->second);
            const std::size_t Size = C->Size;
            Done.erase(Found);
            const std::size_t Now = Finished;
            Guard.unlock();
            for (const TBatchRow& Row : C->Rows)
                Hooks.Emit(Row);
            if (C->Failure)
                std::rethrow_exception(C->Failure);
            if (Hooks.Progress)
                Hooks.Progress(Now);
            C.reset();
            Guard.lock();
            ++Emitted;
            JobsEmitted += Size;
            Room.notify_all();
        }
    }

    TBatchSource& Source;
    const std::size_t Total; // jobs expected, 0 when unknown
    const int Workers;
    // Jobs taken but not yet emitted, at most: what memory holds of a streamed
    // source. Counted in jobs, not chunks: the chunks shrink near the end, and a
    // count of chunks would stop every thread behind one that still runs a long
    // chunk taken earlier.
    const std::size_t InFlight;
    const TBatchHooks& Hooks;
    std::vector<std::thread> Threads;

    std::mutex Lock;
    std::condition_variable Ready; // a chunk is done, or a worker left
    std::condition_variable Room;  // a chunk was emitted
    std::size_t Taken_ = 0;        // chunks numbered so far
    std::size_t Emitted = 0;       // the number of the next chunk to emit
    std::size_t Finished = 0;      // rows done
    std::size_t JobsTaken = 0;     // from the source so far
    std::size_t JobsEmitted = 0;   // of those, in emitted chunks
    int Working = 0;
    bool Exhausted = false;
    bool Stopped = false;
    std::map<std::size_t, std::unique_ptr<TChunk>> Done;
};

} // namespace

int RunBatch(TBatchSource& Source, std::size_t Total, int Threads, const TBatchHooks& Hooks) {
    int Wanted = std::max(1, Threads);
    if (Total > 0 && Total < static_cast<std::size_t>(Wanted))
        Wanted = static_cast<int>(Total);
    TPool Pool(Source, Total, Wanted, Hooks);
    return Pool.Run(Wanted);
}

int RunBatch(const std::vector<TBatchJob>& Jobs, int Threads, const TBatchHooks& Hooks) {
    TListSource Source(Jobs);
    return RunBatch(Source, Jobs.size(), Threads, Hooks);
}

namespace {

std::string CsvField(const std::string& Text) {
    if (Text.find_first_of(",\"\r\n") == std::string::npos)
        return Text;
    std::string Quoted = "\"";
    for (const char C : Text) {
        if (C == '"')
            Quoted += '"';
        Quoted += C;
    }
    return Quoted + '"';
}

} // namespace

std::string RowHeader(TRowFormat As) {
    if (As == TRowFormat::Jsonl)
        return std::string();
    return "file,start_x,start_y,finish_x,finish_y,found,path_length,path_cost,cheapest_cost,"
           "ratio,opened,expanded,microseconds,error,algorithm,rules,optimal";
}

namespace {

double RatioOf(const TBatchRow& Row) {
    return Row.ExactlyCheapest ? 1.0 : Row.PathCost / *Row.Cheapest;
}

} // namespace

std::string RowText(const TBatchRow& Row, TRowFormat As) {
    const bool Ran = Row.Error.empty();
    const bool HasRatio = Ran && Row.Found && Row.Cheapest && *Row.Cheapest > 0;
    if (As == TRowFormat::Jsonl) {
        // Every row has every key, an error row null where it has no value.
        const nlohmann::ordered_json Null;
        nlohmann::ordered_json J;
        PutName(J, "file", Row.File);
        J["start"] = PointsEqual(Row.Start, NoPoint)
                         ? Null
                         : nlohmann::ordered_json{{"x", Row.Start.X}, {"y", Row.Start.Y}};
        J["finish"] = PointsEqual(Row.Finish, NoPoint)
                          ? Null
                          : nlohmann::ordered_json{{"x", Row.Finish.X}, {"y", Row.Finish.Y}};
        J["found"] = Ran ? nlohmann::ordered_json(Row.Found) : Null;
        J["path_length"] = Ran ? nlohmann::ordered_json(Row.PathLength) : Null;
        J["path_cost"] = Ran && Row.Found ? nlohmann::ordered_json(Row.PathCost) : Null;
        J["cheapest_cost"] = Ran && Row.Cheapest ? nlohmann::ordered_json(*Row.Cheapest) : Null;
        J["ratio"] = HasRatio ? nlohmann::ordered_json(RatioOf(Row)) : Null;
        J["opened"] = Ran ? nlohmann::ordered_json(Row.Opened) : Null;
        J["expanded"] = Ran ? nlohmann::ordered_json(Row.Expanded) : Null;
        J["microseconds"] = Ran ? nlohmann::ordered_json(Row.Microseconds) : Null;
        J["error"] = Ran ? Null : nlohmann::ordered_json(Row.Error);
        J["algorithm"] = AlgorithmName(Row.Algorithm);
        J["rules"] = RulesName(Row.Rules);
        J["optimal"] = Row.Optimal ? nlohmann::ordered_json(*Row.Optimal) : Null;
        return JsonLine(J);
    }
    const auto Point = [](TGridPoint P) {
        return PointsEqual(P, NoPoint) ? std::string(",")
                                       : std::to_string(P.X) + "," + std::to_string(P.Y);
    };
    std::string Line = CsvField(Row.File) + "," + Point(Row.Start) + "," + Point(Row.Finish) + ",";
    if (Ran)
        Line += std::string(Row.Found ? "1" : "0") + "," + std::to_string(Row.PathLength) + "," +
                (Row.Found ? ShortestNumber(Row.PathCost) : "") + "," +
                (Row.Cheapest ? ShortestNumber(*Row.Cheapest) : "") + "," +
                (HasRatio ? ShortestNumber(RatioOf(Row)) : "") + "," + std::to_string(Row.Opened) +
                "," + std::to_string(Row.Expanded) + "," + std::to_string(Row.Microseconds) + ",";
    else
        Line += ",,,,,,,," + CsvField(Row.Error);
    Line += std::string(",") + AlgorithmName(Row.Algorithm) + "," + RulesName(Row.Rules) + "," +
            (Row.Optimal ? ShortestNumber(*Row.Optimal) : "");
    return Line;
}

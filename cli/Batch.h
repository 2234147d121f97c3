// SPDX-License-Identifier: MIT
// Many searches at once: one row per map or scenario, with the search's figures
// beside the cheapest cost. The maps run on a pool of threads; the rows come out
// in input order and, but for the time, are the same for any number of threads.
#pragma once

#include "GridSearch.h"
#include "PathFinder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TBatchJob {
    std::string Name; // what the row's file column says
    // A map file to load, with its own start and finish ...
    std::string MapFile;
    // ... or a map in memory with the two points (a scenario).
    std::shared_ptr<const TMap> Map;
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    // ... or a whole benchmark map with the two points (a scenario without --at).
    std::shared_ptr<const TGrid> Grid;
    // The search and its rules; the window's search under the window's rules on a
    // map runs as the Find command runs it.
    TRules Rules = TRules::AstarGrid;
    TAlgorithm Algorithm = TAlgorithm::AstarGrid;
    std::optional<double> Optimal; // the scenario file's own length
    // Known before the run: the row carries it and nothing runs.
    std::string Error;
};

struct TBatchRow {
    std::string File;
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    bool Found = false;
    int PathLength = 0;
    double PathCost = 0.0;
    std::optional<double> Cheapest;
    // The route found costs exactly the cheapest, summed as whole numbers: its
    // ratio is 1 however the two sums rounded.
    bool ExactlyCheapest = false;
    int Opened = 0;
    int Expanded = 0;
    std::uint64_t Microseconds = 0;
    std::string Error; // the row is an error row when not empty
    TRules Rules = TRules::AstarGrid;
    TAlgorithm Algorithm = TAlgorithm::AstarGrid;
    std::optional<double> Optimal;
};

// Where a batch's jobs come from, in input order: a list in memory, or a file
// read as the run goes, so that memory holds only the jobs in flight.
class TBatchSource {
public:
    virtual ~TBatchSource() = default;
    // Appends up to Count jobs to Jobs; false when none are left. Called by one
    // thread at a time. May throw: the rows before the failure are still emitted,
    // then RunBatch throws it.
    virtual bool Take(std::size_t Count, std::vector<TBatchJob>& Jobs) = 0;
};

struct TBatchHooks {
    // Each row, in input order, on the calling thread.
    std::function<void(const TBatchRow&)> Emit;
    // Called on the calling thread, often, with the rows done so far.
    std::function<void(std::size_t Done)> Progress;
    // Told, before the first row, when fewer threads than asked could be started;
    // the run goes on with those (the calling thread alone when none started).
    std::function<void(int Started, int Wanted)> ShortOfThreads;
};

// Runs the jobs on Threads threads (one: on the calling thread alone). Workers
// take the jobs in chunks, and the rows of a chunk reach Emit together; Total is
// the number of jobs expected (0 when unknown), which sizes the chunks. Returns
// the number of threads that ran the jobs.
int RunBatch(TBatchSource& Source, std::size_t Total, int Threads, const TBatchHooks& Hooks);
// The same for jobs in a list.
int RunBatch(const std::vector<TBatchJob>& Jobs, int Threads, const TBatchHooks& Hooks);

// What a thread reuses from one job to the next: a map, its terrain codes and
// room for a map file's bytes.
struct TBatchScratch {
    TMap Map;
    TTerrainCodes Terrain{};
    std::array<char, 2 * FieldCellCount> Bytes;
};

// One job alone, on scratch space of the caller's (its content is lost). The
// searches of any grid keep their working state per thread, reused from one job
// to the next.
TBatchRow RunBatchJob(const TBatchJob& Job, TBatchScratch& Scratch);

enum class TRowFormat { Csv, Jsonl };

// The CSV header line, or nothing for JSON lines.
std::string RowHeader(TRowFormat As);
// One row as a line of text, without the line end.
std::string RowText(const TBatchRow& Row, TRowFormat As);

// Many searches at once: one row per map or scenario, with the search's figures
// beside the cheapest cost. The maps run on a pool of threads; the rows come out
// in input order and, but for the time, are the same for any number of threads.
#pragma once

#include "PathFinder.h"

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
    int Opened = 0;
    int Expanded = 0;
    std::uint64_t Microseconds = 0;
    std::string Error; // the row is an error row when not empty
};

// Runs every job on Threads threads and hands each row to Emit in input order,
// on the calling thread, as soon as it and all before it are done. Progress,
// when given, is called on the calling thread, often, with the rows done so far.
void RunBatch(const std::vector<TBatchJob>& Jobs, int Threads,
              const std::function<void(const TBatchRow&)>& Emit,
              const std::function<void(std::size_t Done)>& Progress = nullptr);

// One job alone, on a map of the caller's (a scratch map; its content is lost).
TBatchRow RunBatchJob(const TBatchJob& Job, TMap& Scratch);

enum class TRowFormat { Csv, Jsonl };

// The CSV header line, or nothing for JSON lines.
std::string RowHeader(TRowFormat As);
// One row as a line of text, without the line end.
std::string RowText(const TBatchRow& Row, TRowFormat As);

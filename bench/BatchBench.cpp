// SPDX-License-Identifier: MIT
// The batch command's speed in maps per second: 10,000 map files of every
// generated kind, loaded, searched, checked against the cheapest cost and
// written as CSV rows, as `astar-grid-cli batch` does with them.
#include "Batch.h"
#include "BenchCase.h"
#include "Generators.h"
#include "MapFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int MapCount = 10000;

// The files live in a temporary folder for the whole run and go with it.
class TBatchMaps {
public:
    TBatchMaps() {
        std::string Pattern =
            (std::filesystem::temp_directory_path() / "astar-batch-bench-XXXXXX").string();
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Folder = Pattern;
        auto Map = std::make_unique<TMap>();
        // Every kind but the empty field, whose searches are all alike.
        const TMapKind Kinds[] = {TMapKind::Random, TMapKind::Weights, TMapKind::Maze,
                                  TMapKind::Rooms, TMapKind::Checkerboard};
        for (int I = 0; I < MapCount; ++I) {
            TGridPoint Start, Finish;
            GenerateMap({Kinds[I % 5], static_cast<std::uint64_t>(I), std::nullopt}, std::nullopt,
                        std::nullopt, *Map, Start, Finish);
            TBatchJob Job;
            Job.Name = Job.MapFile = (Folder / ("m" + std::to_string(I) + ".map")).string();
            // Written plainly: the safe writer syncs every file, which would make
            // the setup far longer than the runs.
            const TMapBytes Bytes = EncodeMap(*Map);
            std::ofstream(Job.MapFile, std::ios::binary)
                .write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
            Jobs.push_back(std::move(Job));
        }
    }
    ~TBatchMaps() {
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }
    std::filesystem::path Folder;
    std::vector<TBatchJob> Jobs;
};

const TBatchMaps& Maps() {
    static const TBatchMaps Instance;
    return Instance;
}

double ProcessCpuSeconds() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    const auto Seconds = [](const timeval& T) { return T.tv_sec + T.tv_usec * 1e-6; };
    return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

void Batch(benchmark::State& State) {
    const std::vector<TBatchJob>& Jobs = Maps().Jobs;
    const int Threads = static_cast<int>(State.range(0));
    const double CpuBefore = ProcessCpuSeconds();
    for (auto _ : State) {
        std::size_t Bytes = 0;
        TBatchHooks Hooks;
        Hooks.Emit = [&](const TBatchRow& Row) {
            Bytes += RowText(Row, TRowFormat::Csv).size() + 1;
        };
        RunBatch(Jobs, Threads, Hooks);
        benchmark::DoNotOptimize(Bytes);
    }
    // The whole process's processor time per map, every thread's: where it stays
    // as the threads grow, the threads do not get in each other's way, whatever
    // else the host is running.
    State.counters["cpu_us_per_map"] = (ProcessCpuSeconds() - CpuBefore) * 1e6 /
                                       (static_cast<double>(State.iterations()) * Jobs.size());
    State.counters["maps_per_second"] = benchmark::Counter(
        static_cast<double>(State.iterations()) * Jobs.size(), benchmark::Counter::kIsRate);
}

// One thread, a few more to see how the run scales, and as many as the machine
// has cores (the command's default).
void ThreadCounts(benchmark::internal::Benchmark* B) {
    const int Cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int Threads = 1; Threads < Cores; Threads *= 2)
        B->Arg(Threads);
    B->Arg(Cores);
}

BENCHMARK(Batch)
    ->Apply(ThreadCounts)
    ->ArgName("threads")
    ->ComputeStatistics("min", MinimumOf)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

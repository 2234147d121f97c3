// SPDX-License-Identifier: MIT
// The searches of any grid on the generated 512 x 512 and 1024 x 1024 grids under
// the octile rules, and the window's search on grids up to 2048 x 2048: time per
// search and per expanded cell. The summary holds the window's search on big grids
// to its cost per expanded cell at 128 x 128.
#include "GridMaps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The search object is kept across iterations, so its memory is reused and the figures leave out
// the first allocation.
void TimeSearch(benchmark::State& State, const TBenchGrid& B, TRules Rules, TAlgorithm A) {
    TGridSearch Search;
    Search.Run(*B.Grid, B.Start, B.Finish, Rules, A); // memory touched once before timing
    double Seconds = 0;
    int Expanded = 0;
    for (auto _ : State) {
        // Only the search lies between the two clock readings; the bookkeeping after it is not
        // counted.
        const Clock::time_point Before = Clock::now();
        const TSearchOutcome R = Search.Run(*B.Grid, B.Start, B.Finish, Rules, A);
        const double Span = std::chrono::duration<double>(Clock::now() - Before).count();
        benchmark::DoNotOptimize(R.PathCost);
        Expanded = R.Expanded;
        State.SetIterationTime(Span);
        Seconds += Span;
    }
    State.counters["expanded"] = Expanded;
    // Total time over total cells: 0.002 s for 4 iterations of 500 cells is 1000 ns per cell. The
    // lower bound of 1 keeps a search that expands nothing from dividing by zero.
    State.counters["ns_per_cell"] =
        Seconds * 1e9 / (static_cast<double>(State.iterations()) * std::max(Expanded, 1));
}

// Median ns per search and per expanded cell of every case, by name.
struct TFigure {
    double Ns = 0, NsPerCell = 0, Expanded = 0;
};

// Prints as the console reporter does and also keeps one figure per case, which main reads once
// the runs are over.
class TSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            const bool Median = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
            // Of the aggregates only the median counts; the mean, the deviation and the like are
            // passed over.
            if (R.run_type == Run::RT_Aggregate && !Median)
                continue;
            // The name as registered, without the suffixes the library adds for timing mode or
            // repetitions, so main can look it up by the same string.
            const std::string Name = R.run_name.function_name;
            // A figure from a single run may be replaced by the next run. Once a median is stored
            // its name leaves Plain, and later single runs no longer overwrite it.
            if (R.run_type == Run::RT_Iteration && Figures.count(Name) && !Plain.count(Name))
                continue; // a median of the repetitions is on its way
            TFigure F;
            // The multiplier is the number of units in a second, so cases in different units end
            // up comparable: 1.5 ms gives 1.5 * 1e9 / 1e3 = 1,500,000 ns.
            F.Ns = R.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(R.time_unit);
            const auto C = R.counters.find("ns_per_cell");
            const auto E = R.counters.find("expanded");
            F.NsPerCell = C == R.counters.end() ? 0 : C->second.value;
            F.Expanded = E == R.counters.end() ? 0 : E->second.value;
            Figures[Name] = F;
            if (!Median)
                Plain.insert({Name, true});
            else
                Plain.erase(Name);
        }
    }
    std::map<std::string, TFigure> Figures;

private:
    // Names whose figure comes from a single run and not from a median. Only the keys matter.
    std::map<std::string, bool> Plain;
};

} // namespace

int main(int Argc, char** Argv) {
    // The registered cases hold references to the elements of both vectors, so neither may change
    // or go away before the benchmarks have run.
    const std::vector<TBenchGrid> Octile = OctileBenchGrids();
    const std::vector<TBenchGrid> Lists = ListBenchGrids();
    for (const TBenchGrid& B : Octile)
        for (TAlgorithm A : AllAlgorithms)
            benchmark::RegisterBenchmark(
                (std::string(AlgorithmName(A)) + "/" + B.Name).c_str(),
                [&B, A](benchmark::State& S) { TimeSearch(S, B, TRules::Octile, A); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    // These names are put together again from kind and side for the comparison at the end, so the
    // two must agree.
    for (const TBenchGrid& B : Lists)
        benchmark::RegisterBenchmark(("window-list/" + B.Name).c_str(),
                                     [&B](benchmark::State& S) {
                                         TimeSearch(S, B, TRules::AstarGrid, TAlgorithm::AstarGrid);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&Argc, Argv);
    TSummary Summary;
    benchmark::RunSpecifiedBenchmarks(&Summary);
    benchmark::Shutdown();

    std::printf("\nmedians, octile rules: us per search / ns per expanded cell (expanded)\n");
    std::printf("%-12s", "grid");
    for (TAlgorithm A : AllAlgorithms)
        std::printf(" %26s", AlgorithmName(A));
    std::printf("\n");
    for (const TBenchGrid& B : Octile) {
        std::printf("%-12s", B.Name.c_str());
        for (TAlgorithm A : AllAlgorithms) {
            const auto F = Summary.Figures.find(std::string(AlgorithmName(A)) + "/" + B.Name);
            // A case that did not run, for example because a filter on the command line left it
            // out, shows as a dash.
            if (F == Summary.Figures.end())
                std::printf(" %26s", "-");
            else
                std::printf(" %9.0f / %5.1f (%7.0f)", F->second.Ns / 1e3, F->second.NsPerCell,
                            F->second.Expanded);
        }
        std::printf("\n");
    }
    int Status = 0;
    std::printf("\nthe window's search on big grids, ns per expanded cell against 128 x 128 "
                "(target: at most 2x)\n");
    for (const char* Kind : {"Open", "Checkerboard"}) {
        const auto Base = Summary.Figures.find(std::string("window-list/") + Kind + "128");
        // Without the 128 x 128 figure there is nothing to compare with, so the kind is skipped
        // and the exit status is unaffected.
        if (Base == Summary.Figures.end())
            continue;
        for (const char* Side : {"1024", "2048"}) {
            const auto F = Summary.Figures.find(std::string("window-list/") + Kind + Side);
            if (F == Summary.Figures.end())
                continue;
            // Per cell, so that the larger number of cells does not count against the big grid: 10
            // ns at 128 and 25 ns at 1024 give 2.5, a miss.
            const double Ratio = F->second.NsPerCell / Base->second.NsPerCell;
            const bool Met = Ratio <= 2.0;
            // One miss settles the exit status at 2; a target met later does not clear it.
            Status = Met ? Status : 2;
            std::printf("%-13s %5s: %6.1f ns/cell, %5.2f x the %6.1f at 128 (%.0f expanded): %s\n",
                        Kind, Side, F->second.NsPerCell, Ratio, Base->second.NsPerCell,
                        F->second.Expanded, Met ? "met" : "MISSED");
        }
    }
    return Status;
}

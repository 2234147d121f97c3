// SPDX-License-Identifier: MIT
// The console output of Google Benchmark, followed by a summary that puts each
// case beside its baselines: the median time of every case (the median of the
// repetitions when there are several) and its minimum, the ratios, and whether
// each target holds.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Cases are named "<variant>/<map>", for example "FindPath/Maze".
struct TRatioTarget {
    std::string Map;
    std::string Fast;     // the variant that must be quicker
    std::string Baseline; // the variant it is measured against
    double MinRatio;      // Baseline time / Fast time must reach this
};

struct TTimeLimit {
    std::string Case;
    double MaxNanoseconds;
    std::string Why;
};

// Case must take at most MaxRatio times as long as Baseline.
struct TRelativeLimit {
    std::string Case;
    std::string Baseline;
    double MaxRatio;
    std::string Why;
};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Rows: the maps in the order the tables list them (cases may run shuffled).
    TRatioReporter(std::vector<std::string> Rows, std::vector<std::string> Variants,
                   std::vector<TRatioTarget> Targets, std::vector<TTimeLimit> Limits,
                   OutputOptions Options);

    void ReportRuns(const std::vector<Run>& Reports) override;
    void Finalize() override;

    void AddRelativeLimits(std::vector<TRelativeLimit> L) { Relative = std::move(L); }

    // False once the summary has shown a target missed.
    bool TargetsMet() const { return Met; }

private:
    struct TSamples {
        std::vector<double> Nanoseconds;        // one per repetition
        double Median = -1;                     // from Google Benchmark's own aggregate
        double Minimum = -1;                    // from the "min" statistic, where a case has it
        std::map<std::string, double> Counters; // the median repetition's counters
    };
    double MedianOf(const std::string& Case) const;
    double MinimumOf(const std::string& Case) const;
    double CounterOf(const std::string& Case, const std::string& Counter) const;

    std::vector<std::string> Variants;
    std::vector<TRatioTarget> Targets;
    std::vector<TTimeLimit> Limits;
    std::vector<TRelativeLimit> Relative;
    std::vector<std::string> Maps; // the rows, then any other map in the order it ran
    std::map<std::string, TSamples> Samples;
    bool Met = true;
};

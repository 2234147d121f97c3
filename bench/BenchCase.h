// SPDX-License-Identifier: MIT
// What every timed case shares: its registration (manual time in microseconds,
// with the minimum of the repetitions beside Google Benchmark's median, since the
// host's speed swings in phases of seconds and a median can fall in a slow one)
// and the stopwatch round the part a case times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

inline double MinimumOf(const std::vector<double>& Values) {
    return Values.empty() ? 0.0 : *std::min_element(Values.begin(), Values.end());
}

template <class... TArgs>
benchmark::internal::Benchmark* RegisterCase(const std::string& Name, TArgs&&... Args) {
    return benchmark::RegisterBenchmark(Name.c_str(), std::forward<TArgs>(Args)...)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", MinimumOf);
}

// Seconds that Body takes.
template <class TBody> double SecondsOf(TBody&& Body) {
    const auto Before = std::chrono::steady_clock::now();
    Body();
    const auto After = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(After - Before).count();
}

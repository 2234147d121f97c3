#!/usr/bin/env bash
# Builds the benchmarks in Release in their own folder and runs them: the search
# against its baselines, then the window's drawing on the offscreen platform. Each
# case runs ten times, interleaved with the others, and the summaries use the
# medians. Extra arguments go to both programs (--benchmark_filter=Maze, ...).
# Exits non-zero when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DASTAR_BENCH=ON -DASTAR_TESTS=OFF
cmake --build "$build" --target astar-grid-bench astar-grid-view-bench
args=(--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
      --benchmark_display_aggregates_only=true "$@")
status=0
"$build/bench/astar-grid-bench" "${args[@]}" || status=$?
QT_QPA_PLATFORM=offscreen "$build/bench/astar-grid-view-bench" "${args[@]}" || status=$?
exit "$status"

#!/usr/bin/env bash
# Builds the benchmarks in Release in their own folder and runs them: the search
# against its baselines, then the window's drawing on the offscreen platform. Each
# case runs ten times, interleaved with the others, and the summaries use the
# medians. Extra arguments go to both programs (--benchmark_filter=Maze, ...).
# Then the batch command over 10,000 generated map files, in maps per second, and
# its peak memory over two million scenarios.
# ASTAR_VIEW_PLATFORM=xcb runs the view program on the xcb platform under Xvfb
# instead of offscreen. Last, hyperfine times `astar-grid-cli find` on each
# benchmark map against a program that only loads the map file
# (ASTAR_STARTUP_RUNS runs each, default 300).
# Exits non-zero when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" bench
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DASTAR_BENCH=ON -DASTAR_TESTS=OFF
cmake --build "$build" --target astar-grid-bench astar-grid-view-bench astar-grid-cli astar-load-map \
  astar-write-bench-maps astar-grid-batch-bench astar-batch-memory
args=(--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
      --benchmark_display_aggregates_only=true "$@")
status=0
"$build/bench/astar-grid-bench" "${args[@]}" || status=$?
if [ "${ASTAR_VIEW_PLATFORM:-offscreen}" = xcb ]; then
  # A real X server: the repaints go through the xcb plugin to Xvfb.
  xvfb-run -a -s "-nolisten tcp -screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    "$build/bench/astar-grid-view-bench" "${args[@]}" || status=$?
else
  QT_QPA_PLATFORM=offscreen "$build/bench/astar-grid-view-bench" "${args[@]}" || status=$?
fi
# The batch command over 10,000 map files: each repetition takes seconds, so three.
"$build/bench/astar-grid-batch-bench" --benchmark_repetitions=3 \
  --benchmark_display_aggregates_only=true || status=$?

# The batch command's peak memory over two million scenarios.
"$build/bench/astar-batch-memory" "$build/cli/astar-grid-cli" || status=$?

# The runner's start-up: the median of a `find` call against the median of the
# floor program's, interleaved by hyperfine in one run per map.
echo
echo "Runner start-up: astar-grid-cli find against astar-load-map (medians, target <= 1.5x)"
maps="$build/startup-maps"
mkdir -p "$maps"
runs=${ASTAR_STARTUP_RUNS:-300}
printf '%-14s %12s %12s %8s\n' map "load ms" "find ms" ratio
while read -r name file start finish; do
  csv="$maps/$name.csv"
  load_cmd="$build/bench/astar-load-map $file"
  find_cmd="$build/cli/astar-grid-cli find $file --start $start --finish $finish"
  # FullField has no path (start equal to finish): find exits 1 there, which
  # hyperfine is told to accept once each command is known to work.
  $load_cmd </dev/null
  $find_cmd </dev/null >/dev/null || [ $? -eq 1 ]
  if ! hyperfine -N -i --warmup 30 --runs "$runs" --style none --export-csv "$csv" \
    "$load_cmd" "$find_cmd" </dev/null >"$maps/$name.log" 2>&1; then
    cat "$maps/$name.log" >&2
    exit 1
  fi
  # Rows 2 and 3 are the two commands; column 4 is the median in seconds.
  read -r load find ok < <(awk -F, 'NR == 2 { l = $4 } NR == 3 { f = $4 }
    END { printf "%.3f %.3f %d\n", l * 1000, f * 1000, f <= 1.5 * l }' "$csv")
  ratio=$(awk -v l="$load" -v f="$find" 'BEGIN { printf "%.2fx", f / l }')
  printf '%-14s %12s %12s %8s %s\n' "$name" "$load" "$find" "$ratio" "$([ "$ok" = 1 ] && echo ok || echo OVER)"
  [ "$ok" = 1 ] || status=2
done < <("$build/bench/astar-write-bench-maps" "$maps")
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release in their own folder and runs them: the search
# against its baselines, then the window's drawing on the offscreen platform. Each
# case runs ten times, interleaved with the others, and the summaries use the
# medians. Extra arguments go to both programs (--benchmark_filter=Maze, ...).
# Then the batch command over 10,000 generated map files, in maps per second, and
# its peak memory over two million scenarios.
# ASTAR_VIEW_PLATFORM=xcb runs the view program on the xcb platform under Xvfb
# instead of offscreen. Last, hyperfine times `astar-grid-cli find` on each
# benchmark map against a trivial C program that reads the same file
# (ASTAR_STARTUP_RUNS runs each, default 300). Last of all, bench/peers.sh: our
# astar and jps against PathFinding.js (installed with npm into the build folder)
# and Boost.Graph's astar_search.
# Exits non-zero when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" bench
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DASTAR_BENCH=ON -DASTAR_TESTS=OFF
cmake --build "$build" --target astar-grid-bench astar-grid-view-bench astar-grid-cli astar-read-file \
  astar-write-bench-maps astar-grid-batch-bench astar-batch-memory astar-grid-search-bench \
  astar-write-grid-maps astar-peer-bench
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
# The searches of any grid on the generated 512 x 512 to 2048 x 2048 grids: a 2048 x
# 2048 case takes most of a second, so five repetitions.
"$build/bench/astar-grid-search-bench" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  "$@" || status=$?

# The batch command over 10,000 map files: each repetition takes seconds, so three.
"$build/bench/astar-grid-batch-bench" --benchmark_repetitions=3 \
  --benchmark_display_aggregates_only=true || status=$?

# The batch command's peak memory over two million scenarios.
"$build/bench/astar-batch-memory" "$build/cli/astar-grid-cli" || status=$?

# The runner's start-up: `find` against the trivial C program that reads the same
# file. The host's speed swings in phases of seconds, so the two are timed in
# rounds, each round one hyperfine run of both, and the table gives the median of
# the rounds' medians and the least minimum of each, with the ratio of both.
echo
echo "Runner start-up: astar-grid-cli find against astar-read-file (target: median and minimum <= 1.5x)"
maps="$build/startup-maps"
mkdir -p "$maps"
runs=${ASTAR_STARTUP_RUNS:-300}
rounds=10
median_ms() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] * 1000 }'; }
least_ms() { sort -g | awk 'NR == 1 { printf "%.3f", $1 * 1000 }'; }
printf '%-14s %10s %10s %8s %10s %10s %8s\n' map "read ms" "find ms" ratio "read min" "find min" ratio
while read -r name file start finish; do
  read_cmd="$build/bench/astar-read-file $file"
  find_cmd="$build/cli/astar-grid-cli find $file --start $start --finish $finish"
  # FullField has no path (start equal to finish): find exits 1 there, which
  # hyperfine is told to accept once each command is known to work.
  $read_cmd </dev/null >/dev/null
  $find_cmd </dev/null >/dev/null || [ $? -eq 1 ]
  : >"$maps/$name.rounds"
  for round in $(seq "$rounds"); do
    csv="$maps/$name.$round.csv"
    if ! hyperfine -N -i --warmup 10 --runs $((runs / rounds)) --style none --export-csv "$csv" \
      "$read_cmd" "$find_cmd" </dev/null >"$maps/$name.log" 2>&1; then
      cat "$maps/$name.log" >&2
      exit 1
    fi
    # Rows 2 and 3 are the two commands; columns 4 and 7 the median and minimum.
    awk -F, 'NR == 2 { rm = $4; rn = $7 } NR == 3 { fm = $4; fn = $7 }
      END { print rm, fm, rn, fn }' "$csv" >>"$maps/$name.rounds"
  done
  rounds_file="$maps/$name.rounds"
  rmed=$(cut -d' ' -f1 "$rounds_file" | median_ms)
  fmed=$(cut -d' ' -f2 "$rounds_file" | median_ms)
  rmin=$(cut -d' ' -f3 "$rounds_file" | least_ms)
  fmin=$(cut -d' ' -f4 "$rounds_file" | least_ms)
  ok=$(awk -v r="$rmed" -v f="$fmed" -v rn="$rmin" -v fn="$fmin" \
    'BEGIN { print (f <= 1.5 * r && fn <= 1.5 * rn) }')
  printf '%-14s %10s %10s %8s %10s %10s %8s %s\n' "$name" "$rmed" "$fmed" \
    "$(awk -v r="$rmed" -v f="$fmed" 'BEGIN { printf "%.2fx", f / r }')" "$rmin" "$fmin" \
    "$(awk -v r="$rmin" -v f="$fmin" 'BEGIN { printf "%.2fx", f / r }')" \
    "$([ "$ok" = 1 ] && echo ok || echo OVER)"
  [ "$ok" = 1 ] || status=2
done < <("$build/bench/astar-write-bench-maps" "$maps")

# Our astar and jps against PathFinding.js and Boost.Graph on 512 x 512 grids.
"$root/bench/peers.sh" "$build" || status=$?
exit "$status"

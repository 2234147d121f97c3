#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzzers with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for the given number of seconds (default 30).
#   scripts/fuzz.sh [SECONDS]
# New inputs go to build-fuzz/corpus/; the committed seeds are only read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DASTAR_FUZZ=ON -DASTAR_SANITIZE=ON -DASTAR_TESTS=OFF -DASTAR_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_map fuzz_map_file fuzz_log fuzz_bench
export QT_QPA_PLATFORM=offscreen
# fuzz_map_file starts from the map seeds, written to real files.
for target in map map_file log bench; do
  seeds="$root/tests/fuzz/corpus/${target%_file}"
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  leaks=1
  [ "$target" = log ] && leaks=0 # Qt keeps caches of its own for the whole run
  echo "fuzz: $target for ${seconds}s"
  status=0
  ASAN_OPTIONS=detect_leaks=$leaks "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -detect_leaks=$leaks -artifact_prefix="$build/" "$corpus" "$seeds" >"$build/fuzz_$target.log" 2>&1 ||
    status=$?
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|SUMMARY)' "$build/fuzz_$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$build/fuzz_$target.log" >&2
    echo "fuzz: $target failed" >&2
    exit 1
  fi
done

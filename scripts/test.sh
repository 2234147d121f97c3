#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every check:
#   0. every C++ file laid out as .clang-format says;
#   1. the whole test suite through CTest, warnings as errors;
#   2. the Debian package built, unpacked into a fresh root and checked there
#      (scripts/check-package.sh);
#   3. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. a short run of each fuzzer (FUZZ_SECONDS, default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
jobs=$(nproc)

echo "== formatting"
(cd "$root" && find PathFinder maps storage MapView Unit1 Project1 cli tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror)

echo "== tests"
build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASTAR_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== the Debian package"
"$root/scripts/check-package.sh" "$root/build-package"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASTAR_WERROR=ON \
  -DASTAR_SANITIZE=ON
cmake --build "$asan"
ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs"

echo "== fuzzing"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-30}"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's example on the shipped benchmark map, run as the README shows
# it: each "$ " line of its console block in a fresh folder holding examples/,
# with the runner built here first on the PATH, and the output compared with
# the lines the README prints under the commands.
#   test_readme_benchmark_example.sh README.md EXAMPLES_DIR ASTAR_GRID_CLI
set -uo pipefail
readme=$(realpath "$1")
examples=$(realpath "$2")
cli=$(realpath "$3")

block=$(awk '/^```console$/ { inside = 1; text = ""; next }
             /^```$/ { if (inside && text ~ /examples\/courtyard\.map/) { printf "%s", text; exit } inside = 0; next }
             inside { text = text $0 "\n" }' "$readme")
[ -n "$block" ] || { echo "FAIL: no console block on examples/courtyard.map in $readme"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
ln -s "$cli" "$dir/bin/astar-grid-cli"
cp -r "$examples" "$dir/examples"

# The time line's figure is the clock's: a loaded host may take a millisecond.
timeless() { sed 's/^\(Затрачено времени: \)[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9][0-9]\( сек\.\)$/\1HH:MM:SS.mmm\2/'; }
expected=$(grep -v '^\$ ' <<<"$block" | timeless)
got=$(cd "$dir" && grep '^\$ ' <<<"$block" | sed 's/^\$ //' | while IFS= read -r command; do
  PATH=$dir/bin:$PATH bash -c "$command" 2>/dev/null || echo "(exit status $? from: $command)"
done | timeless)
if [ "$got" != "$expected" ]; then
  echo "FAIL: the README's benchmark example prints otherwise:"
  diff <(echo "$expected") <(echo "$got")
  exit 1
fi
[ -s "$dir/courtyard.csv" ] || { echo "FAIL: the example's batch wrote no rows"; exit 1; }
echo "the README's benchmark example prints what the README shows"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Our astar and jps under the octile rules against PathFinding.js 0.4.18
# (AStarFinder, JumpPointFinder) and Boost.Graph's astar_search, on the generated
# 512 x 512 grids of the grid benchmark, written as benchmark map files with their
# scenario (astar-write-grid-maps) that all three read. The peers
# run in the same run as ours, interleaved: each round runs every grid through
# astar-peer-bench (ours and Boost, search by search in turn) and through node
# (PathFinding.js), in an order that alternates from round to round.
#   bench/peers.sh BUILD      BUILD: the Release build with astar-peer-bench and
#                             astar-write-grid-maps
# ASTAR_PEER_ROUNDS rounds (default 10) of ASTAR_PEER_SEARCHES searches (default 3)
# of each kind. Exits non-zero when a target is missed or the costs disagree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
rounds=${ASTAR_PEER_ROUNDS:-10}
searches=${ASTAR_PEER_SEARCHES:-3}

# PathFinding.js, pinned, in the build tree; installed once.
peers="$build/peers"
version=$(node -p "require('$peers/node_modules/pathfinding/package.json').version" 2>/dev/null || true)
if [ "$version" != 0.4.18 ]; then
  mkdir -p "$peers"
  npm install --prefix "$peers" --no-audit --no-fund --save-exact pathfinding@0.4.18 >/dev/null
fi

grids="$build/peer-grids"
mkdir -p "$grids"
"$build/bench/astar-write-grid-maps" "$grids" >/dev/null
# NAME FILE START_X START_Y FINISH_X FINISH_Y LENGTH, from each scenario file.
for scen in "$grids"/*512.map.scen; do
  awk -F'\t' -v dir="$grids" 'NR == 2 { n = $2; sub(/\.map$/, "", n)
    print n, dir "/" $2, $5, $6, $7, $8, $9 }' "$scen"
done >"$grids/list"
times="$grids/times"
: >"$times"
for round in $(seq "$rounds"); do
  while read -r name file sx sy fx fy _; do
    ours() { "$build/bench/astar-peer-bench" "$file" "$sx" "$sy" "$fx" "$fy" "$searches"; }
    pf() { node "$root/bench/pathfinding-peer.js" "$peers/node_modules" "$file" "$sx" "$sy" \
             "$fx" "$fy" "$searches"; }
    if [ $((round % 2)) -eq 1 ]; then { ours; pf; }; else { pf; ours; }; fi |
      sed "s/^/$name /" >>"$times"
  done <"$grids/list"
done

# Per grid and kind: the median and the least time, and the costs seen.
summary="$grids/summary"
sort -k1,1 -k2,2 -k3,3n "$times" | awk '
  function flush() {
    if (n) printf "%s %s %.3f %.3f %s %s\n", key1, key2, v[int((n + 1) / 2)] / 1e6, v[1] / 1e6,
                  (lo == "" ? "-" : lo), (hi == "" ? "-" : hi)
  }
  $1 " " $2 != key { flush(); key = $1 " " $2; key1 = $1; key2 = $2; n = 0; lo = ""; hi = "" }
  { v[++n] = $3
    if (NF > 3) { if (lo == "" || $4 < lo) lo = $4; if (hi == "" || $4 > hi) hi = $4 } }
  END { flush() }' >"$summary"

status=0
echo
echo "Peers under the octile rules, 512 x 512 (ms per search: median, minimum; $rounds rounds x $searches)"
printf '%-10s %-15s %10s %10s\n' grid search median min
awk '{ printf "%-10s %-15s %10.3f %10.3f\n", $1, $2, $3, $4 }' "$summary"
# Every search finds a route of the scenario's length.
while read -r name _ _ _ _ _ length; do
  if ! awk -v g="$name" -v want="$length" '$1 == g && $5 != "-" {
         if ($5 < want - 1e-6 || $6 > want + 1e-6) { print g ": " $2 " finds " $5 ".." $6 \
           ", the scenario says " want; bad = 1 } } END { exit bad }' "$summary"; then
    status=1
  fi
done <"$grids/list"
echo
printf '%-10s %-28s %8s %8s %7s\n' grid ratio median min target
while read -r name _; do
  for pair in "pf-astar astar 30" "boost-astar astar 3" "pf-jps jps 30"; do
    set -- $pair
    line=$(awk -v g="$name" -v peer="$1" -v us="$2" -v want="$3" '
      $1 == g && $2 == peer { pm = $3; pn = $4 } $1 == g && $2 == us { um = $3; un = $4 }
      END { printf "%-10s %-28s %8.1f %8.1f %6sx %s\n", g, peer " / " us, pm / um, pn / un, want,
                   (pm / um >= want ? "" : "MISSED") }' "$summary")
    echo "$line"
    case $line in *MISSED) status=1 ;; esac
  done
done <"$grids/list"
echo "(pf-*-copy: the grid copy PathFinding.js needs before each search, timed apart)"
exit $status

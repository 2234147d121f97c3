#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The runner's bash completion, loaded with bash-completion as an interactive
# shell loads it: what it offers after each kind of word, and every command and
# option the runner's own help lists, so the completion cannot fall behind it.
#   test_bash_completion.sh COMPLETION_FILE ASTAR_GRID_CLI
set -uo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")
[ -r /usr/share/bash-completion/bash_completion ] ||
  { echo "bash-completion is not installed (scripts/install-deps.sh test)" >&2; exit 1; }
. /usr/share/bash-completion/bash_completion
. "$completion"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch a.map b.map s.scen p.png q.gif notes.txt
mkdir sub

# The words offered for TAB at the end of LINE, sorted, on one line.
offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _astar_grid_cli astar-grid-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
check() { # LINE EXPECTED
  local got
  got=$(offered "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: '$1' offers '$got', want '$2'"
    failures=$((failures + 1))
  fi
}

maps='a.map b.map sub'
kinds='checkerboard empty maze random rooms weights'
while IFS='|' read -r line want; do
  check "$line" "$want"
done <<EOF2
astar-grid-cli |batch find gen import render
astar-grid-cli r|render
astar-grid-cli -|--help --version
astar-grid-cli find |$maps
astar-grid-cli find --stats |$maps
astar-grid-cli find --start 3,4 |$maps
astar-grid-cli find --start |
astar-grid-cli find --rules |astar-grid octile
astar-grid-cli find --algorithm |astar astar-grid dijkstra greedy jps
astar-grid-cli render --algorithm=j|jps
astar-grid-cli render --scale 2 |$maps
astar-grid-cli render |$maps
astar-grid-cli render a.map |p.png q.gif sub
astar-grid-cli render --find a.map |p.png q.gif sub
astar-grid-cli render --size 128 a.map |p.png q.gif sub
astar-grid-cli gen |$kinds
astar-grid-cli gen m|maze
astar-grid-cli gen --seed 5 |$kinds
astar-grid-cli gen maze |$maps
astar-grid-cli gen maze --density 0.2 |$maps
astar-grid-cli import |$maps
astar-grid-cli import a.map |$maps
astar-grid-cli batch |$maps
astar-grid-cli batch a.map b.map |$maps
astar-grid-cli batch --scen |s.scen sub
astar-grid-cli batch --map |$maps
astar-grid-cli batch --format |csv jsonl
astar-grid-cli batch --format=j|jsonl
astar-grid-cli batch --jobs |
EOF2

# Every command and every option the runner's help names is offered.
commands=$("$cli" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "FAIL: no commands found in '$cli --help'"; failures=$((failures + 1)); }
for command in $commands; do
  all=" $(offered "astar-grid-cli ") "
  [[ $all == *" $command "* ]] || { echo "FAIL: the command $command is not offered"; failures=$((failures + 1)); }
  options=$("$cli" "$command" --help | sed -n '/^Options:/,/^$/p' |
    grep -oE '^  (-[a-z],)?--[a-z][a-z-]*' | sed 's/.*--/--/')
  [ -n "$options" ] || { echo "FAIL: no options found in '$cli $command --help'"; failures=$((failures + 1)); }
  offer=" $(offered "astar-grid-cli $command --") "
  for option in $options; do
    [[ $offer == *" $option "* ]] ||
      { echo "FAIL: $command's option $option is not offered"; failures=$((failures + 1)); }
  done
done

# And every kind gen's help lists, offered as gen's first word.
kinds_help=$("$cli" gen --help | sed -n '/^Kinds:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$kinds_help" ] || { echo "FAIL: no kinds found in '$cli gen --help'"; failures=$((failures + 1)); }
check "astar-grid-cli gen " "$kinds_help"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "bash completion: all offers as expected"

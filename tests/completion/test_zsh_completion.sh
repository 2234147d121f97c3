#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The runner's zsh completion against the runner's own help: each command is
# described, and each command's branch names every option its help lists, so
# the completion cannot fall behind the runner. zsh itself parses the file
# where it is installed.
#   test_zsh_completion.sh COMPLETION_FILE ASTAR_GRID_CLI
set -uo pipefail
completion=$1
cli=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$(head -n1 "$completion")" = '#compdef astar-grid-cli' ] || fail "the first line is not '#compdef astar-grid-cli'"
if command -v zsh >/dev/null; then
  zsh -n "$completion" || fail "zsh does not parse it"
fi

commands=$("$cli" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands found in '$cli --help'"
for command in $commands; do
  grep -q "^        '$command:" "$completion" || fail "the command $command is not described"
  branch=$(awk -v c="        $command)" '$0 == c { inside = 1; next } inside && /^          ;;$/ { exit } inside' "$completion")
  [ -n "$branch" ] || { fail "no branch for $command"; continue; }
  options=$("$cli" "$command" --help | sed -n '/^Options:/,/^$/p' |
    grep -oE '^  (-[a-z],)?--[a-z][a-z-]*' | sed 's/.*--/--/')
  # The option arrays a branch passes stand at the top of the function.
  for array in $(grep -oE '\$[a-z]+' <<<"$branch" | sort -u | tr -d '$'); do
    branch+=$'\n'$(sed -n "/^  local -a $array=(\$/,/^  )\$/p" "$completion")
  done
  for option in $options; do
    [ "$option" = --help ] && continue # the $help array every branch passes
    grep -qE -- "[\"']$option(=)?\[" <<<"$branch" || fail "$command's option $option is not offered"
  done
  grep -q '\$help' <<<"$branch" || fail "$command's branch does not offer --help"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "zsh completion: every command and option named"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end-to-end check: the built program in a real X server (Xvfb), driven
# with xdotool as a user would. It picks tools, draws a wall and a weight
# stroke, places a start and a finish, presses Find, takes a screenshot, opens
# the step-by-step replay from the picture's context menu and plays it to its
# end, adds a second search beside the first and steps both to their end,
# asks the window to close as a window manager does, and then checks the
# pictures' pixels (the second pane's against the runner's render --animate
# --compare) and "Autosave.sts" byte for byte.
#
#   scripts/e2e.sh --program astar-grid --x11 astar-e2e-x11 --check astar-e2e-check
#                  --cli astar-grid-cli [--screenshot OUT.png] [--replay-screenshot OUT.png]
# The three programs are built by CMake (tests/window); CTest passes them.
set -euo pipefail

program= x11= check= cli= screenshot= replay_screenshot=
while [ $# -gt 0 ]; do
  case $1 in
    --program) program=$2; shift 2 ;;
    --x11) x11=$2; shift 2 ;;
    --check) check=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    --screenshot) screenshot=$2; shift 2 ;;
    --replay-screenshot) replay_screenshot=$2; shift 2 ;;
    *) echo "e2e: unknown argument $1" >&2; exit 2 ;;
  esac
done
for f in "$program" "$x11" "$check" "$cli"; do
  [ -x "$f" ] || { echo "e2e: not a program: '$f'" >&2; exit 2; }
done
program=$(realpath "$program") x11=$(realpath "$x11") check=$(realpath "$check") cli=$(realpath "$cli")
for tool in Xvfb xdotool iconv cmp; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh test)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/astar-e2e.XXXXXX")
. "$(dirname "$0")/xvfb.sh"
trap finish EXIT
fail() { echo "e2e: $*" >&2; exit 1; }
# Runs COMMAND every tenth of a second until it succeeds, for up to SECONDS: a
# loaded machine may take long to show what the program did, and a wrong
# picture or a missing window still fails, at the deadline.
wait_until() { # SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Room for the replay window's two panes side by side.
screen_w=1600 screen_h=1200
start_xvfb "$work" "${screen_w}x$screen_h"
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The recent maps go to settings of the run's own.
export XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM

# The program writes Autosave.sts into its current folder.
mkdir "$work/run"
(cd "$work/run" && exec "$program") >"$work/program.log" 2>&1 &
app_pid=$!

window=
main_window_shown() {
  window=$(xdotool search --onlyvisible --classname astar-grid 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && return 0
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
  return 1
}
wait_until 60 main_window_shown || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 792 ] && [ "$HEIGHT" = 573 ] || fail "the window is ${WIDTH}x$HEIGHT"
# Shown centred on the screen.
[ "$X" = $(((screen_w - 792) / 2)) ] && [ "$Y" = $(((screen_h - 573) / 2)) ] ||
  fail "the window is at $X,$Y, not centred"
left=$X top=$Y

pause() { sleep 0.1; }
# A point of the client area, and a point of the map picture (at 0, 8).
at() { echo $((left + $1)) $((top + $2)); }
pixel() { at "$1" $(($2 + 8)); }
cell() { pixel $((10 * $1 - 5)) $((10 * $2 - 5)); }
click_at() { xdotool mousemove --sync $(at "$1" "$2") click 1; pause; }
# Buttons, by the middle of each.
tool_start() { click_at 584 24; }
tool_finish() { click_at 624 24; }
tool_wall() { click_at 664 24; }
tool_weight3() { click_at 664 64; }
press_find() { click_at 736 112; }

cells=()
# A stroke: press on the first cell, one move per further cell, release.
stroke() { # KIND X,Y...
  local kind=$1; shift
  local first=1 c
  for c in "$@"; do
    cells+=("$kind=$c")
    if [ $first = 1 ]; then
      xdotool mousemove --sync $(cell "${c%,*}" "${c#*,}") mousedown 1
      first=0
    else
      xdotool mousemove --sync $(cell "${c%,*}" "${c#*,}")
    fi
    pause
  done
  xdotool mouseup 1
  pause
}

tool_wall
wall=()
for y in $(seq 5 15); do wall+=("12,$y"); done
stroke wall "${wall[@]}"
# A stroke along the top row that runs above the picture: the picture still
# gets the moves while its button is held, and row 1 is painted.
cells+=("wall=3,1")
xdotool mousemove --sync $(cell 3 1) mousedown 1; pause
for x in 4 5 6; do
  xdotool mousemove --sync $(pixel $((10 * x - 5)) -5); pause
  cells+=("wall=$x,1")
done
xdotool mouseup 1; pause

tool_weight3
weights=()
for x in $(seq 5 20); do weights+=("$x,18"); done
stroke weight3 "${weights[@]}"

tool_start
xdotool mousemove --sync $(cell 5 10) click 1; pause
cells+=("start=5,10")
tool_finish
xdotool mousemove --sync $(cell 20 10) click 1; pause
cells+=("finish=20,10")
# Grabs WINDOW into OUT until the check with ARGS passes; fails with MESSAGE.
# What the check printed is then in $work/check.out.
expect_window() { # WINDOW OUT MESSAGE CHECK-ARGS...
  local shown=$1 out=$2 message=$3
  shift 3
  grab_and_check() {
    "$x11" grab "$shown" "$out" || fail "no screenshot"
    "$check" "$@" >"$work/check.out" 2>"$work/check.log"
  }
  wait_until 30 grab_and_check "$@" || fail "$message: $(cat "$work/check.log")"
}
press_find
# The pointer off the window, so no button shows its hover frame.
xdotool mousemove --sync 1 1
expect_window "$window" "$work/shot.png" "the window's picture is wrong" \
  --save-map "$work/drawn.map" "$work/shot.png" "${cells[@]}"
length=$(cat "$work/check.out")
if [ -n "$screenshot" ]; then
  cp "$work/shot.png" "$screenshot"
fi

# Undo and redo: a wall stroke, undone with Ctrl+Z while the pointer rests on
# the picture, redone with Ctrl+Shift+Z, undone again with Alt+Backspace. The
# picture is each time the one before or after the stroke.
settle() { xdotool mousemove --sync 1 1; sleep 0.4; } # no hover frame, no tooltip
expect_shot() { expect_window "$window" "$@"; } # OUT MESSAGE CHECK-ARGS: the main window
map_key() { # KEYS: pressed with the pointer over the picture
  xdotool mousemove --sync $(cell 45 45); pause
  xdotool key "$1"; settle
}
tool_wall
xdotool mousemove --sync $(cell 40 30) mousedown 1; pause
for y in 31 32 33 34; do xdotool mousemove --sync $(cell 40 "$y"); pause; done
xdotool mouseup 1
settle
# The stroke's walls on the picture after Find: every other cell as it was.
expect_shot "$work/stroke.png" "the stroke is not drawn" \
  --stroke "$work/shot.png" "$work/stroke.png" 40,30 40,31 40,32 40,33 40,34
xdotool windowfocus --sync "$window"
map_key ctrl+z
expect_shot "$work/undone.png" "Ctrl+Z over the picture did not undo the stroke" \
  --same "$work/shot.png" "$work/undone.png"
map_key ctrl+shift+z
expect_shot "$work/redone.png" "Ctrl+Shift+Z did not redo the stroke" \
  --same "$work/stroke.png" "$work/redone.png"
map_key alt+BackSpace
expect_shot "$work/undone-again.png" "Alt+Backspace did not undo the stroke" \
  --same "$work/shot.png" "$work/undone-again.png"

# The replay: a right click on the picture, the menu's one entry from the
# keyboard, then To end. Its picture is then the main window's after Find.
xdotool mousemove --sync $(cell 30 30) click 3; pause
xdotool key Down Return; pause
replay=
replay_shown() {
  replay=$(xdotool search --onlyvisible --name 'Пошаговый поиск' 2>/dev/null | head -n1 || true)
  [ -n "$replay" ]
}
wait_until 30 replay_shown || fail "the replay window did not open"
eval "$(xdotool getwindowgeometry --shell "$replay")"
[ "$WIDTH" = 912 ] && [ "$HEIGHT" = 573 ] || fail "the replay window is ${WIDTH}x$HEIGHT"
xdotool mousemove --sync $((X + 700)) $((Y + 24)) click 1; pause # Forward: step 1
xdotool mousemove --sync $((X + 760)) $((Y + 24)) click 1; pause # To end
xdotool mousemove --sync 1 1
expect_window "$replay" "$work/replay.png" "the replay's last step is not the picture after Find" \
  "$work/replay.png" "${cells[@]}"
if [ -n "$replay_screenshot" ]; then
  cp "$work/replay.png" "$replay_screenshot"
fi

# A second search beside the first: "Рядом" takes the first of the choices, A*
# under this program's rules. Both step to their ends; the pictures are then
# the runner's last frame of the same two searches side by side.
xdotool mousemove --sync $((X + 870)) $((Y + 260)) click 1; pause
two_panes() {
  eval "$(xdotool getwindowgeometry --shell "$replay")"
  [ "$WIDTH" = 1481 ]
}
wait_until 30 two_panes || true
[ "$WIDTH" = 1481 ] && [ "$HEIGHT" = 613 ] || fail "with two panes the replay window is ${WIDTH}x$HEIGHT"
xdotool mousemove --sync $((X + 644)) $((Y + 24)) click 1; pause # Back
xdotool mousemove --sync $((X + 760)) $((Y + 24)) click 1; pause # To end
xdotool mousemove --sync 1 1
"$cli" render "$work/drawn.map" "$work/both.gif" --animate --compare astar-grid,astar \
  --every 100000 || fail "the runner did not draw the comparison"
expect_window "$replay" "$work/panes.png" "the panes are not the runner's" \
  --panes "$work/panes.png" "$work/both.gif"

# A map file dragged from another program and dropped on the main window
# (raised above the replay window) opens as Open opens it.
dropped=$work/dropped.map
dropped_cells=(start=25,15 finish=35,15)
for y in $(seq 10 20); do dropped_cells+=("wall=30,$y"); done
for x in $(seq 56); do
  for y in $(seq 56); do
    t=6 m=2
    [ "$x" = 30 ] && [ "$y" -ge 10 ] && [ "$y" -le 20 ] && t=0
    [ "$x,$y" = 25,15 ] && m=5
    [ "$x,$y" = 35,15 ] && m=6
    printf "\\x0$t\\x0$m"
  done
done >"$dropped"
[ "$(stat -c %s "$dropped")" = 6272 ] || fail "the map to drop is not 6272 bytes"
xdotool windowraise "$window"; pause
"$x11" drag "$dropped" >"$work/drag.log" 2>&1 &
drag_pid=$!
source_window=
source_shown() {
  source_window=$(xdotool search --onlyvisible --name astar-e2e-drag 2>/dev/null | head -n1 || true)
  [ -n "$source_window" ]
}
wait_until 30 source_shown || fail "the drag source did not appear: $(cat "$work/drag.log")"
xdotool mousemove --sync 50 50 mousedown 1; pause
for c in "5,5" "10,20" "20,30" "21,30"; do
  xdotool mousemove --sync $(cell "${c%,*}" "${c#*,}"); pause
done
xdotool mouseup 1; pause
# The source tells what the target did once the drop is over, and answers for
# the data until it is closed: the target may ask for it after the drop.
drop_over() {
  grep -qxE 'copied|ignored' "$work/drag.log" && return 0
  kill -0 "$drag_pid" 2>/dev/null || fail "the drag source failed: $(cat "$work/drag.log")"
  return 1
}
wait_until 30 drop_over || fail "the drag did not end"
grep -qx copied "$work/drag.log" || fail "the window did not take the drop: $(cat "$work/drag.log")"
settle
expect_shot "$work/dropped.png" "the dropped map is not shown" \
  --unsearched "$work/dropped.png" "${dropped_cells[@]}"
"$x11" close "$source_window" || fail "cannot ask the drag source to close"
source_ended() { ! kill -0 "$drag_pid" 2>/dev/null; }
wait_until 30 source_ended || fail "the drag source did not close"
wait "$drag_pid" || fail "the drag source failed: $(cat "$work/drag.log")"

# The replay window stays open: closing the main window ends the program all the same.

"$x11" close "$window" || fail "cannot ask the window to close"
program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_until 60 program_ended || fail "the window did not close"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" = 0 ] || fail "the program exited with $status: $(cat "$work/program.log")"

# The log as the program wrote it: Windows-1251, CR LF, the exit line last.
# Only the time the search took may differ from run to run.
autosave=$work/run/Autosave.sts
[ -f "$autosave" ] || fail "no Autosave.sts"
[ "$length" != none ] || fail "the drawn map has no path"
printf '%s\r\n' \
  "Длина найденного пути: $length" \
  "Затрачено времени: TT:TT:TT.TTT сек." \
  "------------------------------" \
  "Открыта карта: $dropped" \
  "Выход и автосохранение статистики" | iconv -f UTF-8 -t CP1251 >"$work/expected.sts"
LC_ALL=C sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}/TT:TT:TT.TTT/' "$autosave" >"$work/actual.sts"
if ! cmp "$work/expected.sts" "$work/actual.sts"; then
  xxd "$autosave" >&2 || od -c "$autosave" >&2
  fail "Autosave.sts is not the expected log"
fi
echo "e2e: passed (path length $length)"

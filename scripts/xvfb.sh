# SPDX-License-Identifier: MIT
# Sourced by the checks that show the program in a real X server.
#   start_xvfb WORKDIR [WxH]  starts Xvfb on a display it picks itself, with a
#                        screen of WxH (1024x768 unless given), sets
#                        xvfb_pid and exports DISPLAY; fails through `fail`.
#   finish               ends the program (app_pid), a drag source (drag_pid)
#                        and the server, and removes the check's folder
#                        ($work): the EXIT trap.
# Xvfb tells its display on a descriptor once it listens. When several X
# servers start and stop at the same moment (parallel test runs on one
# machine), a display can be gone again before the first client connects, so
# the server is asked for its screen before it is used, and started anew up
# to three times. -noreset: by default the server resets when its last client
# leaves, as that check does, and a client connecting meanwhile is turned away.
start_xvfb() {
  local dir=$1 size=${2:-1024x768} try
  for try in 1 2 3; do
    : >"$dir/display"
    exec 3>"$dir/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    if [ -s "$dir/display" ]; then
      export DISPLAY=:$(head -n1 "$dir/display")
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
}

xvfb_pid= app_pid= drag_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$drag_pid" ] && kill "$drag_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

#!/usr/bin/env bash
# Runs a command inside a virtual desktop session: an Xvfb screen of the given
# size with the openbox window manager, as a user's desktop has one. The
# session ends with the command; its exit status is the command's.
#
#   scripts/desktop-session.sh 1366x768 COMMAND [ARGS...]
set -euo pipefail
size=$1
shift
"$(dirname "$0")/install-packages.sh" --desktop

session=$(mktemp -d)
server_pid=""
wm_pid=""
end_session() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$session"
}
trap end_session EXIT

# Xvfb picks a free display and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$session/display" 2>"$session/xvfb.log" &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$session/display" ] && break
  sleep 0.1
done
[ -s "$session/display" ] || { cat "$session/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$session/display")"

openbox --sm-disable >"$session/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { cat "$session/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
"$@"

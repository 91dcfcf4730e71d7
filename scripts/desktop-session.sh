#!/usr/bin/env bash
# Runs a command inside a virtual desktop session: an Xvfb screen of the given
# size with the openbox window manager, as a user's desktop has one. The
# session ends with the command; its exit status is the command's. It needs
# the packages of `scripts/install-packages.sh --desktop`.
#
#   scripts/desktop-session.sh 1366x768 COMMAND [ARGS...]
set -euo pipefail
size=$1
shift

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

# The session's display is one it owns for its life: a lock of its own on the
# number keeps other sessions off it, and the X server's lock file, naming our
# server, shows that no other server (a developer's Xvfb, say) serves it.
x_lock() { echo "/tmp/.X$1-lock"; }
display_taken() { # number
  [ -e "$(x_lock "$1")" ] || [ -e "/tmp/.X11-unix/X$1" ]
}
# Starts Xvfb on the display; true once our server answers there. It keeps
# running when its last client leaves (no reset that a client arriving then
# could meet), as the check below is such a client.
start_server() { # number
  Xvfb ":$1" -screen 0 "${size}x24" -nolisten tcp -noreset 2>"$session/xvfb.log" {display_lock}>&- &
  server_pid=$!
  for _ in $(seq 100); do
    kill -0 "$server_pid" 2>/dev/null || break
    if [ "$({ tr -d ' ' <"$(x_lock "$1")"; } 2>/dev/null)" = "$server_pid" ] &&
      xprop -display ":$1" -root >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  return 1
}
display=""
for n in $(seq 100 199); do
  exec {display_lock}>>"/tmp/staffcall-display-$n.lock" || continue
  if flock -n "$display_lock" && ! display_taken "$n" && start_server "$n"; then
    display=$n
    break
  fi
  exec {display_lock}>&-
done
[ -n "$display" ] || { echo "no free X display in :100 to :199" >&2; cat "$session/xvfb.log" >&2 2>/dev/null; exit 1; }
export DISPLAY=":$display"

openbox --sm-disable >"$session/openbox.log" 2>&1 {display_lock}>&- &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { cat "$session/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
"$@" {display_lock}>&-

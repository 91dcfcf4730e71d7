#!/usr/bin/env bash
# Makes the pictures of docs/: each program's main window and two of bandcfg's
# dialogs (port and caller), in English and in Chinese, on a virtual desktop (Xvfb with openbox)
# with a sample records store and a simulated wristband on a serial line in
# /dev, so that the data link shows on line. Also the programs' icon, read
# back from a running window. Writing /dev needs root (sudo is used if not).
#
#   ./scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [ "${1:-}" != "--in-session" ]; then
  ./scripts/install-packages.sh --tests --desktop
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build --target bandcfg bandcall simulated_wristband_device
  exec ./scripts/desktop-session.sh 1366x768 "$0" --in-session
fi

port=ttyWB0
work=$(mktemp -d)
device_pid=""
program_pid=""
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$device_pid" ] && $sudo kill "$device_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

$sudo "$repo/build/bin/simulated_wristband_device" "$port" &
device_pid=$!

# Starts a program of the folder and waits for its main window.
start() { # folder program
  (cd "$1" && exec "./$2") >/dev/null 2>&1 &
  program_pid=$!
  window=$(new_window)
}
# The program's next window to show: one not among those already shown.
new_window() { # windows already shown...
  local id try
  for try in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return; }
    done
    sleep 0.2
  done
  echo "no new window of process $program_pid" >&2
  exit 1
}
stop() {
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
# Saves a window, with the frame the window manager gives it, once painted.
shoot() { # window file
  sleep 1.5
  import -window "$1" -frame "$repo/docs/$2"
  echo "docs/$2"
}
click() { # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Saves the icon a window shows (its first size), as ARGB words from the X server.
save_icon() { # window file
  xprop -id "$1" -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON | awk '
    { sub(/^[^=]*= */, ""); split($0, v, /, */); w = v[1]; h = v[2]
      print "# ImageMagick pixel enumeration: " w "," h ",255,srgba"
      for (i = 0; i < w * h; i++) {
        p = v[3 + i]
        printf "%d,%d: (%d,%d,%d,%d)\n", i % w, int(i / w), int(p / 65536) % 256, int(p / 256) % 256, p % 256,
          int(p / 16777216) % 256
      } }' >"$work/icon.txt"
  convert "txt:$work/icon.txt" "$repo/$2"
  echo "$2"
}

sample_store() { # folder language
  local db="$1/datarecord.mdb"
  # The program makes the store with its tables at its first start.
  start "$1" bandcfg
  stop
  # Names, genders, a remark, areas, a keypad and a key name in the language.
  local t
  if [ "$2" = en ]; then
    t=(English "Ann Lee" "Ben Hart" "Cai Ming" F M "Night shift" "Ward A" "Ward B" Desk WATER)
  else
    t=(中文 李安 何斌 蔡明 女 男 夜班 一病区 二病区 护士站 喝水)
  fi
  sqlite3 "$db" <<SQL
delete from Language_Table;
insert into Language_Table values('${t[0]}');
insert into STUFF_Table values('${t[1]}','12','S012','${t[4]}','${t[6]}','');
insert into STUFF_Table values('${t[2]}','15','S015','${t[5]}','','');
insert into STUFF_Table values('${t[3]}','21','S021','${t[5]}','${t[8]}','');
insert into Area_Table values('${t[7]}');
insert into Area_Table values('${t[8]}');
insert into Call_Table values('${t[7]}','0A1B2C30','${t[1]}','12');
insert into Call_Table values('${t[8]}','0A1B2C40','${t[3]}','21');
insert into KB_Table values('1','${t[9]}');
update Key_Table set 键名='${t[10]}', 键值='1' where 键号='A';
delete from COM_Table;
insert into COM_Table values('$port');
SQL
}

for language in en zh; do
  folder="$work/$language"
  mkdir -p "$folder"
  cp build/bin/bandcfg build/bin/bandcall "$folder/"
  sample_store "$folder" "$language"
  start "$folder" bandcfg
  sleep 2  # the link goes on line
  shoot "$window" "bandcfg-main-$language.png"
  main=$window
  click "$main" 116 24  # COM PORT
  dialog=$(new_window "$main")
  shoot "$dialog" "bandcfg-port-$language.png"
  click "$dialog" 232 140  # Cancel
  port_dialog=$dialog
  if [ "$language" = en ]; then click "$main" 340 65; else click "$main" 187 65; fi  # the caller tab
  click "$main" 196 551  # Add, under the caller list
  dialog=$(new_window "$main" "$port_dialog")
  shoot "$dialog" "bandcfg-caller-$language.png"
  if [ "$language" = en ]; then
    save_icon "$main" docs/icon.png
  fi
  stop

  start "$folder" bandcall
  shoot "$window" "bandcall-main-$language.png"
  stop
done

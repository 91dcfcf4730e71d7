#!/usr/bin/env bash
# Builds the two programs (nothing else), installs them into their program
# folder with a desktop entry for each, and starts bandcfg there: the records
# store datarecord.mdb lives beside the program, so the program folder is kept
# outside the build tree, where no rebuild or clean touches it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh
cmake -S . -B build-programs -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAFFCALL_TESTS=OFF
cmake --build build-programs --target bandcfg bandcall
program_folder="$HOME/staffcall"
mkdir -p "$program_folder"
install -m 755 build-programs/bin/bandcfg build-programs/bin/bandcall "$program_folder/"
install -m 644 docs/icon.png "$program_folder/staffcall.png"

# A desktop entry for each program, so that the desktop's menu starts it in
# its program folder, where its records store lives. The program's windows
# carry its name as their window class, which ties them to the entry.
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
desktop_entry() { # program name comment chinese-name chinese-comment
  cat >"$applications/staffcall-$1.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=$2
Name[zh_CN]=$4
Comment=$3
Comment[zh_CN]=$5
Exec="$program_folder/$1"
Path=$program_folder
Icon=$program_folder/staffcall.png
Terminal=false
Categories=Office;
StartupWMClass=$1
ENTRY
}
desktop_entry bandcfg "Staff call configuration (bandcfg)" \
  "Staff, areas, callers and keypads; programs a wristband pager over its data cable" \
  "员工呼叫配置 (bandcfg)" "员工、区域、呼叫器和发射键盘；通过数据线写入手环"
desktop_entry bandcall "Staff call (bandcall)" "Pages the ticked staff through the pager transmitter" \
  "员工呼叫 (bandcall)" "通过呼叫发射器呼叫勾选员工的手环"

cd "$program_folder"
exec ./bandcfg

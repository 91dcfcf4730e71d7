#!/usr/bin/env bash
# Builds the two programs (nothing else), installs them into their program
# folder and starts bandcfg there: the records store datarecord.mdb lives
# beside the program, so the program folder is kept outside the build tree,
# where no rebuild or clean touches it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh
if [ ! -f build-programs/build.ninja ]; then
  cmake -S . -B build-programs -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAFFCALL_TESTS=OFF
fi
cmake --build build-programs --target bandcfg bandcall
program_folder="$HOME/staffcall"
mkdir -p "$program_folder"
install -m 755 build-programs/bin/bandcfg build-programs/bin/bandcall "$program_folder/"
cd "$program_folder"
exec ./bandcfg

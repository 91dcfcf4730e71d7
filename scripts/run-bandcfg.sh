#!/usr/bin/env bash
# Builds, installs both programs into their program folder and starts bandcfg
# there: the records store datarecord.mdb lives beside the program, so the
# program folder is kept outside the build tree, where no rebuild or clean
# touches it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
program_folder="$HOME/staffcall"
mkdir -p "$program_folder"
install -m 755 build/bin/bandcfg build/bin/bandcall "$program_folder/"
cd "$program_folder"
exec ./bandcfg

#!/usr/bin/env bash
# Installs the Debian packages the build needs; with --tests also what the
# tests and benchmarks need, with --desktop what the virtual desktop session
# (scripts/desktop-session.sh, which installs nothing itself) and the
# screenshots need, with --fuzz the compiler of the fuzz targets. Quick when
# everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libsqlite3-dev sqlite3
  fonts-wqy-microhei fonts-liberation2
)
for group in "$@"; do
  case "$group" in
  --tests) packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev libfreetype-dev) ;;
  --desktop) packages+=(xvfb openbox xdotool x11-utils imagemagick) ;;
  # Debian's default clang (14) crashes compiling bandcfg/globals.cpp.
  --fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
  *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

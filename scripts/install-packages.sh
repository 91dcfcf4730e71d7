#!/usr/bin/env bash
# Installs the Debian packages the build needs; with --tests also what the
# tests and benchmarks need. Quick when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libsqlite3-dev sqlite3
  fonts-wqy-microhei fonts-liberation2
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev libfreetype-dev)
fi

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

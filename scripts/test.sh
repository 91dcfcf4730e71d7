#!/usr/bin/env bash
# Builds everything (programs, tests, benchmarks) into build/ and runs every
# test. Widgets are built off screen. STAFFCALL_WERROR=ON turns warnings into
# errors (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh --tests --desktop
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAFFCALL_WERROR="${STAFFCALL_WERROR:-OFF}"
fi
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"

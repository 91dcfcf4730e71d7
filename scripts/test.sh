#!/usr/bin/env bash
# Builds everything (programs, tests, benchmarks) into build/ and runs every
# test. Widgets are built off screen. STAFFCALL_WERROR=ON turns warnings into
# errors (CI does). Every run configures with these options, so they hold on
# an existing build folder too. The builds take CMAKE_BUILD_PARALLEL_LEVEL
# jobs and the tests CTEST_PARALLEL_LEVEL, by default one per CPU that the
# command may use. Arguments go to ctest, to choose tests:
#
#   scripts/test.sh -R faulty_cable_tests     the tests of one program
#   scripts/test.sh -L faulty_cable_tests     the same, by the program's label
#   scripts/test.sh -R KeysOnly               tests whose names match
#
# A choice that matches no test fails instead of passing with nothing run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh --tests --desktop
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAFFCALL_WERROR="${STAFFCALL_WERROR:-OFF}"
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

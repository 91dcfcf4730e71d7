#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs it. Any finding fails the test that made it: undefined
# behaviour is not recovered from, and leaks are reported at each test's exit
# (Qt's own allocations are all released by then; what the desktop's libraries
# keep is listed in lsan-suppressions.txt). Only the test programs are built,
# at -O1 with line tables only (enough for the sanitizers' stack traces, and
# much quicker to build). Every run configures with these flags. Arguments go
# to ctest, as with scripts/test.sh (-R <regex> to choose tests); a choice that
# matches no test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh --tests --desktop

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cmake --build build-asan --target test_programs
cd build-asan
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan-suppressions.txt" \
UBSAN_OPTIONS=print_stacktrace=1 \
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

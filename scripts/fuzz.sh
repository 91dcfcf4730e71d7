#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang 16 into build-fuzz/ and runs each
# in turn, for a number of inputs or of seconds:
#
#   scripts/fuzz.sh 1000000    every target for a million inputs
#   scripts/fuzz.sh 30s        every target for 30 seconds
#
# Each starts from its committed inputs in fuzz/corpus/<target>/, which it only
# reads; inputs that reach something new are kept in build-fuzz/corpus/<target>/
# for the next run. An input that breaks a target is saved in build-fuzz/findings/
# and the script fails. The full output of each run is in build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh <inputs> | <seconds>s"
limit="${1:-}"
if [[ "$limit" =~ ^[0-9]+s$ ]]; then
  run_limit="-max_total_time=${limit%s}"
elif [[ "$limit" =~ ^[0-9]+$ ]]; then
  run_limit="-runs=$limit"
else
  echo "$usage" >&2
  exit 2
fi

./scripts/install-packages.sh --fuzz

# Every library is instrumented for coverage and checked by both sanitizers;
# the fuzz targets add the fuzzer's main (fuzz/CMakeLists.txt).
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS="$flags" \
  -DSTAFFCALL_FUZZ=ON -DSTAFFCALL_TESTS=OFF
cmake --build build-fuzz --target fuzz_targets

mkdir -p build-fuzz/findings build-fuzz/logs
summary=()
for source in fuzz/*_fuzz.cpp; do
  name="$(basename "$source" _fuzz.cpp)"
  log="build-fuzz/logs/$name.log"
  mkdir -p "build-fuzz/corpus/$name"
  echo "== $name ($limit)"
  if ! UBSAN_OPTIONS=print_stacktrace=1 "build-fuzz/bin/${name}_fuzz" "$run_limit" -max_len=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" \
      "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name: FAILED; the input that broke it is in build-fuzz/findings/" >&2
    exit 1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  grep -E '^Done [0-9]+ runs' "$log"
  summary+=("$(printf '%-16s %10s inputs %8s exec/s' "$name" "$runs" "$rate")")
done
printf '%s\n' "fuzz: every target ran without a finding:" "${summary[@]}"

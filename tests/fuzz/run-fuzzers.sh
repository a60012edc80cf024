#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for DURATION seconds.
# Usage: tests/fuzz/run-fuzzers.sh DURATION
# Crashing inputs are left in build-fuzz/crashes/<target>/; each target keeps its corpus in
# build-fuzz/corpus/<target>/ between runs.
set -euo pipefail

if [[ $# -ne 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 DURATION (seconds per target)" >&2
  exit 2
fi
duration=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
targets=(registry_fuzz number_scanner_fuzz read_item_fuzz print_using_fuzz help_topic_fuzz)
# The painter's shapes over far coordinates.
targets+=(painter_fuzz)
# The headless runner's script and command line.
targets+=(script_fuzz runner_options_fuzz)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DZ1O0_SANITIZE=ON -DZ1O0_QT=OFF -DZ1O0_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  mkdir -p "$corpus" "$crashes"
  echo "== $target: ${duration}s"
  if ! "$build/bin/$target" -max_total_time="$duration" -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus"; then
    echo "== $target FAILED; inputs in $crashes" >&2
    status=1
  fi
done
exit $status

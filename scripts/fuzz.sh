#!/usr/bin/env bash
# Builds the answer fuzzer with clang (address and undefined-behaviour checks on) and runs it.
# Usage: fuzz.sh [seconds]   (default 60; CI uses a bounded run, a long run is e.g. 3600;
#        --build-only builds the fuzzer and runs nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
source scripts/build-dirs.sh
configure "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_FUZZ=ON -DTOLVANE_SANITIZE=address,undefined \
  -DTOLVANE_WERROR=ON
cmake --build "$build" -j"$(nproc)" --target answer_fuzzer
[ "$seconds" != --build-only ] || exit 0
# New inputs go to a scratch corpus so the committed seeds stay small.
work="$build/corpus"
mkdir -p "$work" fuzz-artifacts
"$build"/tests/fuzz/answer_fuzzer -max_total_time="$seconds" -max_len=1100 -print_final_stats=1 \
  -artifact_prefix=fuzz-artifacts/ "$work" tests/fuzz/corpus

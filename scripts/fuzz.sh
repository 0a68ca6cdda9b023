#!/usr/bin/env bash
# Builds the fuzzers with clang (address and undefined-behaviour checks on) and runs each in
# turn: the engine's answer handling, then the telnet client of network ports.
# Usage: fuzz.sh [seconds]   (each fuzzer's time; default 60; CI uses a bounded run, a long
#        run is e.g. 3600; --build-only builds the fuzzers and runs nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
source scripts/build-dirs.sh
configure "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_FUZZ=ON -DTOLVANE_SANITIZE=address,undefined \
  -DTOLVANE_WERROR=ON
cmake --build "$build" -j"$(nproc)" --target answer_fuzzer telnet_fuzzer
[ "$seconds" != --build-only ] || exit 0
# New inputs go to a scratch corpus so the committed seeds stay small.
mkdir -p "$build/corpus" "$build/telnet-corpus" fuzz-artifacts
"$build"/tests/fuzz/answer_fuzzer -max_total_time="$seconds" -max_len=1100 -print_final_stats=1 \
  -artifact_prefix=fuzz-artifacts/ "$build/corpus" tests/fuzz/corpus
"$build"/tests/fuzz/telnet_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=fuzz-artifacts/ "$build/telnet-corpus" tests/fuzz/telnet-corpus

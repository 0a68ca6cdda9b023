#!/usr/bin/env bash
# Clang's thread-safety analysis over every translation unit of the build (tests and
# benchmarks too), warnings as errors: every access to the link context is checked against
# its lock annotations. The analysis runs in the compiler's front end, so each file is only
# parsed and analysed (-fsyntax-only), never compiled to code or linked; the sources the build
# generates (moc, rcc) are generated first, by their own build commands alone.
# Usage: thread-safety.sh [build-dir] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsa}
jobs=${2:-$(nproc)}

# A build directory configured before with another generator cannot be reused.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
# No compiler cache: it cannot keep a check that writes no object file.
CMAKE_CXX_COMPILER_LAUNCHER= cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_WERROR=ON -DTOLVANE_BUILD_BENCH=ON >/dev/null
cmake -DBUILD_DIR="$PWD/$build" -P scripts/syntax-only-ninja.cmake
while read -r source; do
  (cd "$build" && ninja -t commands -s "$source" | sh -e)
done <"$build/generated-sources.txt"
ninja -C "$build/syntax-only" -j"$jobs"

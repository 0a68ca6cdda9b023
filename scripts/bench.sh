#!/usr/bin/env bash
# Builds the benchmarks and runs them all, printing each figure with its median and the ratio
# it is judged by (docs/performance.md explains them and keeps one run's figures):
#   1-3  request latency, log refresh, port enumeration   timed functions (Google Benchmark)
#   4    CPU of the dialog with a port open and nothing happening, for 60 s
#   5    start-up and memory against a minimal Qt dialog
#   6    tolvane-config: read against the ideal of the poll, detect on one port (bench-cli.sh)
#   9    tolvane-config: apply to 1, 2, 4 and 8 modules at once (bench-cli.sh)
#   7-8  the Win32 dialog under Wine on Xvfb: start-up and working set against a minimal Win32
#        dialog, request latency against the ideal of the poll; and figures 2 and 4 and a soak
#        of 200 Reads taken on it as on the Linux dialog (bench-win32.sh)
# Figures 1-6 run on Qt's offscreen platform against the module simulator. Takes about six
# minutes after the builds, and about twelve more for the Win32 part.
# TOLVANE_BENCH_IDLE_SECONDS shortens both idle figures for a quick look;
# TOLVANE_BENCH_WIN32=0 leaves out the Windows figures (and their cross build).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
build=${BENCH_BUILD_DIR:-build-bench}
idle_seconds=${TOLVANE_BENCH_IDLE_SECONDS:-60}
startup_runs=21
export QT_QPA_PLATFORM=offscreen

source scripts/build-dirs.sh
configure "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_BENCH=ON
cmake --build "$build" -j"$(nproc)" --target tolvane-bench tolvane-bench-idle \
  tolvane-bench-startup tolvane-bench-start-assistant tolvane-bench-start-minimal \
  tolvane-bench-start-template tolvane-module-sim tolvane-config >/dev/null
bench=$build/bench

echo "=== Machine ==="
echo "CPU:    $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "Memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
echo "OS:     $(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)"
echo "Load:   $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"

echo "=== 1-3: request latency, log refresh, enumeration ==="
"$bench"/tolvane-bench

echo "=== 4: idle cost (${idle_seconds} s) ==="
bench/idle-on-simulator.sh "$build"/tools/module-sim/tolvane-module-sim "$bench"/tolvane-bench-idle \
  --seconds "$idle_seconds"

echo "=== 5: start-up and memory ==="
"$bench"/tolvane-bench-startup --runs "$startup_runs" "$bench"/tolvane-bench-start-assistant \
  "$bench"/tolvane-bench-start-minimal "$bench"/tolvane-bench-start-template

echo "=== 6: tolvane-config read and detect ==="
scripts/bench-cli.sh "$build"
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "${TOLVANE_BENCH_WIN32:-1}" != 0 ]; then
  echo "=== 7-8, 2, 4 and the soak: the Win32 dialog under Wine ==="
  scripts/bench-win32.sh
fi

#!/usr/bin/env bash
# The Win32 dialog's benchmarks, under Wine on a virtual display (docs/performance.md explains
# them and keeps one run's figures):
#   7  start-up to the dialog painted and the working set then, against a minimal Win32 dialog,
#      with the port enumeration (part of the start-up) timed alone beside it
#   8  request latency through the dialog against the module simulator on a Wine COM port
# Cross-builds what it needs in the Windows build directory scripts/test-win32.sh uses (and
# the simulator in its native one), so the two share their builds and Wine prefix.
# Environment: BUILD_DIR_WIN32 (default build-win32), SIM_BUILD_DIR (default build-win32-sim),
# JOBS (default: the number of processors), TOLVANE_BENCH_WIN32_RUNS (start-up runs, 21).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh win32
build=${BUILD_DIR_WIN32:-build-win32}
sim_build=${SIM_BUILD_DIR:-build-win32-sim}
jobs=${JOBS:-$(nproc)}
runs=${TOLVANE_BENCH_WIN32_RUNS:-21}
sim_com=1297
sim_baud=115200

cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_WIN32_UI=ON -DTOLVANE_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target tolvane-assistant tolvane-bench-win32-startup \
  tolvane-bench-win32-start-minimal tolvane-bench-win32-start-template \
  tolvane-bench-win32-latency tolvane-bench-win32-enumerate >/dev/null
cmake -S . -B "$sim_build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_UI=OFF \
  -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$sim_build" -j"$jobs" --target tolvane-module-sim >/dev/null

# The same loader, server and prefix as scripts/test-win32.sh.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
sim_pid=""
xvfb_pid=""
link=$WINEPREFIX/dosdevices/com$sim_com
# Wine first, while its display is still there.
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  for pid in $sim_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -f "$link"
  rm -rf "$work"
}
trap cleanup EXIT

# Wine 8 makes no window without a display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
fi
# One Wine session for the whole run, its service processes already up, so that no program
# measured pays for starting them.
"$wineserver" -w
"$wineserver" -p >/dev/null 2>&1 </dev/null
"$wine" cmd /c exit >/dev/null 2>&1 </dev/null

windows_path() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

echo "=== Machine ==="
echo "CPU:    $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "OS:     $(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)"
echo "Wine:   $("$wine" --version), Xvfb on $DISPLAY"
echo "Load:   $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min)"

echo "=== 7: Win32 start-up and working set ==="
# No simulator is linked yet: every program starts on the same prefix and ports.
"$wine" "$build/bench/win32/tolvane-bench-win32-startup.exe" --runs "$runs" \
  "$(windows_path "$build/src/win32ui/tolvane-assistant.exe")" \
  "$(windows_path "$build/bench/win32/tolvane-bench-win32-start-minimal.exe")" \
  "$(windows_path "$build/bench/win32/tolvane-bench-win32-start-template.exe")"
# Part of the assistant's start-up: the port list it fills before its dialog shows.
"$wine" "$build/bench/win32/tolvane-bench-win32-enumerate.exe" 9

echo "=== 8: Win32 request latency ==="
mkdir -m 700 "$work/ports"
"$sim_build/tools/module-sim/tolvane-module-sim" --port-dir "$work/ports" --com "$sim_com" \
  --uart-baud "$sim_baud" >"$work/sim.log" 2>&1 &
sim_pid=$!
pty=""
for _ in $(seq 100); do
  pty=$(sed -n 's/^Module simulator on com [0-9]* (\(.*\)), UART.*/\1/p' "$work/sim.log")
  [ -n "$pty" ] && break
  sleep 0.1
done
[ -n "$pty" ] || { echo "The module simulator did not start:"; cat "$work/sim.log"; exit 1; }
mkdir -p "$WINEPREFIX/dosdevices"
ln -sfn "$pty" "$link"
timeout 600 "$wine" "$build/bench/win32/tolvane-bench-win32-latency.exe" "$sim_com" "$sim_baud"
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

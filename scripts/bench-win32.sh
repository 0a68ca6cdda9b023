#!/usr/bin/env bash
# The Win32 dialog's benchmarks, under Wine on a virtual display (docs/performance.md explains
# them and keeps one run's figures):
#   7  start-up to the dialog painted and the working set then, against a minimal Win32 dialog,
#      with the port enumeration (part of the start-up) timed alone beside it
#   8  request latency through the dialog against the module simulator on a Wine COM port
#   2  (Win32) the log refresh with a 1 KB to 10 MB log, and where its time goes
#   4  (Win32) idle cost with the simulator's port open, and the Wine server's beside it
#   soak 200 Reads in a row through the dialog: each complete, memory and GDI/USER objects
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

source scripts/build-dirs.sh
configure_win32 "$build" -DTOLVANE_WERROR=ON
cmake --build "$build" -j"$jobs" --target tolvane-assistant tolvane-bench-win32-startup \
  tolvane-bench-win32-start-minimal tolvane-bench-win32-start-template \
  tolvane-bench-win32-latency tolvane-bench-win32-enumerate tolvane-bench-win32-log-refresh \
  tolvane-bench-win32-idle tolvane-bench-win32-soak >/dev/null
simulator=$(native_simulator "$sim_build" "$jobs" 2>/dev/null)

# The same prefix as scripts/test-win32.sh.
WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEPREFIX
work=$(mktemp -d)
source scripts/wine-session.sh
link=$WINEPREFIX/dosdevices/com$sim_com
cleanup() {
  end_wine_session
  rm -f "$link"
  rm -rf "$work"
}
trap cleanup EXIT

start_display 1280x1024x24
# No program measured pays for starting the session's service processes.
start_wine_session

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
start_sim "$simulator" "$sim_com" --uart-baud "$sim_baud"
pty=$sim_pty
sim_pid=${session_pids[-1]}
mkdir -p "$WINEPREFIX/dosdevices"
ln -sfn "$pty" "$link"
timeout 600 "$wine" "$build/bench/win32/tolvane-bench-win32-latency.exe" "$sim_com" "$sim_baud"

# The Wine server of this prefix: the process working in the directory named after the
# prefix's device and inode. It does the waits and file work of every Wine program.
wine_server_pid() {
  local name
  name=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
  for p in /proc/[0-9]*; do
    case $(readlink "$p/cwd" 2>/dev/null) in */"$name") echo "${p#/proc/}" && return ;; esac
  done
}
server_pid=$(wine_server_pid)

echo "=== 2 (Win32): log refresh, under Wine ==="
# The Linux figure's three sizes and two between them, to show how the refresh grows.
"$wine" "$build/bench/win32/tolvane-bench-win32-log-refresh.exe" --reps 3 \
  --sizes 1024,65536,1048576,4194304,10485760 ${server_pid:+--server-pid "$server_pid"}

echo "=== 4 (Win32): idle cost, under Wine (${TOLVANE_BENCH_IDLE_SECONDS:-60} s) ==="
"$wine" "$build/bench/win32/tolvane-bench-win32-idle.exe" "$sim_com" "$sim_baud" \
  --seconds "${TOLVANE_BENCH_IDLE_SECONDS:-60}" --sim-pid "$sim_pid" \
  ${server_pid:+--server-pid "$server_pid"}

echo "=== Soak (Win32): 200 Reads in a row, under Wine ==="
timeout 1200 "$wine" "$build/bench/win32/tolvane-bench-win32-soak.exe" "$sim_com" "$sim_baud"
echo "Load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Cross-builds the model, serial and protocol libraries and their tests for 64-bit Windows
# with mingw-w64, runs those tests under Wine, and then runs the Win32 serial layer against
# the module simulator: one of Wine's COM ports is linked to the simulator's pseudo-terminal.
# Then the Win32 dialog runs under Wine on Xvfb against several simulators, and
# tolvane-config.exe against simulators of its own; last, each Win32 benchmark runs once, so
# that one that no longer runs fails here.
# Usage: test-win32.sh [--build-only]   (--build-only: the builds alone, no test)
# Environment: BUILD_DIR_WIN32 (default build-win32); SIMULATOR, a native tolvane-module-sim
# already built (else it is built in SIM_BUILD_DIR, default build-win32-sim); JOBS (default: the
# number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
# Each part says when it begins, so that a run shows where its time went.
section() { echo "== $* (at $((SECONDS - started)) s)"; }

scripts/install-deps.sh win32
build=${BUILD_DIR_WIN32:-build-win32}
sim_build=${SIM_BUILD_DIR:-build-win32-sim}
jobs=${JOBS:-$(nproc)}

source scripts/build-dirs.sh

section "Windows cross build in $build"
configure_win32 "$build" -DTOLVANE_WERROR=ON
cmake --build "$build" -j"$jobs"

simulator=${SIMULATOR:-}
if [ -z "$simulator" ]; then
  section "Module simulator, native, in $sim_build"
  simulator=$(native_simulator "$sim_build" "$jobs")
fi
[ "${1:-}" != --build-only ] || exit 0

# The same prefix the toolchain file gives CTest.
WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEPREFIX
work=$(mktemp -d)
source scripts/wine-session.sh
dosdevices=$WINEPREFIX/dosdevices
links=()
cleanup() {
  end_wine_session
  for link in "${links[@]}"; do rm -f "$link"; done
  rm -rf "$work"
}
trap cleanup EXIT

# The dialog's tests run on a virtual display.
start_display 1280x1024x24
section "Wine prefix $WINEPREFIX"
start_wine_session

section "Tests under Wine"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

section "Win32 serial layer against the module simulator"
sim_com=2048      # the last number probed; the simulator's own link uses it too
sim_baud=57600
file_com=1500     # a plain file: opens, but takes no serial settings
dangling_com=1501 # links to nothing
unlinked_com=1502
# Starts a simulator on COM $1 with the further flags given; sets sim_pty to its terminal.
start_sim_at() {
  local com=$1
  shift
  start_sim "$simulator" "$com" --uart-baud "$sim_baud" "$@"
}
start_sim_at "$sim_com"
pty=$sim_pty
echo "Simulator on $pty"

mkdir -p "$dosdevices"
: >"$work/plain-file"
: >"$work/plain-file-beyond"
link_com() {
  ln -sfn "$2" "$dosdevices/com$1"
  links+=("$dosdevices/com$1")
}
link_com "$sim_com" "$pty"
link_com "$file_com" "$work/plain-file"
link_com "$dangling_com" "$work/nothing-here"
link_com $((sim_com + 1)) "$work/plain-file-beyond"
rm -f "$dosdevices/com$unlinked_com"

TOLVANE_WIN32_SIM_COM=$sim_com TOLVANE_WIN32_SIM_BAUD=$sim_baud \
  TOLVANE_WIN32_FILE_COM=$file_com TOLVANE_WIN32_DANGLING_COM=$dangling_com \
  TOLVANE_WIN32_UNLINKED_COM=$unlinked_com \
  timeout 300 "$wine" "$build/tests/serial/win32/serial_win32_tests.exe"

section "The Win32 dialog under Wine on Xvfb ($DISPLAY) against the module simulator"
# One simulator for each kind of module the tests meet; numbers the other links leave free.
dialog_com=1290 silent_com=1291 booting_com=1292 noband_com=1293 spare_com=1295
late_com=1294 settable_com=1296
# The modules of the shared dialog cases, as tests/cases/DialogCases.cpp describes them.
fixed800_com=1297 nobandwidth_com=1298 fixed8135_com=1300 silentband_com=1301
at9600_com=1302 at115200_com=1303
# The latency benchmark's own simulator (its smoke run below sets the power).
bench_com=1299
start_sim_at "$dialog_com" --power 3 --band 3 --bandwidth 10 --key 246810 --fixed 24215 \
  --work-mode 3
link_com "$dialog_com" "$sim_pty"
start_sim_at "$silent_com" --silent
link_com "$silent_com" "$sim_pty"
start_sim_at "$booting_com" --boot-seconds 3600
link_com "$booting_com" "$sim_pty"
start_sim_at "$noband_com" --garble AT^GCHN --fixed 24415
link_com "$noband_com" "$sim_pty"
start_sim_at "$spare_com"
link_com "$spare_com" "$sim_pty"
start_sim_at "$settable_com"
link_com "$settable_com" "$sim_pty"
start_sim_at "$fixed800_com" --band 1 --bandwidth 20 --fixed 8160
link_com "$fixed800_com" "$sim_pty"
start_sim_at "$nobandwidth_com" --band 1 --bandwidth 5 --silent-on AT^GBW
link_com "$nobandwidth_com" "$sim_pty"
start_sim_at "$fixed8135_com" --band 1 --bandwidth 3 --fixed 8135
link_com "$fixed8135_com" "$sim_pty"
start_sim_at "$silentband_com" --band 1 --bandwidth 20 --fixed 8160 --silent-on AT^GCHN
link_com "$silentband_com" "$sim_pty"
start_sim_at "$at9600_com" --uart-baud 9600
link_com "$at9600_com" "$sim_pty"
start_sim_at "$at115200_com" --uart-baud 115200
link_com "$at115200_com" "$sim_pty"
link_com "$late_com" "$work/late-port"
rm -f "$work/late-port"
TOLVANE_WIN32_SIM_COM=$dialog_com TOLVANE_WIN32_SIM_BAUD=$sim_baud \
  TOLVANE_WIN32_SILENT_COM=$silent_com TOLVANE_WIN32_BOOTING_COM=$booting_com \
  TOLVANE_WIN32_NOBAND_COM=$noband_com TOLVANE_WIN32_SPARE_COM=$spare_com \
  TOLVANE_WIN32_SETTABLE_COM=$settable_com TOLVANE_WIN32_LATE_COM=$late_com \
  TOLVANE_WIN32_FIXED800_COM=$fixed800_com TOLVANE_WIN32_NOBANDWIDTH_COM=$nobandwidth_com \
  TOLVANE_WIN32_FIXED8135_COM=$fixed8135_com TOLVANE_WIN32_SILENTBAND_COM=$silentband_com \
  TOLVANE_WIN32_9600_COM=$at9600_com TOLVANE_WIN32_115200_COM=$at115200_com \
  TOLVANE_WIN32_FILE_COM=$file_com \
  TOLVANE_WIN32_LATE_FILE="Z:${work//\//\\}\\late-port" \
  timeout 900 "$wine" "$build/tests/win32ui/win32ui_tests.exe"

section "tolvane-config.exe under Wine against the module simulator"
# The suite names the modules it needs and their simulator flags; each gets a COM number here.
cli_tests=$build/tests/cli/win32/cli_win32_tests.exe
mkdir "$work/json"
cli_env=(TOLVANE_WIN32_CONFIG_EXE="$(windows_path "$build/src/cli/tolvane-config.exe")"
  TOLVANE_WIN32_UNLINKED_COM=$unlinked_com TOLVANE_WIN32_FILE_COM=$file_com
  TOLVANE_WIN32_JSON_CAPTURE="$(windows_path "$work/json")")
cli_com=1400
while read -r variable flags; do
  # shellcheck disable=SC2086 # the flags are words
  start_sim "$simulator" "$cli_com" $flags
  link_com "$cli_com" "$sim_pty"
  cli_env+=("$variable=$cli_com")
  cli_com=$((cli_com + 1))
done < <("$wine" "$cli_tests" --simulators | tr -d '\r')
# A module behind ser2net, which tolvane-config.exe reaches by rfc2217:// through Winsock.
source scripts/ser2net.sh
start_sim "$simulator" "$cli_com" --uart-baud 57600 --power 3
read -r net_port <<<"$(free_tcp_ports 1)"
ser2net_connection module "$net_port" "$sim_pty" 115200 >"$work/ser2net.yaml"
start_ser2net "$work/ser2net.yaml" "$work/ser2net.log" "$net_port"
session_pids+=("$ser2net_pid")
cli_env+=(TOLVANE_WIN32_CLI_NETWORK_PORT="rfc2217://127.0.0.1:$net_port")
env "${cli_env[@]}" timeout 600 "$wine" "$cli_tests" \
  --gtest_output="xml:$(windows_path "$work/cli-tests.xml")"
# Under Wine a program ended by a stray Ctrl-C exits with status 0; only a suite that ran to
# its end writes its report.
[[ -s $work/cli-tests.xml ]] || { echo "cli_win32_tests ended before its last test" >&2; exit 1; }
# Every document it printed with --json, held to the published schema.
python3 tests/cli/validate-json.py docs/json-output.schema.json "$work/json"

section "The Win32 benchmarks once each, to see that they still run (no figures judged)"
bench=$build/bench/win32
timeout 120 "$wine" "$bench/tolvane-bench-win32-startup.exe" --smoke \
  "$(windows_path "$build/src/win32ui/tolvane-assistant.exe")" \
  "$(windows_path "$bench/tolvane-bench-win32-start-minimal.exe")" \
  "$(windows_path "$bench/tolvane-bench-win32-start-template.exe")"
timeout 120 "$wine" "$bench/tolvane-bench-win32-enumerate.exe" 1
start_sim_at "$bench_com"
link_com "$bench_com" "$sim_pty"
timeout 120 "$wine" "$bench/tolvane-bench-win32-latency.exe" "$bench_com" "$sim_baud" --clicks 1
timeout 120 "$wine" "$bench/tolvane-bench-win32-log-refresh.exe" --smoke
timeout 120 "$wine" "$bench/tolvane-bench-win32-idle.exe" "$bench_com" "$sim_baud" --smoke
timeout 120 "$wine" "$bench/tolvane-bench-win32-soak.exe" "$bench_com" "$sim_baud" --smoke

echo "== Done in $((SECONDS - started)) s"

#!/usr/bin/env bash
# Shows the Win32 dialog after a Read against the module simulator under Wine on Xvfb and
# saves a picture of it in docs/screenshot-windows.png.
# Usage: screenshot-win32.sh [out.png] [dpi]   dpi: the screen's (Wine's LogPixels), default 96;
#   the manifest makes the dialog aware of it, so its font and layout scale with it
# Environment: BUILD_DIR_WIN32 (default build-win32), SIM_BUILD_DIR (default build-win32-sim).
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-windows.png}
dpi=${2:-96}
build=${BUILD_DIR_WIN32:-build-win32}
sim_build=${SIM_BUILD_DIR:-build-win32-sim}
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh win32-screenshot
source scripts/build-dirs.sh
configure_win32 "$build"
cmake --build "$build" -j"$jobs" --target win32ui_screenshot
simulator=$(native_simulator "$sim_build" "$jobs")

work=$(mktemp -d)
# A prefix of its own, so that the picture does not depend on what tests left in theirs.
export WINEPREFIX=$work/prefix
source scripts/wine-session.sh
cleanup() {
  end_wine_session
  rm -rf "$work"
}
trap cleanup EXIT

start_display 1600x1200x24
start_wine_session
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# No window manager runs on Xvfb: Wine draws the caption and frame itself.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Wine's own stand-ins for the Windows fonts (Debian's fonts-wine), where Wine finds them;
# the caption buttons are drawn with Marlett.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

com=1290 baud=57600
start_sim "$simulator" $com --uart-baud $baud --power 3 \
  --band 3 --bandwidth 10 --key 246810 --fixed 24215 --work-mode 3
pty=$sim_pty
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com$com"

mkfifo "$work/hold"
"$wine" "$build/tests/win32ui/win32ui_screenshot.exe" $com $baud <"$work/hold" \
  >"$work/shot.log" 2>&1 &
session_pids+=($!)
exec 4>"$work/hold"
for _ in $(seq 300); do
  grep -q ready "$work/shot.log" && break
  sleep 0.1
done
grep -q ready "$work/shot.log" || { cat "$work/shot.log"; exit 1; }
sleep 0.5  # the last refresh's paint
mkdir -p "$(dirname "$output")"
xwd -name "Tolvane Assistant (V1.2)" -silent | convert xwd:- "$output"
echo done >&4
exec 4>&-
echo "Wrote $output"

# Sourced by the scripts that run Windows programs under Wine on Xvfb: the Wine loader and
# server, a virtual display, one Wine session, and module simulators started for Wine's COM
# ports. The caller sets WINEPREFIX and `work` (a temporary directory it owns) first, and
# calls end_wine_session from its exit trap.

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
# Debian's wineserver wrapper forces a server that quits at once; call the server itself.
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
session_pids=()

# Wine 8 makes no window without a display: starts Xvfb with the screen $1 (e.g.
# 1280x1024x24) and exports DISPLAY.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  session_pids+=($!)
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Makes the prefix when it has none, then starts one Wine session for the whole run with its
# output going nowhere: the session's service processes live as long as it does and would
# otherwise hold on to the output pipe of whichever program started them (CTest waits on
# it), and no program measured pays for starting them. The session wineboot left behind must
# be gone first.
start_wine_session() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
  fi
  "$wineserver" -w
  "$wineserver" -p >/dev/null 2>&1 </dev/null
  "$wine" cmd /c exit >/dev/null 2>&1 </dev/null
}

# Starts the module simulator $1 on COM $2 with the further flags given, its port directory
# in $work/ports; sets sim_pty to its terminal.
start_sim() {
  local simulator=$1 com=$2
  shift 2
  mkdir -p -m 700 "$work/ports"
  "$simulator" --port-dir "$work/ports" --com "$com" "$@" >"$work/sim$com.log" 2>&1 &
  session_pids+=($!)
  sim_pty=""
  for _ in $(seq 100); do
    sim_pty=$(sed -n 's/^Module simulator on com [0-9]* (\(.*\)), UART.*/\1/p' \
      "$work/sim$com.log")
    [ -n "$sim_pty" ] && break
    kill -0 "${session_pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$sim_pty" ]; then
    echo "The module simulator on com $com did not start:"
    cat "$work/sim$com.log"
    exit 1
  fi
}

# The Windows path of the file $1, through Wine's Z: drive.
windows_path() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }

# Wine first, while its display is still there; then the display and the simulators.
end_wine_session() {
  "$wineserver" -k >/dev/null 2>&1 || true
  for pid in "${session_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

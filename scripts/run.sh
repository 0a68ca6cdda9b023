#!/usr/bin/env bash
# Installs what is missing, builds the assistant and the module simulator, starts the
# simulator on a pseudo-terminal and then the assistant. Closing the assistant stops both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
build=${BUILD_DIR:-build-run}
# A build directory made before (BUILD_DIR=build, the tests' own) is built as it is configured.
if [ ! -f "$build/CMakeCache.txt" ]; then
  source scripts/build-dirs.sh
  configure "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)" --target tolvane-assistant tolvane-module-sim

"$build"/tools/module-sim/tolvane-module-sim "$@" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null || true' EXIT
sleep 0.5
kill -0 "$sim" 2>/dev/null || { echo "The module simulator did not start." >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No screen here (a server, a container): show the dialog to a VNC viewer instead.
  echo "No display found: connect a VNC viewer to localhost:5900 to see the assistant."
  export QT_QPA_PLATFORM=vnc:size=900x700:port=5900
fi
"$build"/src/ui/tolvane-assistant

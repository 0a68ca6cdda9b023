#!/usr/bin/env bash
# Renders the real dialog after a Read against the module simulator into docs/screenshot.png
# (Qt's offscreen platform, so no display is needed). Usage: screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
build=${BUILD_DIR:-build-screenshot}
output=${1:-docs/screenshot.png}
source scripts/build-dirs.sh
configure "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target tolvane-screenshot
mkdir -p "$(dirname "$output")"
QT_QPA_PLATFORM=offscreen "$build"/tests/ui/tolvane-screenshot "$output"
echo "Wrote $output"

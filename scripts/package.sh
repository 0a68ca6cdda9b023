#!/usr/bin/env bash
# Makes the downloads: the Windows zip (one statically linked tolvane-assistant.exe and a short
# text) in dist/. Environment: BUILD_DIR_WIN32 (default build-win32-release), JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
version=$(sed -n 's/^project(TolvaneAssistant VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist

echo "== Windows"
scripts/install-deps.sh win32
build=${BUILD_DIR_WIN32:-build-win32-release}
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_WIN32_UI=ON -DTOLVANE_BUILD_TESTS=OFF \
  -DTOLVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target tolvane-assistant
exe=$build/src/win32ui/tolvane-assistant.exe
x86_64-w64-mingw32-strip "$exe"
# Self-contained: the C and C++ runtimes are linked in, so only system DLLs are imported.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
for dll in $imports; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll) ;;
    *) echo "tolvane-assistant.exe imports $dll, which Windows does not ship"; exit 1 ;;
  esac
done
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/tolvane-assistant.exe"
sed 's/$/\r/' packaging/README-windows.txt >"$stage/README.txt"
zip=$PWD/dist/tolvane-assistant-$version-windows-x64.zip
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip tolvane-assistant.exe README.txt)
echo "Wrote $zip (imports: $(echo $imports))"

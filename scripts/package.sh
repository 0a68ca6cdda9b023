#!/usr/bin/env bash
# Makes the downloads in dist/ and checks them:
#   linux    a Debian package made by CPack, installed into this machine and started there
#   windows  a zip of one statically linked tolvane-assistant.exe and a short text; the
#            program may import system DLLs only
# Usage: package.sh [linux] [windows]   (both when none is named)
# Environment: LINUX_BUILD_DIR, WIN32_BUILD_DIR name build directories that are already
# configured and built (scripts/test.sh passes those its main and win32 stages made); they are
# packaged as they are configured. Without them package.sh configures its own build-package
# and build-win32-release. JOBS (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
version=$(sed -n 's/^project(TolvaneAssistant VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
platforms=${*:-linux windows}
mkdir -p dist

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

package_linux() {
  scripts/install-deps.sh package
  local build=${LINUX_BUILD_DIR:-}
  if [ -z "$build" ]; then
    build="build-package"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF \
      -DTOLVANE_WERROR=ON >/dev/null
  fi
  [ -f "$build/CPackConfig.cmake" ] || { echo "$build is not a configured Linux build"; exit 1; }
  # Configured again as it is, so that it finds help2man if that was installed just now.
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j"$jobs"
  # CPack installs the project into a staging root and packs it.
  rm -f "$build"/tolvane-assistant_*.deb
  (cd "$build" && cpack -G DEB) >"$stage/cpack.log" 2>&1 ||
    { cat "$stage/cpack.log"; exit 1; }
  local debs=("$build"/tolvane-assistant_"$version"-*.deb)
  [ -f "${debs[0]}" ] || { cat "$stage/cpack.log"; echo "CPack wrote no package"; exit 1; }
  rm -f dist/tolvane-assistant_*.deb
  cp "${debs[0]}" dist/
  local deb
  deb=dist/$(basename "${debs[0]}")
  packaging/check-deb.sh "$deb" "$version"
  echo "Wrote $PWD/$deb"
}

package_windows() {
  scripts/install-deps.sh win32
  local build=${WIN32_BUILD_DIR:-}
  if [ -z "$build" ]; then
    build="build-win32-release"
    cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
      -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_WIN32_UI=ON -DTOLVANE_BUILD_TESTS=OFF \
      -DTOLVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" -j"$jobs" --target tolvane-assistant
  mkdir "$stage/win"
  x86_64-w64-mingw32-strip -o "$stage/win/tolvane-assistant.exe" \
    "$build/src/win32ui/tolvane-assistant.exe"
  # Self-contained: the C and C++ runtimes are linked in, so only system DLLs are imported.
  local imports dll
  imports=$(x86_64-w64-mingw32-objdump -p "$stage/win/tolvane-assistant.exe" |
    sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
  for dll in $imports; do
    case $dll in
      kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll) ;;
      *) echo "tolvane-assistant.exe imports $dll, which Windows does not ship"; exit 1 ;;
    esac
  done
  sed 's/$/\r/' packaging/README-windows.txt >"$stage/win/README.txt"
  local zip=$PWD/dist/tolvane-assistant-$version-windows-x64.zip
  rm -f "$zip"
  (cd "$stage/win" && cmake -E tar cf "$zip" --format=zip tolvane-assistant.exe README.txt)
  echo "Wrote $zip (imports: $(paste -sd' ' <<<"$imports"))"
}

for platform in $platforms; do
  echo "== $platform"
  case $platform in
    linux) package_linux ;;
    windows) package_windows ;;
    *) echo "unknown platform: $platform" >&2; exit 2 ;;
  esac
done

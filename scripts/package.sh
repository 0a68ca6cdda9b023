#!/usr/bin/env bash
# Makes the downloads in dist/ and checks them:
#   linux    two Debian packages made by CPack, tolvane-config and tolvane-assistant, each
#            installed into this machine alone, its program run there, and removed again
#   windows  a zip of one folder: the statically linked tolvane-assistant.exe and
#            tolvane-config.exe (system DLLs only), README.txt, LICENSE, the docs and SHA256SUMS
# Usage: package.sh [linux] [windows]   (both when none is named)
# Environment: LINUX_BUILD_DIR, WIN32_BUILD_DIR name build directories that are already
# configured and built (scripts/test.sh passes those its main and win32 stages made); they are
# packaged as they are configured. Without them package.sh configures its own build-package
# and build-win32-release. JOBS (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-dirs.sh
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
    configure "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_WERROR=ON
  fi
  [ -f "$build/CPackConfig.cmake" ] || { echo "$build is not a configured Linux build"; exit 1; }
  cmake --build "$build" -j"$jobs"
  # CPack installs each component into a staging root and packs it: one package each.
  rm -f "$build"/tolvane-*.deb
  (cd "$build" && cpack -G DEB) >"$stage/cpack.log" 2>&1 ||
    { cat "$stage/cpack.log"; exit 1; }
  local name debs=()
  for name in tolvane-config tolvane-assistant; do
    local found=("$build/${name}_$version"-*.deb)
    [ -f "${found[0]}" ] || { cat "$stage/cpack.log"; echo "CPack wrote no $name package"; exit 1; }
    rm -f "dist/${name}"_*.deb
    cp "${found[0]}" dist/
    debs+=("dist/$(basename "${found[0]}")")
  done
  packaging/check-deb.sh "$version" "${debs[@]}"
  printf 'Wrote %s\n' "${debs[@]/#/$PWD/}"
}

# Strips the program $1 into the zip's folder $2. Self-contained: the C and C++ runtimes are
# linked in, so only DLLs Windows ships may be imported.
stage_windows_program() {
  local name imports dll
  name=$(basename "$1")
  x86_64-w64-mingw32-strip -o "$2/$name" "$1"
  imports=$(x86_64-w64-mingw32-objdump -p "$2/$name" | sed -n 's/^\s*DLL Name: //p' |
    tr '[:upper:]' '[:lower:]')
  for dll in $imports; do
    case $dll in
      kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll | setupapi.dll | \
        shell32.dll | ws2_32.dll) ;;
      *) echo "$name imports $dll, which Windows does not ship"; exit 1 ;;
    esac
  done
  echo "$name imports: $(paste -sd' ' <<<"$imports")"
}

# Both programs of the zip start under Wine: the command line prints its version, the dialog's
# window appears on a virtual display. $1 holds them; $2 is the Wine prefix to use.
check_windows_programs_start() {
  (
    export WINEPREFIX=$2
    work=$(mktemp -d)
    source scripts/wine-session.sh
    trap 'end_wine_session; rm -rf "$work"' EXIT
    start_display 1024x768x24
    start_wine_session
    local version_line
    version_line=$("$wine" "$1/tolvane-config.exe" --version | tr -d '\r')
    case $version_line in
      "tolvane-config "*) echo "tolvane-config.exe starts: $version_line" ;;
      *) echo "tolvane-config.exe --version printed: $version_line"; exit 1 ;;
    esac
    "$wine" "$1/tolvane-assistant.exe" >"$work/dialog.log" 2>&1 &
    session_pids+=($!)
    for _ in $(seq 200); do
      xwininfo -root -tree | grep -q '"Tolvane Assistant' && break
      sleep 0.1
    done
    xwininfo -root -tree | grep -q '"Tolvane Assistant' ||
      { echo "tolvane-assistant.exe showed no dialog"; cat "$work/dialog.log"; exit 1; }
    echo "tolvane-assistant.exe starts: its dialog is shown"
  )
}

# The zip holds what a Windows user is told it holds, under its one folder, and every
# checksum of SHA256SUMS matches the file unpacked from it.
check_zip() {  # zip, folder
  local listing file
  listing=$(cmake -E tar tf "$1")
  for file in tolvane-assistant.exe tolvane-config.exe README.txt LICENSE SHA256SUMS \
    docs/README.md docs/json-output.md docs/json-output.schema.json; do
    grep -qx "$2/$file" <<<"$listing" || { echo "the zip lacks $2/$file"; exit 1; }
  done
  if grep -v "^$2/" <<<"$listing"; then echo "the zip holds files outside $2"; exit 1; fi
  mkdir "$stage/unzipped"
  (cd "$stage/unzipped" && cmake -E tar xf "$1" && cd "$2" && sha256sum --quiet -c SHA256SUMS) ||
    { echo "SHA256SUMS does not match the zip's files"; exit 1; }
}

package_windows() {
  scripts/install-deps.sh win32
  local build=${WIN32_BUILD_DIR:-}
  if [ -z "$build" ]; then
    build="build-win32-release"
    configure_win32 "$build" -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_WERROR=ON
  fi
  cmake --build "$build" -j"$jobs" --target tolvane-assistant tolvane-config
  local folder=tolvane-assistant-$version-windows-x64
  local top=$stage/win/$folder
  mkdir -p "$top/docs"
  stage_windows_program "$build/src/win32ui/tolvane-assistant.exe" "$top"
  stage_windows_program "$build/src/cli/tolvane-config.exe" "$top"
  check_windows_programs_start "$top" "$(cd "$build" && pwd)/wineprefix"
  # Texts for Notepad: CR LF line ends.
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/README-windows.txt >"$top/README.txt"
  sed 's/$/\r/' LICENSE >"$top/LICENSE"
  cp README.md docs/json-output.md docs/json-output.schema.json "$top/docs/"
  (cd "$top" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
  local zip=$PWD/dist/$folder.zip
  rm -f "$zip"
  # One folder at the top, so that unpacking makes no mess of the folder it lands in.
  (cd "$stage/win" && cmake -E tar cf "$zip" --format=zip "$folder")
  check_zip "$zip" "$folder"
  echo "Wrote $zip"
}

for platform in $platforms; do
  echo "== $platform"
  case $platform in
    linux) package_linux ;;
    windows) package_windows ;;
    *) echo "unknown platform: $platform" >&2; exit 2 ;;
  esac
done

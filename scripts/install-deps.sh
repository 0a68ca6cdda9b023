#!/usr/bin/env bash
# Installs the Debian packages the named groups need, and only those that are missing, with one
# `apt-get update` and one `apt-get install` for all of them; prints nothing when everything is
# already there.
# Usage: install-deps.sh GROUP...   groups: run test win32 win32-screenshot package (default run)
set -euo pipefail

# The dialog, the command line and the simulator, built with Ninja.
run_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libcli11-dev
  nlohmann-json3-dev)
# The test programs and benchmarks; clang for the sanitizer stages (its ThreadSanitizer build is
# also the thread-safety check) and the fuzzer; ser2net, the serial device server that network
# ports are tested against.
test_packages=(libgtest-dev libgmock-dev googletest xvfb xauth clang libclang-rt-14-dev libbenchmark-dev
  python3-jsonschema ser2net)
# The Windows cross build and Wine to run it (on Xvfb for the dialog, whose window the zip's
# check looks for with xwininfo); GoogleTest comes as sources, built for Windows; ser2net, in
# front of a module that tolvane-config.exe reaches across the network.
# The native simulator build beside it configures the whole tree, the command line included,
# hence its parser and JSON library.
win32_packages=(build-essential cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest
  xvfb xauth x11-utils libcli11-dev nlohmann-json3-dev python3-jsonschema ser2net)
# The Windows dialog's picture: Wine's fonts, a window dump and its conversion to PNG.
win32_screenshot_packages=(x11-apps imagemagick fonts-wine)
# The Debian packages: dpkg-shlibdeps and file for CPack, the desktop entry's validator,
# lintian to check the packages and appstreamcli to validate their metainfo.
package_packages=(dpkg-dev file desktop-file-utils lintian appstream)

wanted=()
for group in "${@:-run}"; do
  case $group in
    run) wanted+=("${run_packages[@]}") ;;
    test) wanted+=("${run_packages[@]}" "${test_packages[@]}") ;;
    win32) wanted+=("${win32_packages[@]}") ;;
    win32-screenshot) wanted+=("${win32_packages[@]}" "${win32_screenshot_packages[@]}") ;;
    package) wanted+=("${run_packages[@]}" "${package_packages[@]}") ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

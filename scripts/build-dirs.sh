# Sourced by the scripts that build: how they configure a build directory. Every build uses
# Ninja and a unity build (the sources of a target compiled a few at a time as one, so that the
# same heavy headers are parsed once per batch rather than once per file).
#   configure DIR CMAKE_ARGS...        a native build
#   configure_win32 DIR CMAKE_ARGS...  the mingw-w64 cross build for Windows (Release, no Qt)
#   native_simulator DIR [JOBS]        builds tolvane-module-sim alone in DIR; prints its path
# Each returns the status of the step that failed: they also run where set -e does not hold.

configure() {
  local dir=$1
  shift
  # A directory configured before with another generator cannot be reused.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
}

configure_win32() {
  local dir=$1
  shift
  configure "$dir" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_WIN32_UI=ON -DCMAKE_BUILD_TYPE=Release "$@"
}

native_simulator() {
  configure "$1" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_UI=OFF -DTOLVANE_BUILD_TESTS=OFF &&
    cmake --build "$1" -j"${2:-$(nproc)}" --target tolvane-module-sim >&2 &&
    echo "$1/tools/module-sim/tolvane-module-sim"
}

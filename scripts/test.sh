#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite:
#   main    the Release build users get (as scripts/package.sh makes it: -O3, warnings as
#           errors), every test, and the README's `bash scripts/run.sh` started on it
#   tsa     every file (tests and benchmarks too) through clang++'s thread-safety analysis as
#           errors: every access to the link context is checked against its lock annotations.
#           A compile-time check: the files are analysed only, not compiled to code, linked or run
#           (scripts/thread-safety.sh).
#   asan    every test again under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan    every test again under ThreadSanitizer
#   fuzz    a bounded run of the answer fuzzer
#   win32   the GUI-free libraries and their tests cross-built for Windows, run under Wine
#   package the downloads (scripts/package.sh): the Debian package installed and started, the
#           Windows zip with its imports checked; from the main and win32 stages' very builds
#           when those ran before it
# TOLVANE_TEST_STAGES="main fuzz" runs a subset. GUI tests use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=${TOLVANE_TEST_STAGES:-main tsa asan tsan fuzz win32 package}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Every stage configures its own build; a compiler cache, where the machine has one, lets
# them share what they compiled before.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

scripts/install-deps.sh test

build() {  # dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DTOLVANE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build_and_test() {  # dir, extra cmake arguments...
  build "$@"
  ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 300
}

# The build directories that stages left for the package stage to reuse.
package_env=()

# Each stage's wall-clock time, printed at the end (also when a stage fails) so that a run
# shows where its time went.
timings=()
run_started=$SECONDS
stage=
stage_started=$SECONDS
minutes() { printf '%dm%02ds' $((($1) / 60)) $((($1) % 60)); }
end_stage() {  # [note]
  timings+=("$(printf '%-8s %8s %s' "$stage" "$(minutes $((SECONDS - stage_started)))" "${1:-}")")
  stage=
}
print_timings() {
  local status=$?
  if [[ -n $stage ]]; then end_stage FAILED; fi
  echo "=== stage durations ==="
  printf '%s\n' "${timings[@]}"
  printf '%-8s %8s\n' total "$(minutes $((SECONDS - run_started)))"
  return $status
}
trap print_timings EXIT

for name in $stages; do
  stage=$name
  echo "=== $stage ==="
  stage_started=$SECONDS
  case $stage in
    main)
      build_and_test build -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_BENCH=ON
      tests/docs/readme-run.sh build
      package_env+=(LINUX_BUILD_DIR=build)
      ;;
    tsa) scripts/thread-safety.sh build-tsa "$jobs" ;;
    asan)
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=address,undefined
      ;;
    tsan)
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
        build_and_test build-tsan -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=thread
      ;;
    fuzz) scripts/fuzz.sh "${TOLVANE_FUZZ_SECONDS:-60}" ;;
    win32)
      scripts/test-win32.sh
      package_env+=(WIN32_BUILD_DIR=build-win32)
      ;;
    package) env "${package_env[@]}" JOBS="$jobs" scripts/package.sh ;;
    *) echo "unknown stage: $stage" >&2; exit 2 ;;
  esac
  end_stage
done
echo "All stages passed: $stages"

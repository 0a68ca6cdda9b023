#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite:
#   main    the Release build users get (as scripts/package.sh makes it: -O3, warnings as
#           errors), every test, and the README's `bash scripts/run.sh` started on it
#   tsan    every test again under ThreadSanitizer, built with clang++ whose thread-safety
#           analysis checks every file (tests and benchmarks too) as errors: every access to the
#           link context is checked against its lock annotations
#   asan    every test again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz    a bounded run of the answer fuzzer
#   win32   the GUI-free libraries and their tests cross-built for Windows, run under Wine
#   package the downloads (scripts/package.sh): the Debian package installed and started, the
#           Windows zip with its imports checked; from the main and win32 stages' very builds
#           when those ran before it
# TOLVANE_TEST_STAGES="main fuzz" runs a subset. GUI tests use Qt's offscreen platform.
# Builds use Ninja and unity builds (several sources of a target compiled as one).
set -euo pipefail
cd "$(dirname "$0")/.."

stages=${TOLVANE_TEST_STAGES:-main tsan asan fuzz win32 package}
jobs=$(nproc)
# Most tests wait on a pseudo-terminal, the engine's 100 ms poll or a dialog: several run on
# each processor. The few that must run alone say so (RUN_SERIAL).
test_jobs=${TOLVANE_TEST_JOBS:-$((jobs * 4))}
export QT_QPA_PLATFORM=offscreen

# Every package any stage of this run needs, in one install.
groups=()
for name in $stages; do
  case $name in
    main | tsan | asan | fuzz) groups+=(test) ;;
    win32) groups+=(win32) ;;
    package) groups+=(package win32) ;;
  esac
done
scripts/install-deps.sh "${groups[@]}"

source scripts/build-dirs.sh

build_and_test() {  # dir, ctest arguments..., --, extra cmake arguments...
  local dir=$1 ctest_args=()
  shift
  while [ "$1" != -- ]; do ctest_args+=("$1"); shift; done
  shift
  configure "$dir" -DTOLVANE_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  echo "=== $stage: built in $((SECONDS - stage_started)) s"
  ctest --test-dir "$dir" --output-on-failure -j"$test_jobs" --timeout 300 "${ctest_args[@]}"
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

# The benchmarks' smoke runs are the main stage's; the sanitizer stages leave them out.
sanitizer_ctest=(-LE bench-smoke)

for name in $stages; do
  stage=$name
  echo "=== $stage ==="
  stage_started=$SECONDS
  case $stage in
    main)
      build_and_test build -- -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_BENCH=ON
      tests/docs/readme-run.sh build
      package_env+=(LINUX_BUILD_DIR=build)
      ;;
    tsan)
      # The benchmarks are built too, so that the thread-safety analysis sees their files.
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
        build_and_test build-tsan "${sanitizer_ctest[@]}" -- -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_SANITIZE=thread -DTOLVANE_BUILD_BENCH=ON
      ;;
    asan)
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        build_and_test build-asan "${sanitizer_ctest[@]}" -- -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_SANITIZE=address,undefined
      ;;
    fuzz) scripts/fuzz.sh "${TOLVANE_FUZZ_SECONDS:-60}" ;;
    win32)
      # The simulator the Windows tests talk to is the main stage's when that ran.
      simulator=build/tools/module-sim/tolvane-module-sim
      if [ -x "$simulator" ]; then
        SIMULATOR=$PWD/$simulator JOBS="$jobs" scripts/test-win32.sh
      else
        JOBS="$jobs" scripts/test-win32.sh
      fi
      package_env+=(WIN32_BUILD_DIR=build-win32)
      ;;
    package) env "${package_env[@]}" JOBS="$jobs" scripts/package.sh ;;
    *) echo "unknown stage: $stage" >&2; exit 2 ;;
  esac
  end_stage
done
echo "All stages passed: $stages"

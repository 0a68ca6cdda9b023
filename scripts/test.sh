#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite:
#   main    the Release build users get (as scripts/package.sh makes it: -O3, warnings as
#           errors), every test, and the README's `bash scripts/run.sh` started on it
#   tsan    every test again under ThreadSanitizer, built with clang++ whose thread-safety
#           analysis checks every file (tests and benchmarks too) as errors: every access to the
#           link context is checked against its lock annotations
#   asan    every test again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz    a bounded run of each fuzzer (the answer handling, the telnet client)
#   win32   the GUI-free libraries and their tests cross-built for Windows, run under Wine
#   package the downloads (scripts/package.sh): the Debian package installed and started, the
#           Windows zip with its imports checked; from the main and win32 stages' very builds
#           when those ran before it
# TOLVANE_TEST_STAGES="main fuzz" runs a subset. GUI tests use Qt's offscreen platform.
#
# The tests mostly wait (on pseudo-terminals, the engine's 100 ms poll, dialogs, Wine), and the
# builds keep the processors busy. So the builds run one stage after another in a lane of their
# own at the lowest CPU priority, while the tests of the stages already built (two at a time)
# run beside it at normal priority: a test never waits for a processor because of a build, and
# the builds use what the tests leave. Each stage's output is printed when its tests end. Builds use Ninja and
# unity builds (scripts/build-dirs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

stages=${TOLVANE_TEST_STAGES:-main win32 tsan asan fuzz package}
jobs=$(nproc)
# Several tests per processor, since most of them wait. The few that must run alone say so
# (RUN_SERIAL).
test_jobs=${TOLVANE_TEST_JOBS:-$((jobs * 4))}
export QT_QPA_PLATFORM=offscreen
source scripts/build-dirs.sh

# Every package any stage of this run needs, in one install.
groups=()
for name in $stages; do
  case $name in
    main | tsan | asan | fuzz) groups+=(test) ;;
    win32) groups+=(win32) ;;
    package) groups+=(package win32) ;;
    *) echo "unknown stage: $name" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh "${groups[@]}"

has_stage() { [[ " $stages " == *" $1 "* ]]; }

tsan_env=(TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp")
asan_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

# What each stage builds before its tests can start. (Called in a condition, where bash
# ignores set -e: each step needs the one before it.)
build_stage() {
  case $1 in
    main)
      configure build -DTOLVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_BENCH=ON &&
        cmake --build build -j"$jobs"
      ;;
    tsan)
      # The benchmarks are built too, so that the thread-safety analysis sees their files.
      configure build-tsan -DTOLVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_SANITIZE=thread -DTOLVANE_BUILD_BENCH=ON &&
        cmake --build build-tsan -j"$jobs"
      ;;
    asan)
      configure build-asan -DTOLVANE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_SANITIZE=address,undefined &&
        cmake --build build-asan -j"$jobs"
      ;;
    fuzz) scripts/fuzz.sh --build-only ;;
    win32) win32_env scripts/test-win32.sh --build-only ;;
    package) ;;  # the main and win32 stages' builds, or its own
  esac
}

# The Windows stage talks to the main stage's simulator when that stage is built.
win32_env() {
  if has_stage main; then
    env JOBS="$jobs" SIMULATOR="$PWD/build/tools/module-sim/tolvane-module-sim" "$@"
  else
    env JOBS="$jobs" "$@"
  fi
}

ctest_args=(--output-on-failure -j"$test_jobs" --timeout 300)
# The benchmarks' smoke runs are the main stage's; the sanitizer stages leave them out.
sanitizer_ctest_args=("${ctest_args[@]}" -LE bench-smoke)

test_stage() {
  case $1 in
    main)
      ctest --test-dir build "${ctest_args[@]}"
      tests/docs/readme-run.sh build
      ;;
    tsan) env "${tsan_env[@]}" ctest --test-dir build-tsan "${sanitizer_ctest_args[@]}" ;;
    asan) env "${asan_env[@]}" ctest --test-dir build-asan "${sanitizer_ctest_args[@]}" ;;
    fuzz) scripts/fuzz.sh "${TOLVANE_FUZZ_SECONDS:-60}" ;;
    win32) win32_env scripts/test-win32.sh ;;
    package)
      local builds=()
      if has_stage main; then builds+=(LINUX_BUILD_DIR=build); fi
      if has_stage win32; then builds+=(WIN32_BUILD_DIR=build-win32); fi
      env "${builds[@]}" JOBS="$jobs" scripts/package.sh
      ;;
  esac
}

lane=$(mktemp -d)
lane_pid=
run_started=$(date +%s)
since_start() { echo $(($(date +%s) - run_started)); }
minutes() { printf '%dm%02ds' $((($1) / 60)) $((($1) % 60)); }

# The build lane: each stage's build in turn; a marker file says when each one ended.
build_lane() {
  for name in $stages; do
    local started=$SECONDS
    echo "=== build $name"
    if build_stage "$name"; then
      echo $((SECONDS - started)) >"$lane/$name.built"
    else
      touch "$lane/$name.failed"
      return 1
    fi
  done
}

# A stage's tests in the background, their output in a log of their own; NAME.done holds
# their status and when they ended.
start_tests() {
  local name=$1
  echo "=== $name built in $(minutes "$(cat "$lane/$name.built")"), tests start at $(minutes "$(since_start)")"
  echo "$(since_start)" >"$lane/$name.from"
  set -m  # a process group of its own, so that a failure elsewhere can stop all of it
  # set +e here, so that a failing stage still writes its status; set -e again within it.
  {
    set +e
    (set -e; test_stage "$name") >"$lane/$name.log" 2>&1
    echo "$? $(since_start)" >"$lane/$name.done"
  } &
  test_groups+=($!)
  set +m
}

# Prints the log of stage $1, whose tests have ended; false when they failed.
finish_tests() {
  local name=$1 status ended
  read -r status ended <"$lane/$name.done"
  echo "=== $name tests (from $(minutes "$(cat "$lane/$name.from")") to $(minutes "$ended")):"
  cat "$lane/$name.log"
  timings+=("$(printf '%-8s build %8s   tests %8s .. %8s%s' "$name" \
    "$(minutes "$(cat "$lane/$name.built")")" "$(minutes "$(cat "$lane/$name.from")")" \
    "$(minutes "$ended")" "$([ "$status" = 0 ] || echo '   FAILED')")")
  [ "$status" = 0 ]
}

# Each stage's build time and when its tests began and ended, printed at the end (also when a
# stage fails) so that a run shows where its time went.
timings=()
test_groups=()
print_timings() {
  local status=$?
  [ -z "$lane_pid" ] || kill -- -"$lane_pid" 2>/dev/null || kill "$lane_pid" 2>/dev/null || true
  # Test stages still running are stopped with the script.
  for group in "${test_groups[@]}"; do kill -- -"$group" 2>/dev/null || true; done
  echo "=== stage durations (build: its time in the background lane; tests: from..to since the start)"
  printf '%s\n' "${timings[@]}"
  printf '%-8s %8s\n' total "$(minutes "$(since_start)")"
  rm -rf "$lane"
  return $status
}
trap print_timings EXIT

echo "=== installed in $(since_start) s; building in the background"
export -f build_lane build_stage configure configure_win32 native_simulator win32_env has_stage
export stages lane jobs
set -m  # the lane in a process group of its own, so that a failure can stop all of it
nice -n 19 bash -c build_lane >"$lane/build.log" 2>&1 &
lane_pid=$!
set +m

# Each stage's tests start as soon as its build is done, beside those of one stage built before:
# they mostly wait, so two stages overlap well, but the tests of every stage at once (a second
# run, with nothing to build) load the machine more than the timed tests under the sanitizers
# bear. The package stage alone waits for the others' tests, since it reconfigures the main
# build and ends the Wine session they share.
max_test_stages=2
pending=($stages)
running=()
while ((${#pending[@]} + ${#running[@]})); do
  still_running=()
  for name in "${running[@]}"; do
    if [ -e "$lane/$name.done" ]; then
      finish_tests "$name" || { echo "=== the tests of stage $name failed"; exit 1; }
    else
      still_running+=("$name")
    fi
  done
  running=("${still_running[@]}")
  if ((${#pending[@]})); then
    name=${pending[0]}
    if [ -e "$lane/$name.failed" ] || { [ ! -e "$lane/$name.built" ] && ! kill -0 "$lane_pid" 2>/dev/null; }; then
      echo "=== the build of stage $name failed:"
      cat "$lane/build.log"
      exit 1
    fi
    if [ -e "$lane/$name.built" ] && ((${#running[@]} < max_test_stages)) &&
      { [ "$name" != package ] || ((${#running[@]} == 0)); }; then
      start_tests "$name"
      running+=("$name")
      pending=("${pending[@]:1}")
      continue
    fi
  fi
  sleep 1
done
echo "All stages passed: $stages"

#!/usr/bin/env bash
# Times tolvane-config against the module simulator, as a user runs it (a whole process each
# time). Part of scripts/bench.sh; alone: scripts/bench-cli.sh BUILD_DIR (a build that has
# tolvane-config and tolvane-module-sim). Prints each figure with its median and its ratio:
#   read     wall time of `read` over the ideal of the engine's poll, 10 periods (1.0 s):
#            the answer to "+++", eight answers and the exit answer, one poll each
#   detect   wall time of `detect --port` with the module at the last of the eight rates tried
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/port-link.sh
build=${1:?usage: bench-cli.sh BUILD_DIR}
runs=${TOLVANE_BENCH_CLI_RUNS:-11}
com=2046
rate=128000
cli=$build/src/cli/tolvane-config

work=$(mktemp -d)
# The program finds its COM numbers under XDG_RUNTIME_DIR; the simulator links itself there.
"$build"/tools/module-sim/tolvane-module-sim --port-dir "$work/tolvane-assistant/ports" \
  --com "$com" --uart-baud "$rate" >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$work"' EXIT
wait_for_port_link "$work/tolvane-assistant/ports/com$com" "$work/sim.log"

# Milliseconds of wall time for each of $runs runs of the command; fails if one fails.
time_runs() {
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    XDG_RUNTIME_DIR=$work "$cli" "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done
}

# One line: name, median, min, max and the ratio of the median to $2 milliseconds.
report() {
  local name=$1 reference=$2 target=$3
  sort -n | awk -v name="$name" -v ref="$reference" -v target="$target" '
    { t[NR] = $1 }
    END {
      median = t[int((NR + 1) / 2)]
      printf "%-8s median %5d ms  (min %d, max %d, %d runs)  ratio %.3f to %d ms, target %s\n",
        name, median, t[1], t[NR], NR, median / ref, ref, target
    }'
}

time_runs read --port "com$com" --baud "$rate" | report read 1000 "<= 1.05"
time_runs detect --port "com$com" | report detect 3000 "< 1.0 (under 3 s)"

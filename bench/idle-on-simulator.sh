#!/usr/bin/env bash
# Runs the idle benchmark against the module simulator, as a process of its own so that its
# CPU time is not the assistant's:
#   bench/idle-on-simulator.sh SIMULATOR IDLE_PROGRAM [tolvane-bench-idle flags...]
# e.g. --seconds 60 for the figure (scripts/bench.sh), --smoke for a short run (CTest).
# The simulator links itself as com 2047 into a private port directory.
set -euo pipefail
source "$(dirname "$0")/../scripts/port-link.sh"
simulator=${1:?usage: idle-on-simulator.sh SIMULATOR IDLE_PROGRAM [flags...]}
idle=${2:?usage: idle-on-simulator.sh SIMULATOR IDLE_PROGRAM [flags...]}
shift 2
com=2047

work=$(mktemp -d)
"$simulator" --port-dir "$work/ports" --com "$com" >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$work"' EXIT
wait_for_port_link "$work/ports/com$com" "$work/sim.log"
"$idle" --port-dir "$work/ports" --com "$com" --sim-pid "$sim" "$@"

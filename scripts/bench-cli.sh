#!/usr/bin/env bash
# Times tolvane-config against the module simulator, as a user runs it (a whole process each
# time). Part of scripts/bench.sh; alone: scripts/bench-cli.sh BUILD_DIR (a build that has
# tolvane-config and tolvane-module-sim). Prints each figure with its median and its ratio:
#   read     wall time of `read` over the ideal of the engine's poll, 10 periods (1.0 s):
#            the answer to "+++", eight answers and the exit answer, one poll each
#   detect   wall time of `detect --port` with the module at the last of the eight rates tried
#   apply-N  wall time of `apply --baud auto` of one profile to N modules at once (1, 2, 4, 8),
#            over that to one module: the ports run side by side, so the ideal is 1.0
# With ser2net installed, the same modules are also served on localhost over RFC 2217:
#   net-read wall time of `read` through the server over that of `read` on the local port
#   net-apply-8  `apply` to eight modules through the server at once over that to one of them
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/port-link.sh
build=${1:?usage: bench-cli.sh BUILD_DIR}
runs=${TOLVANE_BENCH_CLI_RUNS:-11}
com=2046
rate=128000
cli=$build/src/cli/tolvane-config

fleet_first=2030
fleet_rate=57600

work=$(mktemp -d)
sims=()
trap 'kill "${sims[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# The program finds its COM numbers under XDG_RUNTIME_DIR; the simulator links itself there.
start_module() {
  local at=$1 baud=$2
  "$build"/tools/module-sim/tolvane-module-sim --port-dir "$work/tolvane-assistant/ports" \
    --com "$at" --uart-baud "$baud" >"$work/sim-$at.log" 2>&1 &
  sims+=($!)
  wait_for_port_link "$work/tolvane-assistant/ports/com$at" "$work/sim-$at.log"
}
start_module "$com" "$rate"
# The fleet: eight modules at one rate, so that the figure shows how the ports share the
# machine rather than which rate the scan reaches last.
for i in $(seq 0 7); do start_module $((fleet_first + i)) "$fleet_rate"; done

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

# Two profiles that differ in power, applied in turn, so that every apply sets something and
# reads it back.
profile() {
  printf '{"format": "tolvane-profile", "schema": 1, "model": "standard", "version": "",
  "settings": {"power": "%s", "band": "2.4GHz", "bandwidth": "20M", "uart-baud": "%s",
  "key": "off", "channel": "hopping", "mode": "p2p"}}\n' "$1" "$fleet_rate" >"$work/$1.json"
}
profile Low
profile High
# Milliseconds of each of $runs applies to the first $1 modules of the fleet.
time_applies() {
  local ports=()
  for i in $(seq 0 $(($1 - 1))); do ports+=(--port "com$((fleet_first + i))"); done
  local powers=(Low High)
  for run in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    XDG_RUNTIME_DIR=$work "$cli" apply "${ports[@]}" --baud auto \
      "$work/${powers[$((run % 2))]}.json" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done
}
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
one=$(time_applies 1 | median)
echo "apply-1  median $one ms (the reference)"
for n in 2 4 8; do
  time_applies "$n" | report "apply-$n" "$one" "<= 1.3 for 8"
done

# Modules behind a serial device server: ser2net on localhost, one RFC 2217 port per module.
command -v ser2net >/dev/null || { echo "net-*    skipped: ser2net is not installed"; exit 0; }
net_com=2040
start_module "$net_com" "$fleet_rate"
source scripts/ser2net.sh
read -r -a net_ports <<<"$(free_tcp_ports 9)"
config=$work/ser2net.yaml
{
  ser2net_connection single "${net_ports[8]}" "$work/tolvane-assistant/ports/com$net_com" \
    "$fleet_rate"
  for i in $(seq 0 7); do
    ser2net_connection "fleet$i" "${net_ports[$i]}" \
      "$work/tolvane-assistant/ports/com$((fleet_first + i))" "$fleet_rate"
  done
} >"$config"
start_ser2net "$config" "$work/ser2net.log" "${net_ports[@]}"
sims+=("$ser2net_pid")

local_read=$(time_runs read --port "com$net_com" --baud "$fleet_rate" | median)
echo "read-at-$fleet_rate median $local_read ms (the local reference)"
time_runs read --port "rfc2217://localhost:${net_ports[8]}" --baud "$fleet_rate" |
  report net-read "$local_read" "<= 1.05"

# Milliseconds of each of $runs applies to the first $1 modules through the server.
time_net_applies() {
  local ports=()
  for i in $(seq 0 $(($1 - 1))); do ports+=(--port "rfc2217://localhost:${net_ports[$i]}"); done
  local powers=(Low High)
  for run in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    XDG_RUNTIME_DIR=$work "$cli" apply "${ports[@]}" --baud "$fleet_rate" \
      "$work/${powers[$((run % 2))]}.json" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done
}
net_one=$(time_net_applies 1 | median)
echo "net-apply-1 median $net_one ms (the reference)"
time_net_applies 8 | report net-apply-8 "$net_one" "<= 1.3"

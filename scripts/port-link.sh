# Sourced by the scripts that start the module simulator beside a program of ours.

# Waits until the simulator has made its port link LINK; fails with the simulator's LOG when it
# has not within five seconds.
wait_for_port_link() {  # link, log
  for _ in $(seq 50); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  echo "the simulator did not link $1:" >&2
  cat "$2" >&2
  return 1
}

# Sourced by the scripts that put simulated modules behind Debian's ser2net on localhost.
#   free_tcp_ports N                    N localhost TCP ports free now, on one line
#   ser2net_connection NAME TCP DEVICE RATE [raw]
#                                       one connection of a ser2net configuration: DEVICE
#                                       served on TCP, over RFC 2217 (or plain TCP with raw),
#                                       each session starting at RATE, one client at a time
#   start_ser2net CONFIG LOG PORT...    starts ser2net in the foreground of a background job
#                                       (its pid in ser2net_pid) and waits until every PORT
#                                       listens

free_tcp_ports() {
  python3 -c 'import socket, sys
held = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in held: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in held))' "$1"
}

ser2net_connection() {
  local name=$1 tcp=$2 device=$3 rate=$4 accepter="telnet(rfc2217),tcp"
  [ "${5:-}" = raw ] && accepter=tcp
  printf 'connection: &%s\n    accepter: %s,localhost,%s\n' "$name" "$accepter" "$tcp"
  printf '    connector: serialdev,%s,%sn81,local\n' "$(readlink -f "$device")" "$rate"
  printf '    options:\n      max-connections: 1\n'
}

start_ser2net() {
  local config=$1 log=$2 port
  shift 2
  ser2net -n -d -u -c "$config" -P "$config.pid" >"$log" 2>&1 &
  ser2net_pid=$!
  for port in "$@"; do
    for _ in $(seq 100); do
      # A listener takes a connection; ser2net frees the device a moment after it closes.
      python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2)' \
        "$port" 2>/dev/null && break
      kill -0 "$ser2net_pid" 2>/dev/null || { cat "$log"; return 1; }
      sleep 0.05
    done
  done
  sleep 0.5
}

#!/usr/bin/env bash
# Runs the README's first set-up command, `bash scripts/run.sh`, with the simulator flags the
# README's example gives, in an existing build directory: the simulator must come up with those
# settings and the assistant must draw its dialog. Closing the assistant must stop both.
# Usage: readme-run.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/dialog-drawn.sh
build=$1

fail() {
  echo "readme-run: $*" >&2
  exit 1
}

work=$(mktemp -d)
group=""
trap '[ -z "$group" ] || kill -- -"$group" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

flags=$(sed -n 's/.*`bash scripts\/run.sh \(--[^`]*\)`.*/\1/p' README.md | head -n 1)
[ -n "$flags" ] || fail "the README no longer shows run.sh with simulator flags"
# shellcheck disable=SC2086 # the README's flags, word by word as a shell would split them
BUILD_DIR=$build XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
  QT_FORCE_STDERR_LOGGING=1 QT_LOGGING_RULES='qt.widgets.painting=true' \
  setsid bash scripts/run.sh $flags >"$work/out" 2>"$work/err" &
group=$!

wait_for_dialog_drawn "$work/err" "$group" 60 || { cat "$work/out"; tail -n 40 "$work/err"; fail "the assistant drew no dialog"; }
banner=$(grep '^Module simulator on' "$work/out") || fail "the simulator did not start"
for flag in $flags; do
  case $flag in --*) continue ;; esac
  grep -qw -- "$flag" <<<"$banner" || fail "the simulator did not take $flags: $banner"
done

# Closing the assistant ends run.sh, which stops the simulator.
assistant=$(pgrep -g "$group" -f 'src/ui/tolvane-assistant$') || fail "no assistant process"
kill "$assistant"
for _ in $(seq 100); do
  kill -0 "$group" 2>/dev/null || break
  sleep 0.1
done
if pgrep -g "$group" >/dev/null; then
  pgrep -a -g "$group"
  fail "something run.sh started is still running after the assistant ended"
fi
group=""
echo "run.sh built, started the simulator ($banner) and the assistant, and stopped both."

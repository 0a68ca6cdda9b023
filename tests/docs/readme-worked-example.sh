#!/usr/bin/env bash
# Runs the README's worked command-line example as a reader would type it, after a build, and
# checks that the programs print what the README shows. A documented command that breaks fails
# here instead of in a reader's terminal.
# Usage: readme-worked-example.sh README.md BUILD_DIR
set -euo pipefail
readme=$(realpath "$1")
build=$(realpath "$2")

fail() {
  echo "readme-worked-example: $*" >&2
  exit 1
}

# The fenced block that follows the first line matching $1 (fences excluded).
block_after() {
  awk -v mark="$1" '
    index($0, mark) { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }
  ' "$readme"
}

example=$(block_after "A worked example against two simulated modules")
read_output=$(block_after '`read` prints one setting a line')
apply_output=$(block_after '`apply` what it did to the second module')
for part in example read_output apply_output; do
  [ -n "${!part}" ] || fail "the README no longer has the $part block this check reads"
done

# A private runtime directory: the simulators' COM links must not meet a reader's own ones,
# nor those of tests running beside this one.
work=$(mktemp -d)
group=""
# The example runs in a process group of its own, so that simulators it leaves behind on a
# failure end with it.
trap '[ -z "$group" ] || kill -- -"$group" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/build"
export XDG_RUNTIME_DIR=$work/runtime
# The example begins with `cd build`: its build holds the programs, the files it writes stay here.
ln -s "$build/tools" "$work/build/tools"
ln -s "$build/src" "$work/build/src"

cd "$work"
setsid bash -e <<<"$example" >"$work/out" 2>"$work/err" &
group=$!
wait "$group" || {
  cat "$work/out" "$work/err"
  fail "the example did not run to its end"
}

expect_lines() {  # what, whole lines expected one after another in the output
  local out
  out=$'\n'$(cat "$work/out")$'\n'
  [[ $out == *$'\n'"$2"$'\n'* ]] && return
  cat "$work/out"
  fail "the output does not hold $1 as the README shows it:"$'\n'"$2"
}
detect_line=$(sed -n 's/.*detect --port \(com[0-9]*\) *# prints: \(.*\)$/\2/p' <<<"$example")
[ -n "$detect_line" ] || fail "the example no longer says what detect prints"
expect_lines "detect's answer" "$detect_line"
expect_lines "read's settings" "$read_output"
expect_lines "apply's report" "$apply_output"
[ -s "$work/build/module.json" ] || fail "save wrote no profile"
[ "$(stat -c %a "$work/build/module.json")" = 600 ] || fail "the profile with the code is not private"
grep -q 'sent' "$work/build/trace.txt" || fail "the trace holds no sent bytes"
echo "The README's worked example printed what the README shows."

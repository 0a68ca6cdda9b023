#!/usr/bin/env bash
# The dialog's program answers --help and --version without a display (from an environment
# with none, where opening a window would end it with an error), and starts as always
# otherwise: with an unknown argument and no display it still tries to open its window.
# Usage: dialog-start-options.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
failures=0
checks=0
check() {  # description, condition
  checks=$((checks + 1))
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}

out=$(env -i "$program" --version 2>&1); status=$?
check "--version exits 0 without a display ($out)" '[ "$status" -eq 0 ]'
check "--version names the program and version" '[ "$(head -n 1 <<<"$out")" = "tolvane-assistant $version" ]'
check "--version carries the copyright line" 'grep -qx "Copyright (c) 2026 Tolvane developers" <<<"$out"'

out=$(env -i "$program" --help 2>&1); status=$?
check "--help exits 0 without a display ($out)" '[ "$status" -eq 0 ]'
check "--help shows the usage" 'grep -q "^Usage: tolvane-assistant" <<<"$out"'
check "--help names both options" 'grep -q -- "--version" <<<"$out" && grep -q -- "--help" <<<"$out"'

# Any other command line is Qt's: without a display the program fails as it always did.
out=$(env -i "$program" --other 2>&1); status=$?
check "another argument still starts Qt (status $status)" '[ "$status" -ne 0 ] && grep -qi "display\|platform" <<<"$out"'
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

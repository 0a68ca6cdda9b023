#!/usr/bin/env bash
# The bash completion, driven as bash drives it (COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT, then the function `complete` names), against the program it was written for:
# commands and options as its --help lists them, the words of --baud and of each setting,
# port names from a port directory and a device family of the test's own, and file names.
# Usage: completion-test.sh PROGRAM COMPLETION
set -uo pipefail
program=$1
completion=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A port directory as a user sets it up (com5 and com7), and a device family with two
# devices, which completion numbers from the family's first COM number.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR/tolvane-assistant/ports"
ln -s /dev/null "$XDG_RUNTIME_DIR/tolvane-assistant/ports/com5"
ln -s /dev/null "$XDG_RUNTIME_DIR/tolvane-assistant/ports/com7"
touch "$work/ttyTEST0" "$work/ttyTEST3" "$work/ttyTESTx" "$work/golden.json" "$work/gold.txt"

# shellcheck source=/dev/null
source "$completion" || { echo "the completion does not load"; exit 1; }
complete -p tolvane-config | grep -q -- '-F _tolvane_config' ||
  { echo "the completion does not register _tolvane_config"; exit 1; }
_tolvane_config_devices=(["$work/ttyTEST"]=300)

# Completes LINE (the cursor at its end) and prints the words offered, sorted, on one line.
# Bash splits the line into COMP_WORDS at spaces and at each character of COMP_WORDBREAKS.
offered() {
  local line=$1 word
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=()
  # Split as readline does: "=" stands as a word of its own.
  for word in $(sed 's/=/ = /g' <<<"$line"); do COMP_WORDS+=("$word"); done
  if [[ $line == *" " ]]; then COMP_WORDS+=(""); fi
  if [[ $line == *= ]]; then COMP_WORDS+=(""); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tolvane_config tolvane-config "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

# What the program itself lists.
help_commands=$("$program" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' |
  sort | paste -sd' ')
apply_options=$("$program" apply --help | grep -o -- '--[a-z][a-z-]*' | sort -u | paste -sd' ')
ports_options=$("$program" ports --help | grep -o -- '--[a-z][a-z-]*' | sort -u | paste -sd' ')
baud_words="auto $("$program" read --help | tr '\n' ' ' | tr -s ' ' |
  sed -n 's/.*UART rate (\([^)]*\)).*/\1/p' | tr -d ' ' | tr ',' ' ')"
power_words=$("$program" set --help | sed -n 's/.*power=\([^ ]*\).*/\1/p' | tr '|' '\n' | sort |
  paste -sd' ')

failures=0
# line | words expected
cases=(
  "tolvane-config |$help_commands --help --version"
  "tolvane-config ve|verify"
  "tolvane-config --v|--version"
  "tolvane-config apply -|$apply_options"
  "tolvane-config ports --|$ports_options"
  "tolvane-config read --baud |$baud_words"
  "tolvane-config read --port |all com300 com303 com5 com7"
  "tolvane-config read --port com|com300 com303 com5 com7"
  "tolvane-config set --port com5 pow|power="
  "tolvane-config set --port com5 power=|$power_words"
  "tolvane-config set --port com5 mode=re|repeater"
  "tolvane-config set --port com5 key=|- off"
  "tolvane-config apply --port com5 --baud auto $work/gol|$work/gold.txt $work/golden.json"
  "tolvane-config verify --trace $work/golden|$work/golden.json"
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=$(tr ' ' '\n' <<<"${case#*|}" | sort | paste -sd' ')
  got=$(offered "$line")
  if [ "$got" != "$expected" ]; then
    echo "\"$line\": offered \"$got\", expected \"$expected\""
    failures=$((failures + 1))
  fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

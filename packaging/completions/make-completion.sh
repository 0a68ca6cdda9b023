#!/usr/bin/env bash
# Writes the bash completion from its template and the program's completion table, so that
# it offers the commands, options and words the program takes.
# Usage: make-completion.sh PROGRAM TEMPLATE OUTPUT
set -euo pipefail
program=$1
template=$2
output=$3

table=$("$program" --completion-table)
[ -n "$table" ] || { echo "$program printed no completion table" >&2; exit 1; }

# One bash declaration a kind: the commands, each command's options, an option's words, a
# setting's words and the COM number of each device family's first device.
words() {
  local commands="" options="" values="" settings="" devices="" kind name rest
  while read -r kind name rest; do
    case $kind in
      command) commands+="${commands:+ }$name"; options+=" [$name]=\"$rest\"" ;;
      value) values+=" [$name]=\"$rest\"" ;;
      setting) settings+=" [$name]=\"$rest\"" ;;
      device) devices+=" [$name]=$rest" ;;
      *) echo "unknown line in the completion table: $kind $name $rest" >&2; exit 1 ;;
    esac
  done <<<"$table"
  echo "_tolvane_config_commands=\"$commands\""
  echo "declare -gA _tolvane_config_options=($options )"
  echo "declare -gA _tolvane_config_values=($values )"
  echo "declare -gA _tolvane_config_settings=($settings )"
  echo "declare -gA _tolvane_config_devices=($devices )"
}

declarations=$(words)
while IFS= read -r line; do
  if [ "$line" = "@COMPLETION_WORDS@" ]; then
    printf '%s\n' "$declarations"
  else
    printf '%s\n' "$line"
  fi
done <"$template" >"$output.tmp"
mv "$output.tmp" "$output"

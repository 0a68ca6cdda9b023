#!/usr/bin/env bash
# Writes a COMMANDS section for help2man's --include: the --help of each of tolvane-config's
# commands, as listed under "Subcommands:" in its own --help, so the manual page describes
# every command as the program does.
# Usage: cli-commands-man.sh PROGRAM OUTPUT
set -euo pipefail
program=$1
output=$2

commands=$("$program" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "no commands in $program --help" >&2; exit 1; }

# Troff: backslashes escaped, no line may start with a control character. Option lines
# ("  --port comN    The serial port ...") become tagged paragraphs; the text around them
# paragraphs of their own.
to_troff() {
  sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" | awk '
    /^Usage: / { sub(/^Usage: /, ""); print ".PP\n.B " $0; next }
    /^[A-Z][a-z]*:$/ { print ".PP\n" $0; next }
    /^$/ { next }
    /^  [^ ]/ {
      line = substr($0, 3)
      split_at = index(line, "  ")
      if (split_at == 0) split_at = length(line) + 1
      name = substr(line, 1, split_at - 1); gsub(/-/, "\\-", name)
      print ".TP\n.B " name
      text = substr(line, split_at); sub(/^ +/, "", text)
      if (text != "") print text
      next
    }
    /^   / { sub(/^ +/, ""); print; next }
    { print ".PP\n" $0 }'
}

{
  echo "[COMMANDS]"
  for command in $commands; do
    echo ".SS $command"
    "$program" "$command" --help | to_troff
  done
} >"$output"

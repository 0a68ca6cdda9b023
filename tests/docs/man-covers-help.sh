#!/usr/bin/env bash
# The manual page names every command the program's --help lists, and every long option each
# command's --help lists, so the two cannot drift apart.
# Usage: man-covers-help.sh PROGRAM MANPAGE
set -euo pipefail
program=$1
page=$2

# The page as text: troff's escaped hyphens ("\-") read as hyphens.
text=$(sed 's/\\-/-/g' "$page")
missing=0
expect() {  # word, where --help listed it
  if ! grep -qF -- "$1" <<<"$text"; then
    echo "the manual page does not mention $1 ($2)"
    missing=$((missing + 1))
  fi
}

commands=$("$program" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "no commands in $program --help"; exit 1; }
# Each command needs an entry of its own in COMMANDS, not just a word somewhere.
commands_section=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' <<<"$text")
for command in $commands; do
  grep -qx "\.B $command" <<<"$commands_section" || {
    echo "the manual page's COMMANDS has no entry for $command"
    missing=$((missing + 1))
  }
  for option in $("$program" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    expect "$option" "$command --help"
  done
done
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  expect "$option" "--help"
done
[ "$missing" -eq 0 ] || exit 1
echo "the manual page covers $(wc -w <<<"$commands") commands and their options"

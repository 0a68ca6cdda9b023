#!/usr/bin/env bash
# The command line's folders, from where a command starts to what every part uses. A file may
# include from its own folder and the folders after it in this list only, so that what a
# command does reads from top to bottom and no part reaches back up into one above it.
# Usage: include-layers.sh SRC_CLI_DIR
set -euo pipefail
cd "$1"
layers=(commands output session files platform words text)

rank() {  # folder -> its place in the list
  local i
  for i in "${!layers[@]}"; do
    if [[ ${layers[$i]} == "$1" ]]; then
      echo "$i"
      return
    fi
  done
  echo "unknown"
}

bad=0
checked=0
for folder in "${layers[@]}"; do
  own=$(rank "$folder")
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    while IFS= read -r included; do
      target=$(rank "$included")
      if [[ $target == unknown || $target -lt $own ]]; then
        echo "$file includes cli/$included/, a folder above its own"
        bad=1
      fi
    done < <(sed -n 's|^#include "cli/\([a-z]*\)/.*|\1|p' "$file")
  done < <(find "$folder" -name '*.h' -print0 -o -name '*.cpp' -print0)
done
[[ $checked -gt 0 ]] || { echo "no file found under $1"; exit 1; }
[[ $bad -eq 0 ]] && echo "$checked files include downward only"
exit $bad

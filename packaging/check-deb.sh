#!/usr/bin/env bash
# Checks the two Debian packages as a user meets them, each on its own: lintian finds no
# warning in it, its AppStream metainfo is valid; it installs into this machine with apt
# (which also brings the packages it depends on) without the other, holds its manual page and
# Debian's documentation files, its dependencies name the owner of every library its program
# links, and its program runs from a clean environment (the command line prints its version
# and help; the dialog answers --version and --help without a window, and on Qt's offscreen
# platform paints its dialog); removing it leaves none of its files behind. A package that was
# installed before is left installed.
# Usage: check-deb.sh VERSION TOLVANE-CONFIG.deb TOLVANE-ASSISTANT.deb
#   (run as root or with sudo available)
set -euo pipefail
source "$(dirname "$0")/../scripts/dialog-drawn.sh"
version=$1
config_deb=$(realpath "$2")
assistant_deb=$(realpath "$3")
# Other programs may be using apt at the same moment: wait for their lock rather than fail.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -ne 0 ]; then apt=(sudo "${apt[@]}"); fi
man=/usr/share/man/man1

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

work=$(mktemp -d)
pid=""
installed=()  # packages this script installed, removed again on the way out
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if ((${#installed[@]})); then "${apt[@]}" purge "${installed[@]}" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# What a package says of itself, and what Debian's checkers say of it.
check_unpacked() {  # deb, name
  local deb=$1 name=$2 metainfo
  [ "$(dpkg-deb --field "$deb" Package)" = "$name" ] || fail "$deb is not named $name"
  case $(dpkg-deb --field "$deb" Version) in
    "$version"-*) ;;
    *) fail "$name: version $(dpkg-deb --field "$deb" Version) is not the project's $version" ;;
  esac
  echo "== lintian $(basename "$deb")"
  # A first upload closes no bug report, so that tag alone is let through.
  lintian --fail-on warning --suppress-tags initial-upload-closes-no-bugs "$deb" ||
    fail "lintian reports warnings in $name"
  rm -rf "$work/unpacked"
  dpkg-deb -x "$deb" "$work/unpacked"
  metainfo=$(compgen -G "$work/unpacked/usr/share/metainfo/*.metainfo.xml") ||
    fail "$name holds no AppStream metainfo"
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "$name: invalid metainfo"
}

owner() {  # the package owning a library path, in either half of the merged /usr
  local path
  for path in "$1" "/usr${1#/usr}" "${1#/usr}"; do
    dpkg -S "$path" 2>/dev/null | sed -n '1s/^\([^:]*\).*/\1/p' | grep . && return
  done
  fail "no package owns $1"
}

# dpkg-shlibdeps wrote the dependencies; each library a packaged program links must come
# from one of them.
check_libraries() {  # installed ELF file, Depends field
  local lib path pkg names
  names=$(tr ',|' '\n' <<<"$2" | sed 's/^ *\([^ (]*\).*/\1/')
  ldd "$1" >"$work/ldd"
  if grep -q 'not found' "$work/ldd"; then cat "$work/ldd"; fail "$1: unresolved libraries"; fi
  for lib in $(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(sed -n "s|^\s*$lib => \(\S*\).*|\1|p" "$work/ldd")
    [ -n "$path" ] || fail "$1: ldd did not resolve $lib"
    pkg=$(owner "$(realpath "$path")")
    grep -qx "$pkg" <<<"$names" || fail "$1 links $lib from $pkg, which Depends ($2) does not name"
  done
  readelf -S "$1" | grep -q '\.comment' && fail "$1 keeps a .comment section"
  return 0
}

# Installs the package alone, checks the files every package holds and its programs'
# libraries; the package-specific checks follow.
install_alone() {  # deb, name, files...
  local deb=$1 name=$2 file
  shift 2
  echo "== Installing $(basename "$deb") alone"
  if ! is_installed "$name"; then installed+=("$name"); fi
  "${apt[@]}" install --reinstall --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt could not install $name"; }
  dpkg -L "$name" >"$work/$name.files"
  for file in "$@" "/usr/share/doc/$name/copyright" "/usr/share/doc/$name/changelog.Debian.gz"; do
    grep -qx "$file" "$work/$name.files" || fail "$name does not install $file"
  done
  while read -r file; do
    if [ -f "$file" ] && file -b "$file" | grep -q '^ELF'; then
      check_libraries "$file" "$(dpkg-deb --field "$deb" Depends)"
    fi
  done <"$work/$name.files"
  echo "Depends: $(dpkg-deb --field "$deb" Depends)"
}

# Removes a package this script installed and checks that none of its files is left.
remove_again() {  # name
  local name=$1 file
  [[ " ${installed[*]} " == *" $name "* ]] || return 0
  "${apt[@]}" purge "$name" >/dev/null 2>&1 || fail "apt could not remove $name"
  mapfile -t installed < <(printf '%s\n' "${installed[@]}" | grep -vx "$name" || true)
  while read -r file; do
    if [ -f "$file" ]; then fail "removing $name left $file behind"; fi
  done <"$work/$name.files"
  echo "$name removed, no file of it left"
}

# The first line of a program's --version, from a clean environment.
version_line() {  # program
  env -i PATH=/usr/bin:/bin "$1" --version | head -n 1
}

check_config() {
  local cli=/usr/bin/tolvane-config
  install_alone "$config_deb" tolvane-config "$cli" "$man/tolvane-config.1.gz" \
    /usr/share/bash-completion/completions/tolvane-config \
    /usr/share/doc/tolvane-config/README.md /usr/share/doc/tolvane-config/json-output.md \
    /usr/share/doc/tolvane-config/json-output.schema.json
  [ "$(version_line "$cli")" = "tolvane-config $version" ] ||
    fail "the installed $cli does not run or names another version"
  env -i PATH=/usr/bin:/bin "$cli" --help | grep -q '^Usage: tolvane-config' ||
    fail "the installed $cli prints no usage"
  # The completion loads in a plain bash and offers the commands.
  bash -c 'source /usr/share/bash-completion/completions/tolvane-config &&
    COMP_LINE="tolvane-config re" && COMP_POINT=${#COMP_LINE} &&
    COMP_WORDS=(tolvane-config re) COMP_CWORD=1 && _tolvane_config &&
    [ "${COMPREPLY[*]}" = read ]' || fail "the installed bash completion does not complete"
  remove_again tolvane-config
}

check_assistant() {
  local program=/usr/bin/tolvane-assistant desktop=/usr/share/applications/tolvane-assistant.desktop
  local exec_name icon
  install_alone "$assistant_deb" tolvane-assistant "$program" "$desktop" \
    "$man/tolvane-assistant.1.gz" /usr/share/icons/hicolor/128x128/apps/tolvane-assistant.png
  [ "$(version_line "$program")" = "tolvane-assistant $version" ] ||
    fail "the installed $program --version does not name version $version"
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ "$(PATH=/usr/bin:/bin command -v "$exec_name")" = "$program" ] ||
    fail "the desktop entry starts '$exec_name', which is not the installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  compgen -G "/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
    fail "no icon named $icon is installed"

  # A clean environment, as a desktop would start it: nothing from this build on any path.
  # Qt's painting log shows when the top-level dialog has been drawn into its window.
  echo "== Starting the installed tolvane-assistant on the offscreen platform"
  mkdir -m 700 "$work/home" "$work/runtime"
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1 \
    QT_LOGGING_RULES='qt.widgets.painting=true' \
    "$exec_name" >"$work/run.log" 2>&1 &
  pid=$!
  if ! wait_for_dialog_drawn "$work/run.log" "$pid" 30 || ! kill -0 "$pid" 2>/dev/null; then
    tail -n 40 "$work/run.log"
    fail "the installed program did not show its dialog and keep running"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "The installed tolvane-assistant showed its dialog"
  remove_again tolvane-assistant
}

check_unpacked "$config_deb" tolvane-config
check_unpacked "$assistant_deb" tolvane-assistant
check_config
check_assistant
echo "Both packages checked"

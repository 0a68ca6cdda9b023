#!/usr/bin/env bash
# Checks the Debian package as a user meets it: lintian finds no error in it; installs it into
# this machine with apt (which also brings the packages it depends on), checks that it holds the
# manual pages and Debian's documentation files and that its dependencies name the owner of
# every library the program links, validates the desktop entry, starts the installed program
# from a clean environment on Qt's offscreen platform and waits until its dialog has been
# painted, then ends it. The package is removed again unless it was installed before.
# Usage: check-deb.sh FILE.deb VERSION   (run as root or with sudo available)
set -euo pipefail
source "$(dirname "$0")/../scripts/dialog-drawn.sh"
deb=$(realpath "$1")
version=$2
name=tolvane-assistant
# Other programs may be using apt at the same moment: wait for their lock rather than fail.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600)
if [ "$(id -u)" -ne 0 ]; then apt=(sudo "${apt[@]}"); fi

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

[ "$(dpkg-deb --field "$deb" Package)" = "$name" ] || fail "the package is not named $name"
case $(dpkg-deb --field "$deb" Version) in
  "$version"-*) ;;
  *) fail "version $(dpkg-deb --field "$deb" Version) is not the project's $version" ;;
esac
# Debian's own checker of packages: an error from it fails the check, warnings are shown.
echo "== lintian $(basename "$deb")"
lintian --fail-on error "$deb" || fail "lintian reports errors in the package"
depends=$(dpkg-deb --field "$deb" Depends)
depends_names=$(tr ',|' '\n' <<<"$depends" | sed 's/^ *\([^ (]*\).*/\1/')

work=$(mktemp -d)
pid=""
was_installed=no
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
  was_installed=yes
fi
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ "$was_installed" = no ]; then "${apt[@]}" purge "$name" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Installing $(basename "$deb")"
"${apt[@]}" install --reinstall --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt could not install the package"; }
program=/usr/bin/$name
cli=/usr/bin/tolvane-config
desktop=/usr/share/applications/$name.desktop
doc=/usr/share/doc/$name
man=/usr/share/man/man1
dpkg -L "$name" >"$work/files"
for file in "$program" "$cli" "$desktop" "$man/$name.1.gz" "$man/tolvane-config.1.gz" \
  "$doc/copyright" "$doc/changelog.Debian.gz"; do
  grep -qx "$file" "$work/files" || fail "the package does not install $file"
done

# dpkg-shlibdeps wrote the dependencies; each library a packaged program links must come
# from one of them.
owner() {  # the package owning a library path, in either half of the merged /usr
  local path
  for path in "$1" "/usr${1#/usr}" "${1#/usr}"; do
    dpkg -S "$path" 2>/dev/null | sed -n '1s/^\([^:]*\).*/\1/p' | grep . && return
  done
  fail "no package owns $1"
}
check_libraries() {  # an installed ELF file
  local lib path pkg
  ldd "$1" >"$work/ldd"
  if grep -q 'not found' "$work/ldd"; then cat "$work/ldd"; fail "$1: unresolved libraries"; fi
  for lib in $(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(sed -n "s|^\s*$lib => \(\S*\).*|\1|p" "$work/ldd")
    [ -n "$path" ] || fail "$1: ldd did not resolve $lib"
    pkg=$(owner "$(realpath "$path")")
    grep -qx "$pkg" <<<"$depends_names" ||
      fail "$1 links $lib from $pkg, which Depends ($depends) does not name"
  done
}
while read -r file; do
  if [ -f "$file" ] && file -b "$file" | grep -q '^ELF'; then check_libraries "$file"; fi
done <"$work/files"
echo "Depends: $depends"

env -i PATH=/usr/bin:/bin "$cli" --version | grep -qx "tolvane-config $(dpkg-query -W -f='${Version}' "$name" | cut -d- -f1)" ||
  fail "the installed $cli does not run or names another version"

desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ "$(PATH=/usr/bin:/bin command -v "$exec_name")" = "$program" ] ||
  fail "the desktop entry starts '$exec_name', which is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
compgen -G "/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
  fail "no icon named $icon is installed"

# A clean environment, as a desktop would start it: nothing from this build on any path.
# Qt's painting log shows when the top-level dialog has been drawn into its window.
echo "== Starting the installed $name on the offscreen platform"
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
echo "The installed $name showed its dialog; package checked"

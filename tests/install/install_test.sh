#!/bin/sh
# Installs the build into a temporary prefix and uses it as a user would:
# velorin-start prepares the data directory, brings the ephemeris up to date
# and prints one reading of the clock; a second start finds the ephemeris
# up to date. Also checks the desktop entry and renders both manuals.
#   install_test.sh BUILD_DIR
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/cubiprep bin/velorin bin/velorin-start lib/librotula.so \
         share/velorin/TABLE.LBR share/velorin/Velorin.Hlp share/velorin/Velorin.Dat.example \
         share/applications/velorin.desktop share/icons/hicolor/scalable/apps/velorin.svg \
         share/man/man1/cubiprep.1 share/man/man1/velorin.1; do
  [ -e "$tmp/prefix/$f" ] || fail "not installed: $f"
done

# The installed clock finds its library through its own RPATH.
ldd "$tmp/prefix/bin/velorin" | grep -q "$tmp/prefix/bin/../lib/librotula.so" ||
  fail "velorin does not find the installed librotula.so"

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/prefix/bin/velorin-start" --print \
  >"$tmp/first.out" 2>"$tmp/first.err" || fail "velorin-start: $(cat "$tmp/first.err")"
work="$tmp/data/velorin"
for f in TABLE.LBR Velorin.Hlp Velorin.Dat Cubic.Eph; do
  [ -e "$work/$f" ] || fail "velorin-start did not prepare $work/$f"
done
grep -q "edit it" "$tmp/first.err" || fail "no line telling the user to edit the site file"
grep -q "^Cubic ready$" "$tmp/first.out" || fail "cubiprep did not prepare the ephemeris"
grep -q "^Pluto	" "$tmp/first.out" || fail "no reading of the clock: $(cat "$tmp/first.out")"

HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/prefix/bin/velorin-start" --print \
  >"$tmp/second.out" 2>"$tmp/second.err" || fail "second start"
grep -q "^Cubic is up-to-date$" "$tmp/second.out" || fail "second start: not up to date"
grep -q "edit it" "$tmp/second.err" && fail "second start wrote the site file again"
# Without XDG_DATA_HOME the directory is ~/.local/share/velorin.
HOME="$tmp/home" XDG_DATA_HOME= "$tmp/prefix/bin/velorin-start" --version >/dev/null
[ -e "$tmp/home/.local/share/velorin/Velorin.Dat" ] || fail "no ~/.local/share/velorin"

# A snapshot without a display, as SVG.
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/prefix/bin/velorin-start" \
  --snapshot "$tmp/clock.svg" --size 900x500 >/dev/null 2>&1 || fail "velorin-start --snapshot"
grep -q '<svg' "$tmp/clock.svg" || fail "no SVG written"
grep -q 'width="900' "$tmp/clock.svg" || fail "the snapshot is not 900 pels wide"

# Run directly in a directory of its own, the clock finds the installed help.
mkdir "$tmp/plain"
(cd "$tmp/plain" && "$tmp/prefix/bin/velorin" --snapshot "$tmp/plain/s.png" 2>"$tmp/plain.err") ||
  fail "velorin --snapshot in a bare directory"
grep -q "Help Not Available" "$tmp/plain.err" && fail "the installed help library was not found"

desktop-file-validate "$tmp/prefix/share/applications/velorin.desktop" >"$tmp/dfv" 2>&1 ||
  fail "desktop-file-validate: $(cat "$tmp/dfv")"
[ -s "$tmp/dfv" ] && fail "desktop-file-validate says: $(cat "$tmp/dfv")"
for page in cubiprep velorin; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tmp/prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page: $out"
done
echo PASS

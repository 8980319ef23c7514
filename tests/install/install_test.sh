#!/bin/sh
# Installs the build into a temporary prefix and uses it as a user would:
# velorin-start prepares the data directory, brings the ephemeris up to date
# and prints one reading of the clock; a second start finds the ephemeris
# up to date. Also checks the desktop entry, the AppStream metainfo and
# renders the manuals.
#   install_test.sh BUILD_DIR LIBDIR   (LIBDIR: where librotula.so goes, e.g. lib)
set -eu
build=$1
libdir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/cubiprep bin/velorin bin/velorin-start libexec/velorin/velorin-window "$libdir/librotula.so" \
         share/velorin/TABLE.LBR share/velorin/Velorin.Hlp share/velorin/Velorin.Dat.example share/velorin/velorin.conf \
         share/applications/velorin.desktop share/icons/hicolor/scalable/apps/velorin.svg \
         share/metainfo/org.example.velorin.metainfo.xml \
         share/man/man1/cubiprep.1 share/man/man1/velorin.1 share/man/man1/velorin-start.1; do
  [ -e "$tmp/prefix/$f" ] || fail "not installed: $f"
done

# The installed window program finds its library through its own RPATH.
ldd "$tmp/prefix/libexec/velorin/velorin-window" |
  grep -q "$tmp/prefix/libexec/velorin/../../$libdir/librotula.so" ||
  fail "velorin-window does not find the installed librotula.so"

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/prefix/bin/velorin-start" --print \
  >"$tmp/first.out" 2>"$tmp/first.err" || fail "velorin-start: $(cat "$tmp/first.err")"
work="$tmp/data/velorin"
for f in Velorin.Hlp Velorin.Dat Cubic.Eph; do
  [ -e "$work/$f" ] || fail "velorin-start did not prepare $work/$f"
done
[ -e "$work/TABLE.LBR" ] && fail "velorin-start copied TABLE.LBR, which cubiprep finds installed"
grep -q "edit it" "$tmp/first.err" || fail "no line telling the user to edit the site file"
grep -q "^Cubic ready$" "$tmp/first.err" || fail "cubiprep did not prepare the ephemeris"
grep -q "^Cubic ready$" "$tmp/first.out" && fail "cubiprep's report on standard output"
grep -q "^Pluto	" "$tmp/first.out" || fail "no reading of the clock: $(cat "$tmp/first.out")"

grep -q "^velorin-start: precise mode" "$tmp/first.err" ||
  fail "velorin-start did not use the installed Swiss Ephemeris: $(cat "$tmp/first.err")"
grep -q "^Bodies: Swiss Ephemeris" "$tmp/first.err" || fail "cubiprep did not run --precise"

HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$tmp/prefix/bin/velorin-start" --print \
  >"$tmp/second.out" 2>"$tmp/second.err" || fail "second start"
grep -q "^Cubic is up-to-date$" "$tmp/second.err" || fail "second start: not up to date"
grep -q "edit it" "$tmp/second.err" && fail "second start wrote the site file again"
# Without XDG_DATA_HOME the directory is ~/.local/share/velorin.
HOME="$tmp/home" XDG_DATA_HOME= "$tmp/prefix/bin/velorin-start" --print >/dev/null 2>&1
[ -e "$tmp/home/.local/share/velorin/Velorin.Dat" ] || fail "no ~/.local/share/velorin"

# --classic, or no Swiss Ephemeris files: the built-in theories, and the
# option is not passed on to the clock.
HOME="$tmp/home" XDG_DATA_HOME="$tmp/classic" "$tmp/prefix/bin/velorin-start" --classic --print \
  >"$tmp/classic.out" 2>"$tmp/classic.err" || fail "velorin-start --classic: $(cat "$tmp/classic.err")"
grep -q "^velorin-start: classic mode" "$tmp/classic.err" || fail "--classic: no classic mode"
grep -q "^Bodies:" "$tmp/classic.err" && fail "--classic ran cubiprep --precise"
grep -q "^Pluto	" "$tmp/classic.out" || fail "--classic: no reading of the clock"
mkdir "$tmp/no-ephe"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/nofiles" SE_EPHE_PATH="$tmp/no-ephe" \
  "$tmp/prefix/bin/velorin-start" --print >"$tmp/nofiles.out" 2>"$tmp/nofiles.err" ||
  fail "velorin-start without the Swiss Ephemeris files: $(cat "$tmp/nofiles.err")"
grep -q "^velorin-start: classic mode.*no Swiss Ephemeris files" "$tmp/nofiles.err" ||
  fail "without the files: $(cat "$tmp/nofiles.err")"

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

# The installed table is found from an empty directory, by an installation
# under any prefix: the Cubic.Eph written is the one a TABLE.LBR in the
# working directory gives. A table in the working directory comes first.
when="2026-06-01 12:00:00"
cmake --install "$build" --prefix "$tmp/second" >/dev/null
mkdir "$tmp/reference" "$tmp/empty" "$tmp/empty2" "$tmp/own"
cp "$tmp/prefix/share/velorin/TABLE.LBR" "$tmp/reference/"
(cd "$tmp/reference" && TZ=UTC faketime "$when" "$tmp/prefix/bin/cubiprep" >/dev/null) ||
  fail "cubiprep with the table in the working directory"
(cd "$tmp/empty" && TZ=UTC faketime "$when" "$tmp/prefix/bin/cubiprep" >"$tmp/empty.out") ||
  fail "installed cubiprep in an empty directory: $(tail -1 "$tmp/empty.out")"
cmp -s "$tmp/reference/Cubic.Eph" "$tmp/empty/Cubic.Eph" ||
  fail "cubiprep in an empty directory wrote another Cubic.Eph"
mv "$tmp/prefix" "$tmp/moved" # the first installation is gone
(cd "$tmp/empty2" && TZ=UTC faketime "$when" "$tmp/second/bin/cubiprep" >"$tmp/empty2.out") ||
  fail "cubiprep of a second prefix in an empty directory: $(tail -1 "$tmp/empty2.out")"
cmp -s "$tmp/reference/Cubic.Eph" "$tmp/empty2/Cubic.Eph" ||
  fail "cubiprep of a second prefix wrote another Cubic.Eph"
# The clock of the second prefix makes the day's file itself, the same.
mkdir "$tmp/clockonly"
(cd "$tmp/clockonly" && TZ=UTC faketime "$when" "$tmp/second/bin/velorin" --print \
   >/dev/null 2>"$tmp/clockonly.err") || fail "velorin --print in an empty directory"
cmp -s "$tmp/reference/Cubic.Eph" "$tmp/clockonly/Cubic.Eph" ||
  fail "the clock in an empty directory made another Cubic.Eph: $(cat "$tmp/clockonly.err")"
: >"$tmp/own/TABLE.LBR" # empty: no block at all
status=0
(cd "$tmp/own" && "$tmp/second/bin/cubiprep" >"$tmp/own.out") || status=$?
[ "$status" = 2 ] && grep -q "holds no complete block" "$tmp/own.out" ||
  fail "a TABLE.LBR in the working directory was not the one read (status $status)"
"$tmp/second/bin/cubiprep" --help | grep -q "$tmp/second/share/velorin/TABLE.LBR" ||
  fail "cubiprep --help does not name the installed table"
mv "$tmp/moved" "$tmp/prefix"

desktop-file-validate "$tmp/prefix/share/applications/velorin.desktop" >"$tmp/dfv" 2>&1 ||
  fail "desktop-file-validate: $(cat "$tmp/dfv")"
[ -s "$tmp/dfv" ] && fail "desktop-file-validate says: $(cat "$tmp/dfv")"
# The entry runs the launcher of this prefix, which need not be on PATH.
grep -qx "Exec=$tmp/prefix/bin/velorin-start" "$tmp/prefix/share/applications/velorin.desktop" ||
  fail "desktop entry: $(grep Exec= "$tmp/prefix/share/applications/velorin.desktop")"
# The software centre's description is valid and names the installed entry.
metainfo="$tmp/prefix/share/metainfo/org.example.velorin.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$tmp/asv" 2>&1 ||
  fail "appstreamcli validate: $(cat "$tmp/asv")"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -e "$tmp/prefix/share/applications/$launchable" ] ||
  fail "the metainfo launches \"$launchable\", which is not installed"
# From the top of the manual tree, as man reads it: velorin-start's page
# refers to velorin's.
for page in cubiprep velorin velorin-start; do
  out=$(cd "$tmp/prefix/share/man" &&
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "man1/$page.1" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page: $out"
done
echo PASS

#!/bin/sh
# Builds the Debian source and binary packages from a copy of the sources
# (the tree itself is left alone), checks them with lintian, unpacks the
# binary package with dpkg-deb and starts the unpacked clock as a user
# would: velorin-start --print with a fresh HOME.
#   package_test.sh SOURCE_DIR SANITIZE(0|1)
# Exit status 77 means skipped, with the reason on standard output.
set -eu
src=$1
if [ "${2:-0}" = 1 ]; then
  echo "SKIP: the package is built with Debian's own flags whatever this build's are;" \
       "the plain build tests it"
  exit 77
fi
if [ -n "${DEB_RULES_REQUIRES_ROOT:-}" ]; then
  echo "SKIP: this suite runs inside a package build already"
  exit 77
fi
for tool in dpkg-buildpackage dh dpkg-deb lintian git; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is missing (scripts/install-deps test installs it)"
    exit 77
  fi
done

if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: $src is not a git checkout, whose files the package is built from"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() { echo "FAIL: $*"; exit 1; }

# The sources as they are now, committed or not, without build trees.
mkdir "$tmp/velorin"
git -C "$src" ls-files -co --exclude-standard -z |
  tar -C "$src" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$tmp/velorin" -xf -
[ -x "$tmp/velorin/debian/rules" ] || fail "no debian/rules in the copied sources"

# The source package first, while the tree is clean, for lintian.
(cd "$tmp" && dpkg-source -b velorin >"$tmp/source.log" 2>&1) ||
  fail "dpkg-source: $(cat "$tmp/source.log")"
# At most four compilers, so that the tests running beside it keep their pace.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
if ! (cd "$tmp/velorin" &&
      DEB_BUILD_OPTIONS="nocheck noddebs parallel=$jobs" DEB_BUILD_PROFILES=nocheck \
      dpkg-buildpackage -us -uc -b >"$tmp/build.log" 2>&1); then
  tail -n 40 "$tmp/build.log"
  fail "dpkg-buildpackage"
fi
deb=$(ls "$tmp"/velorin_*.deb)

# No error, and no warning that debian/ does not explain in an override.
lintian --fail-on error,warning "$tmp"/velorin_*.dsc "$tmp"/velorin_*.changes \
  >"$tmp/lintian.out" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$tmp/lintian.out")"

# The dependencies come from the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2 libcairo2 fonts-liberation; do
  echo "$depends" | grep -q "$d" || fail "Depends lacks $d: $depends"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
ma=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in bin/cubiprep bin/velorin bin/velorin-start libexec/velorin/velorin-window lib/$ma/velorin/librotula.so \
         share/velorin/TABLE.LBR share/velorin/Velorin.Hlp share/velorin/Velorin.Dat.example share/velorin/velorin.conf \
         share/applications/velorin.desktop share/icons/hicolor/scalable/apps/velorin.svg \
         share/metainfo/org.example.velorin.metainfo.xml \
         share/man/man1/cubiprep.1.gz share/man/man1/velorin.1.gz share/man/man1/velorin-start.1.gz; do
  [ -e "$root/usr/$f" ] || fail "not in the package: /usr/$f"
done
[ -e "$root/usr/lib/$ma/librotula.so" ] && fail "librotula.so is public in /usr/lib/$ma"
# The unpacked window program finds the private library where it lies, not
# elsewhere.
window="$root/usr/libexec/velorin/velorin-window"
ldd "$window" | grep -q "=> $root/usr/libexec/velorin/../../lib/$ma/velorin/librotula.so" ||
  fail "velorin-window does not find its private librotula.so: $(ldd "$window")"

mkdir "$tmp/home" "$tmp/elsewhere"
if ! (cd "$tmp/elsewhere" && env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" \
      "$root/usr/bin/velorin-start" --print >"$tmp/start.out" 2>"$tmp/start.err"); then
  fail "velorin-start --print: $(cat "$tmp/start.err")"
fi
work="$tmp/home/.local/share/velorin"
[ -e "$work/Velorin.Dat" ] && [ -e "$work/Cubic.Eph" ] || fail "velorin-start did not prepare $work"
grep -q "^Cubic ready$" "$tmp/start.err" || fail "cubiprep did not prepare the ephemeris"
grep -q "^Pluto	" "$tmp/start.out" || fail "no reading of the clock: $(cat "$tmp/start.out")"
# The precise mode finds the recommended Swiss Ephemeris where Debian puts it.
if [ -e /usr/share/libswe/ephe ]; then
  (cd "$work" && "$root/usr/bin/velorin" --precise --print >"$tmp/precise.out" 2>&1) ||
    fail "velorin --precise --print: $(cat "$tmp/precise.out")"
  grep -q "^Pluto	" "$tmp/precise.out" || fail "no precise reading: $(cat "$tmp/precise.out")"
fi
echo PASS

#!/bin/sh
# The launcher velorin-start as a table of hostile starts, against stand-ins
# for cubiprep and velorin that write down where and how they were run: a
# start through a symbolic link, first starts at once, a relative
# XDG_DATA_HOME, --help and --version, a relative snapshot, cubiprep's
# report off standard output, a directory in
# TABLE.LBR's place, HOME empty or unset.
#   velorin_start_test.sh LAUNCHER HELP_LIBRARY EXAMPLE_SITE
set -u
launcher=$1 help=$2 example=$3
root=$(mktemp -d /tmp/velorin-start-test-XXXXXX)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# An installed tree: bin/ with the launcher and the stand-ins, share/velorin.
prefix=$root/prefix
mkdir -p "$prefix/bin" "$prefix/share/velorin"
cp "$launcher" "$prefix/bin/velorin-start"
cp "$help" "$prefix/share/velorin/Velorin.Hlp"
cp "$example" "$prefix/share/velorin/Velorin.Dat.example"
for p in cubiprep velorin; do
  printf '#!/bin/sh\necho "%s $PWD $*" >>"$VELORIN_START_LOG"\n' "$p" >"$prefix/bin/$p"
  chmod +x "$prefix/bin/$p"
done
# The clock's --set-site stand-in writes a site for the place it was given
# when the place is Berlin, and refuses any other.
cat >>"$prefix/bin/velorin" <<'EOF2'
if [ "${1:-}" = --set-site ]; then
  case ${3:-} in Berlin|Europe/Berlin) ;; *) exit 2 ;; esac
  printf 'Europe/Berlin\n13E22\n52N30\n' >Velorin.Dat
fi
EOF2
# cubiprep's report goes to its standard output, as the real one's does.
echo 'echo "Cubic ready"' >>"$prefix/bin/cubiprep"
chmod +x "$prefix/bin/velorin-start"
log=$root/log
export VELORIN_START_LOG=$log
# The classic mode: no Swiss Ephemeris files to be found.
export SE_EPHE_PATH=$root/no-ephemeris
unset XDG_DATA_HOME

# Runs the launcher (or another path to it) as a user with home $1.
start() {
  home=$1
  shift
  : >"$log"
  HOME=$home "$@" 2>"$root/err"
}

# Through a symbolic link from elsewhere.
mkdir -p "$root/links" "$root/h1"
ln -s "$prefix/bin/velorin-start" "$root/links/velorin-start"
if ! start "$root/h1" "$root/links/velorin-start"; then fail "symbolic link: $(cat "$root/err")"; fi
grep -q "^velorin $root/h1/.local/share/velorin" "$log" || fail "symbolic link: no clock ran: $(cat "$root/err")"
[ -f "$root/h1/.local/share/velorin/Velorin.Hlp" ] || fail "symbolic link: no help library copied"

# Four first starts at once, many times: all succeed, no file is left
# over, and only the one that wrote the site file says so; with a zone the
# clock refuses too (the example's place is written then).
i=0
while [ $i -lt 30 ]; do
  h=$root/twice$i
  mkdir "$h"
  zone=UTC
  [ $((i % 2)) = 1 ] && zone=Asia/Tokyo
  pids=""
  for n in 1 2 3 4; do
    TZ=$zone HOME=$h VELORIN_START_LOG=$h.log "$prefix/bin/velorin-start" 2>"$h.err$n" &
    pids="$pids $!"
  done
  n=1
  for p in $pids; do
    wait "$p" || fail "four first starts ($i): start $n failed: $(cat "$h.err$n")"
    n=$((n + 1))
  done
  [ "$(grep -v -e --set-site "$h.log" | grep -c '^velorin ')" = 4 ] ||
    fail "four first starts ($i): $(cat "$h.log")"
  wrote=$(cat "$h.err1" "$h.err2" "$h.err3" "$h.err4" | grep -c "velorin-start: wrote" || true)
  [ "$wrote" = 1 ] || fail "four first starts ($i): $wrote say they wrote the site file"
  left=$(ls -A "$h/.local/share/velorin" | grep -v '^Velorin\.\(Hlp\|Dat\)$')
  [ -z "$left" ] || fail "four first starts ($i): left behind: $left"
  i=$((i + 1))
done

# A first start writes the principal place of the system's zone through the
# clock's --set-site, the zone by name; a zone the clock refuses keeps the
# example's place, with the zone by name.
for case in "Europe/Berlin|Europe/Berlin 13E22 52N30" "Asia/Tokyo|Asia/Tokyo 71W14 42N23"; do
  tz=${case%%|*} want=${case#*|}
  h=$root/zone-$(echo "$tz" | tr '/' '-')
  mkdir -p "$h"
  TZ=$tz start "$h" "$prefix/bin/velorin-start" || fail "first site for TZ=$tz: $(cat "$root/err")"
  got=$(tr '\n' ' ' <"$h/.local/share/velorin/Velorin.Dat" | sed 's/ *$//')
  [ "$got" = "$want" ] || fail "first site for TZ=$tz: '$got', not '$want'"
  grep -q -e "--set-site --place $tz" "$log" || fail "first site for TZ=$tz: $(cat "$log")"
done

# --set-site only sets the site: the clock's --set-site in the data
# directory, with the arguments as given, and no cubiprep.
mkdir -p "$root/h5"
start "$root/h5" "$prefix/bin/velorin-start" --set-site --place Berlin || fail "--set-site: status $?"
[ "$(cat "$log")" = "velorin $root/h5/.local/share/velorin --set-site --place Berlin" ] ||
  fail "--set-site: ran $(cat "$log")"

# A relative XDG_DATA_HOME is ignored.
mkdir -p "$root/h2" "$root/cwd"
(cd "$root/cwd" && XDG_DATA_HOME=relative start "$root/h2" "$prefix/bin/velorin-start") ||
  fail "relative XDG_DATA_HOME: $(cat "$root/err")"
[ ! -e "$root/cwd/relative" ] || fail "relative XDG_DATA_HOME: a directory relative/ was made"
grep -q "^velorin $root/h2/.local/share/velorin" "$log" || fail "relative XDG_DATA_HOME: $(cat "$log")"

# --help and --version do no work: no directory, no cubiprep.
for opt in --help --version; do
  mkdir -p "$root/h3$opt"
  start "$root/h3$opt" "$prefix/bin/velorin-start" "$opt" || fail "$opt: status $?"
  [ "$(cat "$log")" = "velorin $PWD $opt" ] || fail "$opt: ran $(cat "$log")"
  [ ! -e "$root/h3$opt/.local" ] || fail "$opt: the data directory was made"
done

# A relative snapshot names a file in the caller's directory.
(cd "$root/cwd" && start "$root/h2" "$prefix/bin/velorin-start" --snapshot shot.png) ||
  fail "relative snapshot: $(cat "$root/err")"
grep -q "^velorin .* --snapshot $root/cwd/shot.png" "$log" || fail "relative snapshot: $(cat "$log")"
(cd "$root/cwd" && start "$root/h2" "$prefix/bin/velorin-start" --snapshot=shot.png --dpi=144) ||
  fail "relative --snapshot=: $(cat "$root/err")"
grep -q "^velorin .* --snapshot=$root/cwd/shot.png --dpi=144" "$log" ||
  fail "relative --snapshot=: $(cat "$log")"

# Standard output carries only the clock's own: cubiprep's report is on
# standard error.
start "$root/h2" "$prefix/bin/velorin-start" --print >"$root/out" || fail "--print: $(cat "$root/err")"
[ ! -s "$root/out" ] || fail "--print: on standard output: $(cat "$root/out")"
grep -q "^Cubic ready" "$root/err" || fail "--print: cubiprep's report lost: $(cat "$root/err")"

# A directory in TABLE.LBR's place in the data directory is named.
mkdir -p "$root/h4/.local/share/velorin/TABLE.LBR"
start "$root/h4" "$prefix/bin/velorin-start" || fail "TABLE.LBR a directory: status $?"
grep -q "TABLE.LBR is not a file" "$root/err" || fail "TABLE.LBR a directory: $(cat "$root/err")"

# HOME empty, and HOME unset.
if start "" "$prefix/bin/velorin-start"; then fail "HOME empty: status 0"; fi
grep -q "HOME is empty" "$root/err" || fail "HOME empty: $(cat "$root/err")"
: >"$log"
if (unset HOME; "$prefix/bin/velorin-start" 2>"$root/err"); then fail "HOME unset: status 0"; fi
grep -q "HOME is not set" "$root/err" || fail "HOME unset: $(cat "$root/err")"
[ ! -s "$log" ] || fail "HOME unset: ran $(cat "$log")"

if [ $failures -eq 0 ]; then echo PASS; else echo "$failures failed"; exit 1; fi

#!/bin/sh
# Idle cost of a window with a 4-second timer: runs the demonstration
# program of the window layer (SDL2 on Xvfb) and `xclock -update 4` side by
# side for a while and prints the CPU seconds (user + system) each used.
# Run by hand, like a benchmark; not part of ctest.
#   measure_idle.sh PM_DEMO [SECONDS]     (default 60 s)
set -eu

DEMO=${1:?usage: measure_idle.sh PM_DEMO [SECONDS]}
SECS=${2:-60}
TICK=$(getconf CLK_TCK)

# A free display number.
N=90
while [ -e /tmp/.X11-unix/X$N ] || [ -e /tmp/.X$N-lock ]; do N=$((N + 1)); done
Xvfb :$N -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $DEMO_PID $XCLOCK_PID $XVFB 2>/dev/null || true' EXIT INT TERM
DEMO_PID= XCLOCK_PID=
i=0
until xdpyinfo -display :$N >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

DISPLAY=:$N "$DEMO" --interval 4000 >/dev/null &
DEMO_PID=$!
DISPLAY=:$N xclock -update 4 &
XCLOCK_PID=$!
sleep 2 # both are up and have painted once; count from here

# CPU ticks (utime + stime, fields 14 and 15) of a process; and its time on
# a CPU in nanoseconds (the scheduler's count, finer than ticks).
ticks() { awk '{ print $14 + $15 }' /proc/$1/stat; }
nanos() { awk '{ print $1 }' /proc/$1/schedstat 2>/dev/null || echo 0; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/$1/status; }
d0=$(ticks $DEMO_PID); x0=$(ticks $XCLOCK_PID)
dn0=$(nanos $DEMO_PID); xn0=$(nanos $XCLOCK_PID)
dw0=$(switches $DEMO_PID); xw0=$(switches $XCLOCK_PID)
sleep "$SECS"
d1=$(ticks $DEMO_PID); x1=$(ticks $XCLOCK_PID)
dn1=$(nanos $DEMO_PID); xn1=$(nanos $XCLOCK_PID)
dw1=$(switches $DEMO_PID); xw1=$(switches $XCLOCK_PID)

echo "idle for ${SECS} s under Xvfb, a 4-second timer (CPU s from ticks; on-CPU ms; wake-ups):"
awk -v d=$((d1 - d0)) -v x=$((x1 - x0)) -v t="$TICK" \
    -v dn=$((dn1 - dn0)) -v xn=$((xn1 - xn0)) -v dw=$((dw1 - dw0)) -v xw=$((xw1 - xw0)) 'BEGIN {
  printf "  pm_demo --interval 4000  %.2f CPU s  %7.3f ms  %d wake-ups\n", d / t, dn / 1e6, dw
  printf "  xclock -update 4         %.2f CPU s  %7.3f ms  %d wake-ups\n", x / t, xn / 1e6, xw
}'

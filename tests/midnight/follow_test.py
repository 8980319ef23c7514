"""velorin --follow across local midnight, run ten times faster under
libfaketime: one reading every 4 seconds of the clock, each followed by an
empty line; at the first tick of the new date the clock has made the new
day's Cubic.Eph itself, byte for byte the one the real cubiprep writes that
day, and that reading's bodies are those a fresh `velorin --print` shows
there. SIGTERM and SIGINT end it with status 0; a full standard output with
status 1 and one line on standard error."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "x11"))
import clock_dir  # noqa: E402

ZONE = "America/New_York"  # five hours behind Universal Time, as the site says
LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CLOCK = re.compile(r"^([ 1][0-9]):([0-5][0-9]):([0-5][0-9])([AP])M$")


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def fake_env(when, **extra):
    """A child under libfaketime from the moment when (FAKETIME syntax)."""
    return clock_dir.clock_env(ZONE, LD_PRELOAD=LIBFAKETIME, FAKETIME=when, **extra)


def seconds_of_day(clock_text):
    m = CLOCK.match(clock_text)
    if not m:
        fail(f"no clock text: {clock_text!r}")
    h = int(m.group(1)) % 12 + (12 if m.group(4) == "P" else 0)
    return h * 3600 + int(m.group(2)) * 60 + int(m.group(3))


def readings(text):
    """The readings of --follow: blocks of 18 lines, each ended by an empty line."""
    blocks = text.split("\n\n")
    if blocks[-1] == "":
        blocks.pop()
    else:
        blocks.pop()  # a reading cut short by the signal cannot be, but be safe
    out = [b.split("\n") for b in blocks]
    for b in out:
        if len(b) != 18:
            fail(f"a reading of {len(b)} lines: {b!r}")
    return out


def bodies(reading):
    return reading[8:]


def main():
    a = clock_dir.arguments()
    root = tempfile.mkdtemp(prefix="velorin-follow-")
    try:
        work, ref, want_cubic = clock_dir.prepare_two(root, a, "2026-12-21 12:00:00",
                                                      "2026-12-22 12:00:00", ZONE)

        # Forty seconds before midnight, ten times faster: 0.4 s a tick.
        clock = subprocess.Popen([a.velorin, "--follow"], cwd=work,
                                 env=fake_env("@2026-12-21 23:59:20 x10"),
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        out = ""
        try:
            # Read until three readings after midnight (a slow machine only
            # takes longer), then stop it.
            deadline = time.monotonic() + 40
            after_midnight = 0
            while after_midnight < 3 and time.monotonic() < deadline:
                line = clock.stdout.readline()
                if not line:
                    break
                out += line
                if CLOCK.match(line.rstrip("\n")) and line.startswith("12:") and "AM" in line:
                    after_midnight += 1
            clock.send_signal(signal.SIGTERM)
            rest, err = clock.communicate(timeout=10)
            out += rest
        finally:
            clock_dir.reap(clock)
        if clock.returncode != 0:
            fail(f"SIGTERM: status {clock.returncode}, stderr {err!r}")
        if err:
            fail(f"unexpected notice {err!r}")
        rs = readings(out)
        secs = [seconds_of_day(r[0]) for r in rs]
        after = [i for i in range(1, len(secs)) if secs[i] < secs[i - 1]]
        if len(after) != 1 or secs[0] < 23 * 3600 + 59 * 60:
            fail(f"the readings do not cross midnight once: {[r[0] for r in rs]}")
        steps = [(secs[i] - secs[i - 1]) % 86400 for i in range(1, len(secs))]
        # The ticks keep their 4-second schedule; a loaded machine may wake
        # a little late for one (a tenth of a second is a second here).
        if not all(2 <= s <= 6 for s in steps) or sorted(steps)[len(steps) // 2] != 4:
            fail(f"not one reading per 4 seconds: steps {steps}")
        for r in rs:
            if not all("\t" in line for line in r[1:]):
                fail(f"a reading without its values: {r!r}")

        with open(os.path.join(work, "Cubic.Eph"), "rb") as f:
            if f.read() != want_cubic:
                fail("the Cubic.Eph the clock made at midnight is not cubiprep's")

        # The first reading of the new date against a fresh --print there,
        # in the directory cubiprep prepared on that date.
        first = rs[after[0]]
        s = secs[after[0]]
        when = f"2026-12-22 {s // 3600:02d}:{s // 60 % 60:02d}:{s % 60:02d}"
        p = subprocess.run([a.velorin, "--print"], cwd=ref, env=fake_env(when),
                           capture_output=True, text=True)
        if p.returncode != 0:
            fail(f"--print: {p.returncode} {p.stderr}")
        want = p.stdout.split("\n")[8:18]
        if bodies(first) != want:
            fail(f"bodies at {first[0]}: {bodies(first)} against a fresh start's {want}")
        # The reading before it still showed the old day's last bodies.
        if bodies(rs[after[0] - 1]) == want:
            fail("the bodies did not change at midnight")
        print(f"{len(rs)} readings, midnight at reading {after[0]}; "
              f"Moon {bodies(rs[after[0] - 1])[1]} -> {bodies(first)[1]}")

        # SIGINT ends it with status 0 as well.
        clock = subprocess.Popen([a.velorin, "--follow"], cwd=ref, env=clock_dir.clock_env(ZONE),
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        first_line = clock.stdout.readline()
        clock.send_signal(signal.SIGINT)
        rest, err = clock.communicate(timeout=10)
        if clock.returncode != 0 or not CLOCK.match(first_line.rstrip("\n")):
            fail(f"SIGINT: status {clock.returncode}, {first_line!r}, stderr {err!r}")

        # Standard output that cannot be written: status 1, one line.
        with open("/dev/full", "w") as full:
            r = subprocess.run([a.velorin, "--follow"], cwd=ref, env=clock_dir.clock_env(ZONE),
                               stdout=full, stderr=subprocess.PIPE, text=True, timeout=10)
        if r.returncode != 1 or r.stderr.count("\n") != 1 or "cannot write" not in r.stderr:
            fail(f"/dev/full: status {r.returncode}, stderr {r.stderr!r}")
        print("PASS")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()

"""The real clock window under a private X server crossing local midnight:
its wall clock is moved while it runs (libfaketime reading a timestamp
file). At the first tick of the new date the window shows the new day's
bodies and wheel, as a headless snapshot started at that moment in a
directory that cubiprep prepared on that date draws them, and Cubic.Eph is
the one cubiprep writes that day."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "x11"))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

ZONE = "America/New_York"
LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
BEFORE = "2026-12-21 23:59:50"  # no "@": the clock stands at that moment
AFTER = "2026-12-22 00:00:30"


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def differing(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def main():
    a = clock_dir.arguments()
    root = tempfile.mkdtemp(prefix="velorin-midnight-")
    try:
        work, ref, want_cubic = clock_dir.prepare_two(root, a, "2026-12-21 12:00:00",
                                                      "2026-12-22 12:00:00", ZONE)
        # What the window should show after midnight, and what it showed before:
        # headless snapshots at those frozen moments, each with its day's file.
        shots = {}
        for name, d, when in (("after", ref, AFTER), ("before", work, BEFORE)):
            path = os.path.join(root, name + ".png")
            env = clock_dir.clock_env(ZONE, LD_PRELOAD=LIBFAKETIME, FAKETIME=when)
            r = subprocess.run([a.velorin, "--snapshot", path], cwd=d, env=env,
                               capture_output=True, text=True)
            if r.returncode != 0:
                fail(f"snapshot {name}: {r.returncode} {r.stderr}")
            shots[name] = xvfb.read_image(path)

        stamp = os.path.join(root, "now")
        with open(stamp, "w") as f:
            f.write(BEFORE + "\n")
        with xvfb.Xvfb() as x:
            env = clock_dir.clock_env(ZONE, DISPLAY=x.display, LD_PRELOAD=LIBFAKETIME,
                                      FAKETIME_TIMESTAMP_FILE=stamp, FAKETIME_NO_CACHE="1",
                                      FAKETIME_DONT_FAKE_MONOTONIC="1")
            clock = subprocess.Popen([a.velorin], cwd=work, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                if wid is None:
                    fail("no window titled Velorin appeared")
                time.sleep(5.0)  # past the first tick: the old day's bodies
                with open(stamp + ".new", "w") as f:
                    f.write(AFTER + "\n")
                os.replace(stamp + ".new", stamp)
                started = time.monotonic()
                aw, ah, want = shots["after"]
                _, _, old = shots["before"]
                # The next tick is the first of the new date; a loaded
                # machine may take longer to show it.
                while True:
                    time.sleep(1.0)
                    if clock.poll() is not None:
                        fail(f"velorin ended early: {clock.returncode} {clock.stderr.read()}")
                    sw, sh, shot = xvfb.read_image(wid, x.display)
                    if (sw, sh) != (aw, ah):
                        fail(f"window {sw}x{sh} against snapshot {aw}x{ah}")
                    d_new, d_old = differing(shot, want), differing(shot, old)
                    # The moment stands still, so the window and the snapshot
                    # should agree to the pel; a little room for the X server.
                    if d_new * 20 <= d_old and d_new <= 0.001 * sw * sh:
                        break
                    if time.monotonic() - started > 20:
                        fail(f"the window does not show the new day's bodies and wheel: "
                             f"{d_new} pels differ from the new day's snapshot, {d_old} from "
                             f"the old day's")
                print(f"after midnight the window differs from the new day's snapshot by "
                      f"{d_new} pels, from the old day's by {d_old}")
                with open(os.path.join(work, "Cubic.Eph"), "rb") as f:
                    if f.read() != want_cubic:
                        fail("the window's Cubic.Eph after midnight is not cubiprep's")
                print(f"checked {time.monotonic() - started:.1f} s after the date changed")
                status = xvfb.close_and_wait(x.display, wid, clock)
                if status is None:
                    fail("the close request did not end velorin")
                err = clock.stderr.read()
                if status != 0 or err:
                    fail(f"velorin ended with status {status}: {err!r}")
            finally:
                clock_dir.reap(clock)
        print("PASS")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()

"""The real clock under a private X server, at a fixed date, in a directory
prepared by the real cubiprep: the window appears, shows the bodies after the
first tick as the headless snapshot draws them, its class names the desktop
entry, and the desktop's close request ends it with status 0."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

START = "2026-12-21 10:00:00"
ZONE = "America/New_York"  # five hours behind Universal Time in December


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-x11-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        env = clock_dir.clock_env(ZONE)
        # What the window should show after its first tick, drawn headless.
        snap = os.path.join(work, "expected.png")
        r = subprocess.run(["faketime", "2026-12-21 10:00:04", a.velorin, "--snapshot", snap],
                           cwd=work, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"snapshot: {r.returncode} {r.stderr}")

        with xvfb.Xvfb() as x:
            env_x = dict(env, DISPLAY=x.display, FAKETIME_DONT_FAKE_MONOTONIC="1")
            clock = subprocess.Popen(["faketime", START, a.velorin], cwd=work, env=env_x,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                if wid is None:
                    fail("no window titled Velorin appeared")
                # Docks find the desktop entry by the window's class.
                entry = os.path.basename(a.desktop_entry)[:-len(".desktop")]
                with open(a.desktop_entry) as f:
                    startup = [ln.split("=", 1)[1].strip() for ln in f
                               if ln.startswith("StartupWMClass=")]
                instance, _ = xvfb.wm_class(x.display, wid) or (None, None)
                if instance != entry or startup != [entry]:
                    fail(f"WM_CLASS instance {instance!r}, StartupWMClass {startup}, "
                         f"desktop entry {entry}")
                time.sleep(6.0)  # past the first tick at 4 s
                if clock.poll() is not None:
                    fail(f"velorin ended early: {clock.returncode} {clock.stderr.read()}")
                sw, sh, shot = xvfb.read_image(wid, x.display)
                ew, eh, want = xvfb.read_image(snap)
                if (sw, sh) != (ew, eh):
                    fail(f"window {sw}x{sh} against snapshot {ew}x{eh}")
                # The clock text and the sidereal time tick on; everything
                # else (the bodies' texts, the wheel) must be as drawn headless.
                differ = sum(1 for i in range(0, len(shot), 3) if shot[i:i + 3] != want[i:i + 3])
                share = differ / (sw * sh)
                print(f"window {sw}x{sh}: {differ} pels ({share:.2%}) differ from the snapshot")
                if share > 0.01:
                    fail(f"the window differs from the snapshot by {share:.2%}")
                # The window is not blank: the wheel's red axes are there.
                reds = sum(1 for i in range(0, len(shot), 3)
                           if shot[i] > 200 and shot[i + 1] < 60 and shot[i + 2] < 60)
                if reds < 100:
                    fail(f"only {reds} red pels: no wheel axes on screen")
                status = xvfb.close_and_wait(x.display, wid, clock)
                if status is None:
                    fail("the close request did not end velorin")
                if status != 0:
                    fail(f"velorin ended with status {status}: {clock.stderr.read()}")
            finally:
                clock_dir.reap(clock)
        print("PASS")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

"""The time keys in a real window under a private X server, pressed with
xdotool: from a moment given with --at, each step shows, pel for pel, what
the headless snapshot of the moment it lands on draws, with the moment in
the window's title; Home goes back to now, its title plain "Velorin"
again, and the clock ticks on."""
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
ZONE = "America/New_York"
AT = "2026-12-21T10:00"

# (keys pressed, the moment they land on, the title then)
STEPS = [
    (["ctrl+Right"], "2026-12-21T10:01", "Velorin - not now: 2026-12-21 10:01:00AM"),
    (["alt+Right", "shift+Right", "shift+Right", "ctrl+Left", "ctrl+Left", "ctrl+Left",
      "ctrl+Left"], "2026-12-22T11:57", "Velorin - not now: 2026-12-22 11:57:00AM"),
    (["alt+Left", "alt+Left", "shift+Left"], "2026-12-20T10:57",
     "Velorin - not now: 2026-12-20 10:57:00AM"),
]


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def window_name(display, wid):
    return subprocess.run(["xdotool", "getwindowname", str(wid)], capture_output=True,
                          text=True, env=dict(os.environ, DISPLAY=display)).stdout.strip()


def press(display, wid, keys):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], env=env, check=True)
    for k in keys:
        subprocess.run(["xdotool", "key", "--delay", "30", k], env=env, check=True)


def wait_for_title(display, wid, title, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if window_name(display, wid) == title:
            return True
        time.sleep(0.1)
    return False


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-keys-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        env = clock_dir.clock_env(ZONE)
        snaps = {}
        for _, moment, _ in STEPS:
            snaps[moment] = os.path.join(work, moment.replace(":", "") + ".png")
            r = subprocess.run(["faketime", START, a.velorin, "--at", moment, "--snapshot",
                                snaps[moment]], cwd=work, env=env, capture_output=True, text=True)
            if r.returncode != 0:
                fail(f"snapshot at {moment}: {r.returncode} {r.stderr}")

        with xvfb.Xvfb() as x:
            env_x = dict(env, DISPLAY=x.display, FAKETIME_DONT_FAKE_MONOTONIC="1")
            clock = subprocess.Popen(["faketime", START, a.velorin, "--at", AT], cwd=work,
                                     env=env_x, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True)
            try:
                wid = xvfb.find_window(x.display, "Velorin - not now: 2026-12-21 10:00:00AM")
                if wid is None:
                    fail("no window titled for the moment appeared")
                for keys, moment, title in STEPS:
                    press(x.display, wid, keys)
                    if not wait_for_title(x.display, wid, title):
                        fail(f"after {keys}: title {window_name(x.display, wid)!r}, not {title!r}")
                    time.sleep(0.5)  # the wheel's repaint after the last key
                    sw, sh, shot = xvfb.read_image(wid, x.display)
                    ew, eh, want = xvfb.read_image(snaps[moment])
                    if (sw, sh) != (ew, eh):
                        fail(f"window {sw}x{sh} against snapshot {ew}x{eh}")
                    differ = sum(1 for i in range(0, len(shot), 3)
                                 if shot[i:i + 3] != want[i:i + 3])
                    print(f"{moment}: {differ} pels differ from the snapshot")
                    if differ:
                        if a.keep:
                            shutil.copy(snaps[moment], a.keep)
                        fail(f"at {moment} the window differs from its snapshot in {differ} pels")
                press(x.display, wid, ["Home"])
                if not wait_for_title(x.display, wid, "Velorin"):
                    fail(f"after Home: title {window_name(x.display, wid)!r}")
                # The present moves on: a tick comes within 4 s, and on a
                # loaded machine its paint may come late, so wait up to three.
                _, _, first = xvfb.read_image(wid, x.display)
                deadline = time.monotonic() + 12.5
                while True:
                    time.sleep(0.5)
                    _, _, later = xvfb.read_image(wid, x.display)
                    if later != first:
                        break
                    if time.monotonic() > deadline:
                        fail("after Home the clock does not tick")
                status = xvfb.close_and_wait(x.display, wid, clock)
                if status != 0:
                    fail(f"velorin ended with status {status}: {clock.stderr.read()}")
            finally:
                clock_dir.reap(clock)
        print("PASS")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

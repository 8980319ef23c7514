"""The window shows what the headless snapshot of its size shows, pel for
pel, through every change of its size, at 96 and 192 dpi: on a bare Xvfb
made larger, halfway back and its first size again by xdotool, as a user
drags its border; under a window manager (openbox, which keeps it within
its least size) made smaller, halfway back and its first size again. The clock stands still at
one moment (--at), so nothing else changes between the pictures."""
import os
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
TITLE = "Velorin - not now: .*"

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def window_size(display, wid):
    r = subprocess.run(["xdotool", "getwindowgeometry", str(wid)], capture_output=True, text=True,
                       env=dict(os.environ, DISPLAY=display))
    for line in r.stdout.splitlines():
        if "Geometry:" in line:
            w, h = line.split("Geometry:")[1].strip().split("x")
            return int(w), int(h)
    return None


def snapshot(a, work, env, size, dpi, cache):
    """The headless picture of the moment at size (w, h) and dpi."""
    key = (size, dpi)
    if key not in cache:
        path = os.path.join(work, f"snap-{size[0]}x{size[1]}-{dpi}.png")
        r = subprocess.run(["faketime", START, a.velorin, "--at", AT, "--snapshot", path,
                            "--size", f"{size[0]}x{size[1]}", "--dpi", str(dpi)], cwd=work,
                           env=env, capture_output=True, text=True)
        cache[key] = xvfb.read_image(path) if r.returncode == 0 else None
    return cache[key]


def settled_and_equal(a, work, env, display, wid, dpi, cache, row):
    """Waits (at most 10 s) until the window keeps one size and shows the
    snapshot of that size; the size, or None (a failure noted)."""
    size, differ = None, None
    for _ in range(50):
        time.sleep(0.2)
        now = window_size(display, wid)
        if now != size:
            size = now
            continue
        want = snapshot(a, work, env, size, dpi, cache)
        if want is None:
            check(False, row, f"no snapshot of {size[0]}x{size[1]}")
            return None
        sw, sh, shot = xvfb.read_image(wid, display)
        if (sw, sh) != want[:2]:
            continue
        differ = sum(1 for i in range(0, len(shot), 3) if shot[i:i + 3] != want[2][i:i + 3])
        if differ == 0:
            print(f"{row}: {sw}x{sh} as its snapshot")
            return size
    check(False, row, f"the window {size} differs from its snapshot in {differ} pels")
    return None


def run_rows(a, work, env, display, dpi, manager, label, cache):
    clock = subprocess.Popen(["faketime", START, a.velorin, "--at", AT], cwd=work, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             start_new_session=True)
    try:
        wid = xvfb.find_window(display, TITLE)
        check(wid is not None, label, "no window")
        if wid is None:
            return
        size = settled_and_equal(a, work, env, display, wid, dpi, cache, f"{label}, at start")
        if size is None:
            return
        # The window manager keeps the window within its least size, which
        # the snapshot needs; a bare server would not: there it grows first,
        # from the top of the screen.
        # Then halfway back, and the first size again.
        first = size
        step = (-200, -100) if manager else (200, 100)
        if not manager:  # from the bottom-left corner to the top-left, room to grow
            subprocess.run(["xdotool", "windowmove", str(wid), "0", "0"],
                           env=dict(env, DISPLAY=display), check=True)
        for what in ("changed", "halfway back", "back"):
            if what == "changed":
                cw, ch = first[0] + step[0], first[1] + step[1]
            elif what == "halfway back":
                cw, ch = (size[0] + first[0]) // 2, (size[1] + first[1]) // 2
            else:
                cw, ch = first
            subprocess.run(["xdotool", "windowsize", str(wid), str(cw), str(ch)],
                           env=dict(env, DISPLAY=display), check=True)
            last = size
            size = settled_and_equal(a, work, env, display, wid, dpi, cache, f"{label}, {what}")
            if size is None:
                return
            check(size != last, f"{label}, {what}", f"the window stayed {size[0]}x{size[1]}")
        if clock.poll() is not None:
            check(False, label, f"velorin ended: {clock.stderr.read()!r}")
    finally:
        clock_dir.end_session(clock)


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-resize-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        cache = {}
        for dpi in (96, 192):
            for manager in (False, True):
                label = f"{dpi} dpi" + (" under openbox" if manager else " on a bare server")
                # A screen that holds the window at its size and least size
                # (at 192 dpi a 1366x768 one would not, and the snapshot
                # has no picture of a smaller frame).
                screen = (1366, 768) if manager and dpi == 96 else (2560, 1600)
                with xvfb.Xvfb(*screen, dpi) as x:
                    env = dict(clock_dir.clock_env(ZONE), DISPLAY=x.display,
                               FAKETIME_DONT_FAKE_MONOTONIC="1")
                    wm = None
                    try:
                        if manager:
                            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                                  stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL)
                            end = time.time() + 15
                            while time.time() < end and subprocess.run(
                                    ["xprop", "-root", "_NET_WORKAREA"], env=env,
                                    capture_output=True, text=True).stdout.find("=") < 0:
                                time.sleep(0.2)
                        run_rows(a, work, env, x.display, dpi, manager, label, cache)
                    finally:
                        if wm:
                            xvfb.stop(wm)
    finally:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

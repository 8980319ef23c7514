"""The help on a 768-pel screen under a window manager (openbox): General
Help, taller than the screen, opens with its whole frame inside the work
area, and scrolls with End, Home, PageDown, Down and Up and with the mouse
wheel; the screen's picture shows each step."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402
from velorin_wm_test import geometry  # noqa: E402

START = "2026-12-21 10:00:00"
ZONE = "America/New_York"

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-help-")
    clock = wm = None
    try:
        clock_dir.prepare(work, a, START, ZONE)
        with xvfb.Xvfb(1366, 768, 96) as x:
            env = dict(clock_dir.clock_env(ZONE), DISPLAY=x.display,
                       FAKETIME_DONT_FAKE_MONOTONIC="1")
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + 15
            while time.time() < end and "=" not in subprocess.run(
                    ["xprop", "-root", "_NET_WORKAREA"], env=env, capture_output=True,
                    text=True).stdout:
                time.sleep(0.2)
            clock = subprocess.Popen(["faketime", START, a.velorin], cwd=work, env=env,
                                     start_new_session=True)
            main_id = xvfb.find_window(x.display, "Velorin")
            check(main_id is not None, "start", "no clock window")
            if main_id is None:
                clock_dir.finish(failures)  # after the cleanup below

            def xdo(*args):
                subprocess.run(["xdotool", *args], env=env, check=False)
                time.sleep(0.6)

            xdo("windowactivate", "--sync", str(main_id))
            xdo("key", "F1")
            help_id = xvfb.find_window(x.display, "Velorin: General Help")
            check(help_id is not None, "F1", "no help window")
            if help_id is None:
                clock_dir.finish(failures)  # after the cleanup below
            time.sleep(1.0)  # the window manager names the decorations
            (cx, cy, cw, ch), ext, area, _, _ = geometry(x.display, help_id)
            if ext and area:
                left, right, top, bottom = ext
                ax, ay, aw, ah = area
                check(cx - left >= ax and cy - top >= ay and cx + cw + right <= ax + aw and
                      cy + ch + bottom <= ay + ah, "help window",
                      f"frame of {cw}x{ch}+{cx}+{cy} with {ext} outside the work area {area}")
            else:
                check(False, "help window", "no frame extents or work area")

            def picture():
                return xvfb.read_image(help_id, x.display)[2]

            first = picture()
            if a.keep:
                subprocess.run(["import", "-window", "root", os.path.join(a.keep, "help-top.png")],
                               env=env)
            xdo("windowactivate", "--sync", str(help_id))
            steps = [("End", False), ("Home", True), ("Next", False), ("Prior", True),
                     ("Down", False), ("Up", True)]
            for key, back in steps:
                xdo("key", key)
                now = picture()
                check((now == first) == back, key,
                      "the panel is not back at its top" if back else "the panel did not scroll")
                if key == "End" and a.keep:
                    subprocess.run(["import", "-window", "root",
                                    os.path.join(a.keep, "help-end.png")], env=env)
            # The wheel over the text: down a notch, then up again.
            xdo("mousemove", "--window", str(help_id), str(cw // 2), str(ch // 2))
            xdo("click", "5")
            check(picture() != first, "wheel down", "the panel did not scroll")
            xdo("click", "4")
            check(picture() == first, "wheel up", "the panel is not back at its top")
            stop(clock, wm)
            clock = wm = None
    finally:
        stop(clock, wm)
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures)


def stop(clock, wm):
    """Ends the clock (its whole session) and the window manager, if running."""
    if clock:
        clock_dir.end_session(clock)
    if wm:
        xvfb.stop(wm)


if __name__ == "__main__":
    main()

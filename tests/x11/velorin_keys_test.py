"""The clock's function keys on X11, typed through the X server (XTEST) at
the window under the pointer, as a user types them: F1 shows the help,
Alt+F4 closes the help window alone and then ends the clock with status 0.
(Without a window manager the keyboard's focus is given to a window with
xdotool windowfocus, as a window manager would on a click.)"""
import os
import shutil
import subprocess
import tempfile
import time

import clock_dir
import xvfb

START = "2026-12-21 10:00:00"
HELP = "Velorin: .+"


def main():
    a = clock_dir.arguments()
    failures = []
    root = tempfile.mkdtemp(prefix="velorin-keys-")
    try:
        clock_dir.prepare(root, a, START, "UTC")
        with xvfb.Xvfb() as x:
            env = clock_dir.clock_env("UTC", DISPLAY=x.display)
            clock = subprocess.Popen([a.velorin], cwd=root, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                if wid is None:
                    raise SystemExit("FAIL: no window titled Velorin appeared")

                def xdo(*args):
                    subprocess.run(["xdotool", *map(str, args)], env=env, check=True)

                def centre(window):
                    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                                         env=env, capture_output=True, text=True).stdout
                    g = dict(line.split("=") for line in out.split())
                    return int(g["X"]) + int(g["WIDTH"]) // 2, int(g["Y"]) + int(g["HEIGHT"]) // 2

                def type_at(window, keys):
                    xdo("windowfocus", window)
                    xdo("mousemove", *centre(window))
                    xdo("key", keys)

                type_at(wid, "F1")
                helpwin = xvfb.find_window(x.display, HELP, timeout=10)
                if helpwin is None:
                    failures.append("F1 showed no help window")
                else:
                    type_at(helpwin, "alt+F4")
                    time.sleep(1.5)
                    if xvfb.find_window(x.display, HELP, timeout=0.5) is not None:
                        failures.append("Alt+F4 left the help window open")
                    if clock.poll() is not None:
                        failures.append(f"Alt+F4 on the help ended the clock: {clock.returncode}")
                    type_at(wid, "F1")
                    if xvfb.find_window(x.display, HELP, timeout=10) is None:
                        failures.append("F1 did not show the help again")
                type_at(wid, "alt+F4")
                try:
                    status = clock.wait(timeout=10)
                    if status != 0:
                        failures.append(f"Alt+F4 ended the clock with status {status}: "
                                        f"{clock.stderr.read()!r}")
                except subprocess.TimeoutExpired:
                    failures.append("Alt+F4 on the main window did not end the clock")
            finally:
                clock_dir.reap(clock)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

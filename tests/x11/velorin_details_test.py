"""The details view under Xvfb at 96 and 192 dpi: key D opens a window
"Velorin Details" beside the clock, twice the pels at 192 dpi, and closes it
again; key A draws the aspects as lines in the wheel's hub only, and a
second A gives back the wheel pel for pel; --details opens the view at
start. The clock's time is frozen so that the pictures can be compared."""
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
FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def key(display, wid, name):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(wid)], env=env, check=True)
    subprocess.run(["xdotool", "key", name], env=env, check=True)
    time.sleep(1.0)


def visible(display, title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                       env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return [int(i) for i in r.stdout.split()]


def differing_box(a, b):
    """The box (x0, y0, x1, y1) of the pels in which two pictures of the
    same size differ, or None."""
    w, h, pa = a
    _, _, pb = b
    xs, ys = [], []
    for y in range(h):
        row = slice(3 * w * y, 3 * w * (y + 1))
        if pa[row] == pb[row]:
            continue
        for x in range(w):
            if pa[3 * (w * y + x):3 * (w * y + x) + 3] != pb[3 * (w * y + x):3 * (w * y + x) + 3]:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-details-")
    sizes = {}
    try:
        clock_dir.prepare(work, a, START, ZONE)
        # A frozen clock (no '@'): every tick shows the same moment.
        env = clock_dir.clock_env(ZONE, FAKETIME=START, LD_PRELOAD=FAKETIME_LIB,
                                  FAKETIME_DONT_FAKE_MONOTONIC="1",
                                  XDG_CONFIG_HOME=os.path.join(work, "config"))
        for dpi in (96, 192):
            row = f"{dpi} dpi"
            with xvfb.Xvfb(width=2560, height=1600, dpi=dpi) as x:
                env_x = dict(env, DISPLAY=x.display)
                clock = subprocess.Popen([a.velorin], cwd=work, env=env_x,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                try:
                    wid = xvfb.find_window(x.display, "Velorin")
                    check(wid is not None, row, "no window appeared")
                    if wid is None:
                        continue
                    time.sleep(5.5)  # the first tick's bodies
                    plain = xvfb.read_image(wid, x.display)
                    key(x.display, wid, "a")
                    lines = xvfb.read_image(wid, x.display)
                    box = differing_box(plain, lines)
                    w, h, _ = plain
                    check(box is not None, row, "key A drew nothing")
                    if box:
                        # The hub: a small box right of the value column.
                        check(box[0] > w * 0.35 and box[2] - box[0] < w * 0.2 and box[3] - box[1] < h * 0.3,
                              row, f"key A changed {box} of a {w}x{h} window")
                    key(x.display, wid, "a")
                    check(xvfb.read_image(wid, x.display) == plain, row,
                          "the second A did not give back the wheel pel for pel")

                    check(not visible(x.display, "Velorin Details"), row, "details open at start")
                    key(x.display, wid, "d")
                    details = xvfb.find_window(x.display, "Velorin Details", timeout=5)
                    check(details is not None, row, "key D opened no details window")
                    if details:
                        dw, dh, pels = xvfb.read_image(details, x.display)
                        sizes[dpi] = (dw, dh)
                        check(len(set(pels[i:i + 3] for i in range(0, len(pels), 3 * 7))) > 2, row,
                              "the details window is empty")
                        if a.keep:
                            subprocess.run(["import", "-display", x.display, "-window", str(details),
                                            os.path.join(a.keep, f"details-{dpi}.png")])
                            subprocess.run(["import", "-display", x.display, "-window", str(wid),
                                            os.path.join(a.keep, f"clock-{dpi}.png")])
                        check(xvfb.read_image(wid, x.display) == plain, row,
                              "the main window changed with the details open")
                        key(x.display, details, "d")
                        check(not visible(x.display, "Velorin Details"), row, "key D did not close it")
                    xvfb.close_window(x.display, wid)
                    check(clock.wait(timeout=15) == 0, row, f"status {clock.returncode}")
                finally:
                    clock_dir.reap(clock)

            if dpi == 96:
                # --details: open from the start.
                with xvfb.Xvfb(width=2560, height=1600, dpi=dpi) as x:
                    env_x = dict(env, DISPLAY=x.display)
                    clock = subprocess.Popen([a.velorin, "--details"], cwd=work, env=env_x,
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                    try:
                        check(xvfb.find_window(x.display, "Velorin Details") is not None,
                              "--details", "no details window at start")
                        wid = xvfb.find_window(x.display, "Velorin")
                        if wid:
                            xvfb.close_window(x.display, wid)
                            check(clock.wait(timeout=15) == 0, "--details", f"status {clock.returncode}")
                    finally:
                        clock_dir.reap(clock)
        if 96 in sizes and 192 in sizes:
            (w1, h1), (w2, h2) = sizes[96], sizes[192]
            check(abs(w2 - 2 * w1) <= 6 and abs(h2 - 2 * h1) <= 6, "sizes",
                  f"{w1}x{h1} at 96 dpi, {w2}x{h2} at 192 dpi")
    finally:
        shutil.rmtree(work)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

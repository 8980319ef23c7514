"""The clock at the desktop's resolution: under Xvfb at 96 and 192 dpi, with
and without Xft.dpi set through xrdb, the window has the size and the layout
(the wheel window's border, the title band under the logo) of the headless
snapshot drawn at the resolution the desktop announces, and at 192 dpi about
twice the pels of 96 dpi in each direction."""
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
BLACK = b"\x00\x00\x00"

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def layout(w, h, rgb):
    """(width, height, wheel border box, title band size) of a picture of
    the main window. The wheel window's border is the black lines that run
    across most of its side; the band is the run of the bottom-left pel's
    colour along the bottom row and up the first column."""
    def pel(x, y):
        return rgb[3 * (y * w + x):3 * (y * w + x) + 3]
    cols = [x for x in range(w) if sum(pel(x, y) == BLACK for y in range(0, h, 2)) > 0.4 * h]
    rows = [y for y in range(h) if sum(pel(x, y) == BLACK for x in range(0, w, 2)) > 0.25 * w]
    box = (min(cols), min(rows), max(cols), max(rows)) if cols and rows else None
    band = pel(0, h - 1)
    bw = next((x for x in range(w) if pel(x, h - 1) != band), w)
    bh = next((y for y in range(h) if pel(0, h - 1 - y) != band), h)
    return w, h, box, (bw, bh)


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-dpi-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        env = clock_dir.clock_env(ZONE)
        drawn = {}
        for dpi in (96, 192):
            snap = os.path.join(work, f"snapshot-{dpi}.png")
            r = subprocess.run(["faketime", START, a.velorin, "--snapshot", snap, "--dpi", str(dpi)],
                               cwd=work, env=env, capture_output=True, text=True)
            check(r.returncode == 0, f"snapshot at {dpi} dpi", f"{r.returncode} {r.stderr}")
            drawn[dpi] = layout(*xvfb.read_image(snap))
        w96, h96, box96, band96 = drawn[96]
        w192, h192, box192, band192 = drawn[192]
        check(abs(w192 - 2 * w96) <= 2 and abs(h192 - 2 * h96) <= 2, "snapshots",
              f"{w96}x{h96} at 96 dpi, {w192}x{h192} at 192 dpi")
        check(box96 and box192 and all(abs(b - 2 * c) <= 3 for b, c in zip(box192, box96)),
              "snapshots", f"wheel border {box96} at 96 dpi, {box192} at 192 dpi")

        # The server's resolution, and Xft.dpi (set through xrdb) before it.
        cases = [(96, None, 96), (192, None, 192), (192, 192, 192), (96, 192, 192)]
        for server, xft, want in cases:
            row = f"Xvfb -dpi {server}" + (f", Xft.dpi {xft}" if xft else "")
            # A screen large enough for the window at 192 dpi.
            with xvfb.Xvfb(width=2560, height=1600, dpi=server) as x:
                env_x = dict(env, DISPLAY=x.display)
                if xft:
                    subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {xft}\n", text=True,
                                   env=env_x, check=True)
                clock = subprocess.Popen(["faketime", START, a.velorin], cwd=work, env=env_x,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                try:
                    wid = xvfb.find_window(x.display, "Velorin")
                    check(wid is not None, row, "no window appeared")
                    if wid is None:
                        continue
                    # Until the first paint is on the screen (a loaded machine
                    # may take its time), at most 10 s.
                    seen = None
                    for _ in range(50):
                        time.sleep(0.2)
                        seen = layout(*xvfb.read_image(wid, x.display))
                        if seen == drawn[want]:
                            break
                    check(seen == drawn[want], row,
                          f"window {seen} against the {want}-dpi snapshot {drawn[want]}")
                    if a.keep:
                        subprocess.run(["import", "-display", x.display, "-window", str(wid),
                                        os.path.join(a.keep, f"dpi-{server}-{xft or 'none'}.png")])
                finally:
                    clock.kill()
                    clock.wait()
        if a.keep:
            for dpi in (96, 192):
                shutil.copy(os.path.join(work, f"snapshot-{dpi}.png"), a.keep)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

"""The clock under a real window manager (openbox) on Xvfb, at 96 and 192
dpi, on a 1366x768 and a 1280x1024 screen: the whole frame, decorations
included (_NET_FRAME_EXTENTS), lies inside the work area (_NET_WORKAREA);
it stands at the layout's place, bottom-left, as near as that allows; the
size hint claims no position the user chose; the Motif hints offer no
maximise button."""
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
US_POSITION = 1          # WM_NORMAL_HINTS flag: the user chose the place
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_MAXIMIZE = 1, 16
MWM_DECOR_ALL, MWM_DECOR_MAXIMIZE = 1, 64

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def geometry(display, wid):
    """(client x, y, width, height on the root, frame extents l, r, t, b,
    work area x, y, w, h, normal hints flags, Motif hints or None)."""
    from Xlib import display as xdisplay, Xatom
    d = xdisplay.Display(display)
    try:
        root = d.screen().root
        w = d.create_resource_object("window", wid)
        g = w.get_geometry()
        at = w.translate_coords(root, 0, 0)
        ext = w.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        area = root.get_full_property(d.intern_atom("_NET_WORKAREA"), Xatom.CARDINAL)
        hints = w.get_wm_normal_hints()
        motif_atom = d.intern_atom("_MOTIF_WM_HINTS")
        motif = w.get_full_property(motif_atom, motif_atom)
        return ((-at.x, -at.y, g.width, g.height),
                tuple(ext.value) if ext else None,
                tuple(area.value[:4]) if area else None,
                hints.flags if hints else 0,
                tuple(motif.value) if motif else None)
    finally:
        d.close()


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-wm-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        for (sw, sh) in ((1366, 768), (1280, 1024)):
            for dpi in (96, 192):
                row = f"{sw}x{sh} at {dpi} dpi"
                with xvfb.Xvfb(sw, sh, dpi) as x:
                    env = dict(clock_dir.clock_env(ZONE), DISPLAY=x.display,
                               FAKETIME_DONT_FAKE_MONOTONIC="1")
                    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    clock = None
                    try:
                        # openbox is ready when it has named the work area.
                        end = time.time() + 15
                        while time.time() < end and subprocess.run(
                                ["xprop", "-root", "_NET_WORKAREA"], env=env,
                                capture_output=True, text=True).stdout.find("=") < 0:
                            time.sleep(0.2)
                        clock = subprocess.Popen(["faketime", START, a.velorin], cwd=work, env=env,
                                                 start_new_session=True)
                        wid = xvfb.find_window(x.display, "Velorin")
                        check(wid is not None, row, "no window")
                        if wid is None:
                            continue
                        # The frame settles once the window manager has
                        # named its decorations.
                        last, stable = None, 0
                        end = time.time() + 10
                        while time.time() < end and stable < 3:
                            now = geometry(x.display, wid)
                            stable = stable + 1 if now == last and now[1] else 0
                            last = now
                            time.sleep(0.3)
                        (cx, cy, cw, ch), ext, area, flags, motif = last
                        check(ext is not None, row, "no _NET_FRAME_EXTENTS")
                        check(area is not None, row, "no _NET_WORKAREA")
                        if ext is None or area is None:
                            continue
                        left, right, top, bottom = ext
                        fx, fy, fw, fh = cx - left, cy - top, cw + left + right, ch + top + bottom
                        ax, ay, aw, ah = area
                        check(fx >= ax and fy >= ay and fx + fw <= ax + aw and fy + fh <= ay + ah,
                              row, f"frame {fw}x{fh}+{fx}+{fy} not inside the work area "
                              f"{aw}x{ah}+{ax}+{ay}")
                        # The layout's place: the left edge and the bottom
                        # of the work area.
                        check(fx == ax and fy + fh == ay + ah, row,
                              f"frame {fw}x{fh}+{fx}+{fy} not at the bottom-left of the work area")
                        check(not (flags & US_POSITION), row,
                              "the size hint claims a position the user chose")
                        check(motif is not None and len(motif) >= 3, row, "no _MOTIF_WM_HINTS")
                        if motif:
                            mflags, functions, decorations = motif[:3]
                            check(mflags & MWM_HINTS_FUNCTIONS and
                                  not functions & (MWM_FUNC_ALL | MWM_FUNC_MAXIMIZE), row,
                                  f"Motif functions {functions:#x} allow maximising")
                            check(mflags & MWM_HINTS_DECORATIONS and
                                  not decorations & (MWM_DECOR_ALL | MWM_DECOR_MAXIMIZE), row,
                                  f"Motif decorations {decorations:#x} include a maximise button")
                        if a.keep:
                            subprocess.run(["import", "-window", "root",
                                            os.path.join(a.keep, f"wm-{sw}x{sh}-{dpi}.png")],
                                           env=env)
                    finally:
                        if clock:
                            clock_dir.end_session(clock)
                        xvfb.stop(wm)
    finally:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

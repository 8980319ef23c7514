#!/usr/bin/python3
"""End-to-end tests of the window layer's demonstration program.

  pm_demo_test.py headless PM_DEMO   ticks, proportional resizing, snapshots
  pm_demo_test.py xvfb PM_DEMO       a real X server: the window is mapped and
                                     painted, the desktop's close request ends
                                     it, a lost display and no display at all
                                     end it with status 1

The demo's frame is 200 x 120 dialog units; its child frame, a dark blue box
with a yellow disc in the middle, stands at (100, 10) and is 92 x 90 units,
so its centre lies at 73 % of the width and 54.2 % of the height from the
top whatever the font; the client around it is the system window colour.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "x11"))
import xvfb as xserver  # noqa: E402

YELLOW, DARK_BLUE, BLACK, WINDOW = 0xFFFF00, 0x000080, 0x000000, 0xF8F8F8
BOX_CENTRE = (0.73, 1 - 55 / 120)  # fractions of width and of height from the top
BOX_INSIDE = (0.525, 1 - 55 / 120)  # 5 units in from the box's left edge
EMPTY_CLIENT = (0.40, 0.50)

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def picture(path):
    """(width, height, pixel(x, y) -> 0xRRGGBB) of an image file, y from the top."""
    w, h = map(int, subprocess.check_output(
        ["identify", "-format", "%w %h", path]).split())
    raw = subprocess.check_output(["convert", path, "-depth", "8", "rgb:-"])

    def pel(x, y):
        i = 3 * (y * w + x)
        return (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
    return w, h, pel


def at(pic, fx, fy):
    w, h, pel = pic
    return pel(int(fx * w), int(fy * h))


def box_left_edge(pic):
    """Column of the box's black border on the row through its centre."""
    w, h, pel = pic
    y = int(BOX_CENTRE[1] * h)
    for x in range(w):
        if pel(x, y) == BLACK:
            return x
    return -1


def run(cmd, env=None, timeout=60):
    return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)


def headless(demo, tmp):
    a = os.path.join(tmp, "a.png")
    r = run([demo, "--headless", "--interval", "4000", "--ticks", "3", "--snapshot", a])
    check(r.returncode == 0, "headless run ends with status 0 (got %d: %s)" % (r.returncode, r.stderr))
    check(r.stdout == "pm_demo: WM_CLOSE\npm_demo: ticks 3\n",
          "three ticks, then the close request: %r" % r.stdout)
    pa = picture(a)
    check(at(pa, *BOX_CENTRE) == YELLOW, "the disc in the box's centre is yellow: %06X" % at(pa, *BOX_CENTRE))
    check(at(pa, *BOX_INSIDE) == DARK_BLUE, "the box is dark blue: %06X" % at(pa, *BOX_INSIDE))
    check(at(pa, *EMPTY_CLIENT) == WINDOW, "the client is the window colour: %06X" % at(pa, *EMPTY_CLIENT))

    b = os.path.join(tmp, "b.png")
    w, h = pa[0], pa[1]
    r = run([demo, "--headless", "--ticks", "1", "--resize", "%dx%d" % (2 * w, 2 * h), "--snapshot", b])
    check(r.returncode == 0, "resized run ends with status 0")
    pb = picture(b)
    check((pb[0], pb[1]) == (2 * w, 2 * h), "the picture has the new size %dx%d" % (pb[0], pb[1]))
    ea, eb = box_left_edge(pa), box_left_edge(pb)
    check(ea > 0 and abs(eb - 2 * ea) <= 1,
          "doubling the size doubles the box's x: %d -> %d (want %d +- 1)" % (ea, eb, 2 * ea))
    check(at(pb, *BOX_CENTRE) == YELLOW, "the disc is still in the middle of the box")

    c = os.path.join(tmp, "c.svg")
    r = run([demo, "--headless", "--ticks", "0", "--snapshot", c])
    with open(c, encoding="utf-8") as f:
        svg = f.read()
    check(r.returncode == 0 and "<svg" in svg, "an SVG snapshot is written")


def unused_display():
    """A display number no X server answers on."""
    n = 70
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return n


def start_xvfb():
    """A private X server on a display Xvfb picks itself: (process, ":N")."""
    x = xserver.Xvfb().__enter__()
    return x.proc, x.display


def find_window(display, timeout=10, name="PM Demo"):
    env = dict(os.environ, DISPLAY=display)
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run(["xdotool", "search", "--name", "^%s$" % name], env=env,
                           capture_output=True, text=True)
        if r.returncode == 0 and r.stdout.split():
            return int(r.stdout.split()[0])
        time.sleep(0.1)
    return 0


def stop(proc):
    if proc and proc.poll() is None:
        proc.kill()
        proc.wait()


def message_box(demo, env, tmp):
    """A message box of our own: shown, painted, dismissed by a click on OK."""
    disp = env["DISPLAY"]
    proc = subprocess.Popen([demo, "--ticks", "1", "--interval", "200", "--message", "Help Not Available"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        wid = find_window(disp, name="PM Demo Message")
        check(wid != 0, "the message box appears")
        if not wid:
            return
        shot = os.path.join(tmp, "box.png")
        end, pic = time.time() + 10, None
        while time.time() < end:
            subprocess.run(["import", "-display", disp, "-window", str(wid), shot], check=True)
            pic = picture(shot)
            if at(pic, 0.5, 0.95) != 0 and pic[2](pic[0] // 2 - 37, pic[1] - 19) == 0xCCCCCC:
                break
            time.sleep(0.2)
        w, h, pel = pic
        check(pel(w // 2 - 37, h - 19) == 0xCCCCCC, "it shows a pale grey OK button")
        check(any(pel(x, y) == BLACK for x in range(16, w - 16) for y in range(16, 30)),
              "and its black text")
        check(find_window(disp, timeout=0.5) == 0, "the program waits: no main window yet")
        subprocess.run(["xdotool", "mousemove", "--window", str(wid), str(w // 2), str(h - 16 - 13),
                        "click", "1"], env=env, check=True)
        check(find_window(disp) != 0, "a click on OK lets the program go on")
        out, err = proc.communicate(timeout=10)
        check(proc.returncode == 0 and out.endswith("ticks 1\n"), "and end normally: %r %r" % (out, err))
    finally:
        stop(proc)


def xvfb(demo, tmp):
    from Xlib import X, display as xdisplay, protocol

    server, disp = start_xvfb()
    demo_proc = None
    try:
        env = dict(os.environ, DISPLAY=disp)
        env.pop("WAYLAND_DISPLAY", None)
        demo_proc = subprocess.Popen([demo, "--interval", "500"], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        wid = find_window(disp)
        check(wid != 0, "the window appears on the X server")
        if not wid:
            return
        d = xdisplay.Display(disp)
        win = d.create_resource_object("window", wid)
        end = time.time() + 10
        while win.get_attributes().map_state != X.IsViewable and time.time() < end:
            time.sleep(0.1)
        check(win.get_attributes().map_state == X.IsViewable, "the window is mapped")
        check(win.get_wm_class() == ("pm-demo", "Pm-demo"),
              "the switch entry names the application: %r" % (win.get_wm_class(),))
        shot = os.path.join(tmp, "shot.png")
        end, pic = time.time() + 10, None
        while time.time() < end:
            subprocess.run(["import", "-display", disp, "-window", str(wid), shot], check=True)
            pic = picture(shot)
            if at(pic, *BOX_CENTRE) == YELLOW:
                break
            time.sleep(0.2)
        check(at(pic, *BOX_CENTRE) == YELLOW, "the screenshot shows the yellow disc: %06X" % at(pic, *BOX_CENTRE))
        check(at(pic, *BOX_INSIDE) == DARK_BLUE, "and the dark blue box: %06X" % at(pic, *BOX_INSIDE))
        check(at(pic, *EMPTY_CLIENT) == WINDOW, "and the client colour: %06X" % at(pic, *EMPTY_CLIENT))

        # The desktop's close request, as a window manager sends it.
        protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
        win.send_event(protocol.event.ClientMessage(window=win, client_type=protocols,
                                                    data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                       event_mask=X.NoEventMask)
        d.flush()
        try:
            out, err = demo_proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            out, err = "", "did not end"
        check(demo_proc.returncode == 0, "the close request ends it with status 0 (%s)" % err.strip())
        check("pm_demo: WM_CLOSE\n" in out, "it arrived as WM_CLOSE: %r" % out)
        d.close()

        # The display goes away under a running program.
        demo_proc = subprocess.Popen([demo, "--interval", "500"], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        check(find_window(disp) != 0, "a second run shows its window")
        server.kill()
        server.wait()
        xserver.forget_display(disp)
        try:
            out, err = demo_proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            out, err = "", "did not end"
        check(demo_proc.returncode == 1, "a lost display ends it with status 1, not a signal (%d)"
              % demo_proc.returncode)
        check("the connection to the display was lost" in err, "and says why: %r" % err)
        server, disp = start_xvfb()
        env["DISPLAY"] = disp
        message_box(demo, env, tmp)
    finally:
        stop(demo_proc)
        stop(server)

    # No display at all.
    env = dict(os.environ, DISPLAY=":%d" % unused_display())
    env.pop("WAYLAND_DISPLAY", None)
    r = run([demo], env=env, timeout=20)
    check(r.returncode == 1 and "cannot open the display" in r.stderr,
          "without a display it ends with status 1 and a message: %d %r" % (r.returncode, r.stderr))


def main():
    mode, demo = sys.argv[1], os.path.abspath(sys.argv[2])
    tmp = tempfile.mkdtemp(prefix="pm_demo_test_")
    try:
        {"headless": headless, "xvfb": xvfb}[mode](demo, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The real clock on Wayland, under private weston compositors.

- The headless backend offers no input seat, on which SDL's Wayland driver
  would crash: the clock refuses it with a message and status 1.
- Weston's X11 backend on a private Xvfb gives it a seat: there the window
  comes up with the desktop entry's name as its app id, draws what the
  headless snapshot draws after the first tick (seen in weston's own
  screenshots), ticks, and Alt+F4 ends it with status 0.
- At an output scale of 2 the window is drawn at 192 dpi in buffers of
  scale 2: twice as many pels each way, equal to the headless snapshot at
  --dpi 192 (crisp texts, not enlarged pels)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "x11"))
sys.path.insert(0, HERE)
import clock_dir  # noqa: E402
import weston  # noqa: E402
import xvfb  # noqa: E402

START = "2026-12-21 10:00:00"
ZONE = "America/New_York"


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def share_differing(a, b, pels):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) / pels


def share_unlike(shot, want, w, h, tolerance=24):
    """The share of pels of shot that match none of want's pels in the same
    column one row up, level or down, within tolerance in each channel. The
    compositor reports its output's size in whole millimetres, so the clock
    sees a resolution a little off the snapshot's 96 dpi and a text row may
    sit one pel higher or lower, its edges a shade apart."""
    stride = 3 * w
    unlike = 0
    for i in range(0, len(shot), 3):
        px = shot[i:i + 3]
        if px == want[i:i + 3]:
            continue
        near = False
        for j in (i - stride, i, i + stride):
            if 0 <= j < len(want) and all(abs(px[c] - want[j + c]) <= tolerance for c in range(3)):
                near = True
                break
        unlike += not near
    return unlike / (w * h)


def crop(w, h, rgb, cw, ch):
    """The top left cw x ch pels of a w x h picture, if it holds them."""
    if w < cw or h < ch or (w - cw) > 1 or (h - ch) > 1:
        return w, h, rgb
    return cw, ch, b"".join(rgb[3 * w * y:3 * (w * y + cw)] for y in range(ch))


def refuses_headless(a, work, env):
    with weston.Weston("headless", 640, 480) as wl:
        r = subprocess.run([a.velorin], cwd=work, env=wl.env(env), capture_output=True,
                           text=True, timeout=30)
    if r.returncode != 1 or "no input seat" not in r.stderr:
        fail(f"under a compositor without a seat: status {r.returncode}, {r.stderr!r}")
    print("headless weston: refused with", r.stderr.strip())


def runs_nested(a, work, env, app_id, scale):
    """The window at the given output scale; returns the snapshot's size."""
    snap = os.path.join(work, f"expected-{scale}.png")
    r = subprocess.run(["faketime", "2026-12-21 10:00:04", a.velorin, "--snapshot", snap,
                        "--dpi", str(96 * scale)],
                       cwd=work, env=env, capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"snapshot: {r.returncode} {r.stderr}")
    ew, eh, want = xvfb.read_image(snap)
    # Buffers of scale 2 are an even number of pels each way: the output
    # holds the snapshot and at most a pel more each way.
    ow, oh = -(-ew // scale), -(-eh // scale)

    # The output is the window's own size; the kiosk shell puts the window
    # at its origin, so the screenshot is the window.
    with xvfb.Xvfb() as x, weston.Weston("x11", ow, oh, x11_display=x.display,
                                         scale=scale) as wl:
        env_wl = wl.env(dict(env, FAKETIME_DONT_FAKE_MONOTONIC="1", WAYLAND_DEBUG="client"))
        log = open(os.path.join(work, "wayland.log"), "w+")
        clock = subprocess.Popen(["faketime", START, a.velorin], cwd=work, env=env_wl,
                                 stdout=subprocess.DEVNULL, stderr=log)
        try:
            time.sleep(2.0)  # shown, before the first tick at 4 s
            if clock.poll() is not None:
                log.seek(0)
                fail(f"velorin ended early: {clock.returncode} {log.read()[-2000:]}")
            first = os.path.join(work, "first.png")
            wl.screenshot(first)
            time.sleep(4.5)  # past the first tick
            second = os.path.join(work, "second.png")
            wl.screenshot(second)
            if a.keep:
                for shot in (first, second):
                    shutil.copy(shot, os.path.join(a.keep, f"wayland-{scale}-" +
                                                   os.path.basename(shot)))

            w1, h1, shot1 = crop(*xvfb.read_image(first), ew, eh)
            w2, h2, shot2 = crop(*xvfb.read_image(second), ew, eh)
            if (w2, h2) != (ew, eh):
                fail(f"screenshot {w2}x{h2} against snapshot {ew}x{eh}")
            drawn = share_unlike(shot2, want, ew, eh)
            print(f"scale {scale}, window {ew}x{eh}: {drawn:.2%} of the pels unlike the snapshot")
            # The pointer covers some 0.05%; the bodies' texts before the
            # first tick differ by some 0.9%.
            if drawn > 0.0025:
                fail(f"the window differs from the snapshot by {drawn:.2%}")
            reds = sum(1 for i in range(0, len(shot2), 3)
                       if shot2[i] > 200 and shot2[i + 1] < 60 and shot2[i + 2] < 60)
            if reds < 100:
                fail(f"only {reds} red pels: no wheel axes on screen")
            ticked = share_differing(shot1, shot2, ew * eh)
            if ticked < 0.0005:
                fail(f"nothing changed across the first tick ({ticked:.3%})")

            # Alt+F4 through the compositor's seat (weston's X11 window).
            xenv = dict(os.environ, DISPLAY=x.display)
            subprocess.run(["xdotool", "mousemove", str(ew // 2), str(eh // 2)], env=xenv,
                           check=True)
            subprocess.run(["xdotool", "key", "alt+F4"], env=xenv, check=True)
            try:
                status = clock.wait(timeout=10)
            except subprocess.TimeoutExpired:
                fail("Alt+F4 did not end velorin")
            log.seek(0)
            protocol = log.read()
            if status != 0:
                fail(f"velorin ended with status {status}: {protocol[-2000:]}")
        finally:
            clock_dir.reap(clock)
            log.close()
    ids = set(re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', protocol))
    if ids != {app_id}:
        fail(f"app ids {sorted(ids)}; the desktop entry is {app_id}.desktop")
    scales = set(re.findall(r'wl_surface@\d+\.set_buffer_scale\((\d+)\)', protocol)) or {"1"}
    if scales != {str(scale)}:
        fail(f"buffer scales {sorted(scales)} on an output of scale {scale}")
    print(f"app id {app_id}; ticked: {ticked:.2%} of the pels changed")
    return ew, eh


def main():
    a = clock_dir.arguments()
    for tool in ("weston", "weston-screenshooter", "Xvfb", "xdotool", "faketime"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is missing (scripts/install-deps test installs it)")
            sys.exit(77)
    app_id = os.path.basename(a.desktop_entry)[:-len(".desktop")]
    work = tempfile.mkdtemp(prefix="velorin-wayland-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        env = clock_dir.clock_env(ZONE)
        refuses_headless(a, work, env)
        w1, h1 = runs_nested(a, work, env, app_id, 1)
        w2, h2 = runs_nested(a, work, env, app_id, 2)
        if not (1.9 < w2 / w1 < 2.1 and 1.9 < h2 / h1 < 2.1):
            fail(f"window {w2}x{h2} at scale 2 against {w1}x{h1} at scale 1")
        print("PASS")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

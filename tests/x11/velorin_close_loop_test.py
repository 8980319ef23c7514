"""The desktop's close request, many times over: each run of the real clock
under a private X server is asked to close as soon as its window is shown,
and every one must end with status 0 and nothing on standard error (no X
error). Closing at once is when a race between the clock's two X
connections showed, in about one close of ten."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

CLOSES = 40
SITE = "0\n71W14\n42N23\n"  # Greenwich time, as TZ=UTC: no notice at start


def shown_window(d, title, timeout=15.0):
    """The mapped top-level window titled title, or None."""
    from Xlib import X
    end = time.time() + timeout
    while time.time() < end:
        for w in d.screen().root.query_tree().children:
            try:
                if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                    return w
            except Exception:  # a window that went while we looked
                pass
        time.sleep(0.02)
    return None


def main():
    from Xlib import X, display as xdisplay, protocol
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-close-")
    failures = []
    try:
        shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
        shutil.copy(a.help_library, os.path.join(work, "Velorin.Hlp"))
        with open(os.path.join(work, "Velorin.Dat"), "w") as f:
            f.write(SITE)
        env = clock_dir.clock_env("UTC")
        r = subprocess.run([a.cubiprep], cwd=work, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            print(f"FAIL: cubiprep {r.returncode} {r.stderr}")
            sys.exit(1)
        with xvfb.Xvfb() as x:
            d = xdisplay.Display(x.display)
            protocols = d.intern_atom("WM_PROTOCOLS")
            delete = d.intern_atom("WM_DELETE_WINDOW")
            for i in range(CLOSES):
                clock = subprocess.Popen([a.velorin], cwd=work, env=dict(env, DISPLAY=x.display),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                         text=True)
                try:
                    w = shown_window(d, "Velorin")
                    if w is None:
                        failures.append(f"close {i}: no window appeared")
                        continue
                    ev = protocol.event.ClientMessage(window=w, client_type=protocols,
                                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
                    w.send_event(ev, event_mask=X.NoEventMask)
                    d.sync()
                    try:
                        status = clock.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        failures.append(f"close {i}: the clock did not end")
                        continue
                    err = clock.stderr.read()
                    if status != 0 or err:
                        failures.append(f"close {i}: status {status}, {err.strip()!r}")
                finally:
                    clock_dir.reap(clock)
                    clock.stderr.close()
            d.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures, passed=f"PASS: {CLOSES} closes")


if __name__ == "__main__":
    main()

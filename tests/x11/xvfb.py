"""A private X server for one test: Xvfb on a free display, stopped on exit."""
import os
import subprocess
import time


class Xvfb:
    def __init__(self, width=1280, height=1024, dpi=96):
        self.size = (width, height)
        self.dpi = dpi
        self.proc = None
        self.display = None

    def __enter__(self):
        # Xvfb picks a free display itself and writes its number to a pipe;
        # -noreset keeps it answering while the last client goes and the
        # next one comes.
        rfd, wfd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24", "-dpi", str(self.dpi), "-nolisten", "tcp",
             "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        number = b""
        with os.fdopen(rfd, "rb") as r:
            while not number.endswith(b"\n"):
                chunk = r.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.proc.kill()
            self.proc.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.strip().decode()
        return self

    def __exit__(self, *exc):
        if self.proc:
            stop(self.proc)
        if self.display:
            forget_display(self.display)


def stop(proc, grace=5):
    """Ends a server process: asks it to terminate, kills it if it has not
    gone within grace seconds, and reaps it."""
    proc.terminate()
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def forget_display(display):
    """Removes the lock and socket files a killed X server left behind."""
    n = display.lstrip(":")
    for path in (f"/tmp/.X{n}-lock", f"/tmp/.X11-unix/X{n}"):
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass


def find_window(display, title, timeout=15.0):
    """The X id of the window whose title is exactly title, or None."""
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        ids = r.stdout.split()
        if ids:
            return int(ids[0])
        time.sleep(0.2)
    return None


def close_window(display, wid):
    """Asks a window to close as a window manager does (WM_DELETE_WINDOW)."""
    from Xlib import X, display as xdisplay, protocol
    d = xdisplay.Display(display)
    w = d.create_resource_object("window", wid)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    ev = protocol.event.ClientMessage(window=w, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(ev, event_mask=X.NoEventMask)
    d.sync()
    d.close()


def wm_class(display, wid):
    """(instance, class) of a window's WM_CLASS."""
    from Xlib import display as xdisplay
    d = xdisplay.Display(display)
    try:
        return d.create_resource_object("window", wid).get_wm_class()
    finally:
        d.close()


def read_image(path_or_id, display=None):
    """(width, height, bytes RGB) of a PNG file, or of a window when display is given."""
    if display:
        data = subprocess.run(["import", "-display", display, "-window", str(path_or_id), "-depth", "8",
                               "ppm:-"],
                              capture_output=True, check=True).stdout
    else:
        data = subprocess.run(["convert", path_or_id, "-depth", "8", "ppm:-"], capture_output=True,
                              check=True).stdout
    # P6 header: magic, width, height, maxval, then one white-space byte.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + 3 * w * h]


def close_and_wait(display, wid, proc, timeout=10):
    """Closes window wid as a window manager does and waits for proc, the
    client owning it, to end; its exit status, or None if it was still
    running after timeout seconds."""
    close_window(display, wid)
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None

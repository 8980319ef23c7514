"""A private Wayland compositor for one test: weston with its own runtime
directory and socket name, stopped on exit."""
import os
import shutil
import subprocess
import tempfile
import time

import xvfb  # tests/x11, on the path of the tests that use weston


class Weston:
    """backend is "headless" or "x11" (then x11_display names the X server
    it opens its output window on, which also gives it a seat). width and
    height are the output's in surface units; at scale 2 its window on the
    X server is twice as many pels each way."""

    def __init__(self, backend, width, height, x11_display=None, scale=1):
        self.backend, self.size, self.x11_display = backend, (width, height), x11_display
        self.scale = scale
        self.proc = None
        self.runtime = None
        self.socket = f"velorin-test-{os.getpid()}"

    def env(self, base):
        """base with this compositor as the display, and no X display."""
        env = {k: v for k, v in base.items() if k not in ("DISPLAY", "WAYLAND_SOCKET")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket)
        return env

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="velorin-wl-")
        os.chmod(self.runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        if self.x11_display:
            env["DISPLAY"] = self.x11_display
        # Pixels in memory (pixman), the kiosk shell (each window fills the
        # output, at its origin), and --debug for the screenshooter.
        self.proc = subprocess.Popen(
            ["weston", f"--backend={self.backend}-backend.so", "--use-pixman",
             f"--width={self.size[0]}", f"--height={self.size[1]}", f"--scale={self.scale}",
             f"--socket={self.socket}",
             "--shell=kiosk-shell.so", "--idle-time=0", "--no-config", "--debug",
             f"--log={self.runtime}/weston.log"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + 15
        while not os.path.exists(os.path.join(self.runtime, self.socket + ".lock")) or \
                not os.path.exists(os.path.join(self.runtime, self.socket)):
            if self.proc.poll() is not None or time.time() > end:
                self.__exit__()
                raise RuntimeError("weston did not start")
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        if self.proc:
            xvfb.stop(self.proc)
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    def screenshot(self, path):
        """The compositor's output as a PNG file at path, by weston's
        screenshooter."""
        shots = tempfile.mkdtemp(prefix="velorin-shot-", dir=self.runtime)
        subprocess.run(["weston-screenshooter"], cwd=shots, env=self.env(os.environ),
                       capture_output=True, timeout=15, check=True)
        made = [f for f in os.listdir(shots) if f.endswith(".png")]
        if len(made) != 1:
            raise RuntimeError(f"weston-screenshooter wrote {made}")
        shutil.move(os.path.join(shots, made[0]), path)
        shutil.rmtree(shots, ignore_errors=True)

"""The clock started as the desktop entry starts it: velorin-start with no
terminal on standard error and a site file that gives notices. The notices
come once in a message box over the window, and on standard error; the
clock ticks on behind the box; a click on OK dismisses it for good. Started with a
terminal on standard error, the clock shows no box."""
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

# A byte-order mark, a zone name with a typing error, lower-case e and s.
SITE = "\ufeffAustralia/Sydny\n151e13\n33s52\n".encode()
BOX = "Velorin: notices"


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def visible(display, title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                       env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return r.stdout.split()


def close_and_end(display, wid, clock, what, err_path=None):
    """Closes the window as the desktop does; the clock must end with 0."""
    status = xvfb.close_and_wait(display, wid, clock)
    if status is None:
        fail(f"the close request did not end velorin {what}")
    if status != 0:
        said = open(err_path).read() if err_path else ""
        fail(f"velorin {what} ended with status {status}: {said!r}")


def stop(clock):
    if clock.poll() is None:
        clock.kill()
        clock.wait()


def installed(root, a):
    """A layout as installed: bin/ with the programs and the launcher,
    share/velorin/ with the help library and the example site file."""
    bindir = os.path.join(root, "bin")
    share = os.path.join(root, "share", "velorin")
    os.makedirs(bindir)
    os.makedirs(share)
    os.symlink(os.path.abspath(a.velorin), os.path.join(bindir, "velorin"))
    os.symlink(os.path.abspath(a.cubiprep), os.path.join(bindir, "cubiprep"))
    shutil.copy(a.launcher, os.path.join(bindir, "velorin-start"))
    shutil.copy(a.help_library, share)
    return bindir


def main():
    a = clock_dir.arguments()
    root = tempfile.mkdtemp(prefix="velorin-box-")
    try:
        bindir = installed(os.path.join(root, "prefix"), a)
        data = os.path.join(root, "data")
        work = os.path.join(data, "velorin")
        os.makedirs(work)
        shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
        with open(os.path.join(work, "Velorin.Dat"), "wb") as f:
            f.write(SITE)
        # The desktop entry's command, found in the launcher's folder.
        with open(a.desktop_entry) as f:
            command = [ln.split("=", 1)[1].split() for ln in f if ln.startswith("Exec=")][0]
        command[0] = os.path.join(bindir, command[0])

        with xvfb.Xvfb() as x:
            env = clock_dir.clock_env("UTC", DISPLAY=x.display, HOME=root, XDG_DATA_HOME=data,
                                      SE_EPHE_PATH=os.path.join(root, "no-ephemeris"))
            err_path = os.path.join(root, "stderr.txt")
            with open(err_path, "w") as err:
                clock = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=err)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                box = xvfb.find_window(x.display, BOX)
                if wid is None or box is None:
                    fail(f"window {wid}, box {box}; stderr {open(err_path).read()!r}")
                bw, bh, boxshot = xvfb.read_image(box, x.display)
                dark = sum(1 for i in range(0, len(boxshot), 3) if sum(boxshot[i:i + 3]) < 200)
                print(f"box {bw}x{bh}, {dark} dark pels of text")
                if dark < 500:
                    fail("the box shows no text")
                # The clock text changes at the next tick of 4 s (a loaded
                # machine may be late with it).
                _, _, before = xvfb.read_image(wid, x.display)
                end = time.time() + 15
                while True:
                    time.sleep(1.0)
                    _, _, after = xvfb.read_image(wid, x.display)
                    if after != before or time.time() > end:
                        break
                if before == after:
                    fail("the clock did not tick behind the box")
                if a.keep:
                    subprocess.run(["import", "-window", "root",
                                    os.path.join(a.keep, "notice_box.png")],
                                   env=dict(os.environ, DISPLAY=x.display))
                with open(err_path) as f:
                    said = f.read()
                for phrase in ["velorin: the time zone 'Australia/Sydny' is neither",
                               "velorin: the longitude '151e13' is read as 151W13",
                               "velorin: the latitude '33s52' is read as 33N52"]:
                    if phrase not in said:
                        fail(f"standard error lacks {phrase!r}: {said!r}")
                # The OK button, centred 16 pels above the box's lower edge.
                subprocess.run(["xdotool", "mousemove", "--window", str(box), str(bw // 2),
                                str(bh - 16 - 13), "click", "1"],
                               env=dict(os.environ, DISPLAY=x.display), check=True)
                end = time.time() + 10
                while visible(x.display, BOX) and time.time() < end:
                    time.sleep(0.2)
                if visible(x.display, BOX):
                    fail("a click on OK did not dismiss the box")
                time.sleep(5.0)
                if visible(x.display, BOX):
                    fail("the box came again")
                if clock.poll() is not None:
                    fail(f"the clock ended with the box: {clock.returncode}")
                close_and_end(x.display, wid, clock, "from the desktop", err_path)
            finally:
                stop(clock)

            # From a terminal: the notices stay on it, no box.
            leader, follower = pty.openpty()
            clock = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=follower)
            os.close(follower)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                if wid is None:
                    fail("no window from a terminal")
                time.sleep(3.0)
                if visible(x.display, BOX):
                    fail("a box although standard error is a terminal")
                close_and_end(x.display, wid, clock, "from a terminal")
                said = b""
                try:
                    while True:
                        chunk = os.read(leader, 4096)
                        if not chunk:
                            break
                        said += chunk
                except OSError:
                    pass
                if b"Australia/Sydny" not in said:
                    fail(f"the terminal did not get the notices: {said!r}")
            finally:
                os.close(leader)
                stop(clock)
        print("PASS")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()

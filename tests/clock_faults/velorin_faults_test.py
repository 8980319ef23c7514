"""Fault injection against the real clock: damaged Cubic.Eph and site files,
a missing help library, an unwritable snapshot, a read-only working
directory, and the X server going away. Each row says what the clock must
print and how it must end; none may end with a signal or garbled texts."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "x11"))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

ZODIAC = re.compile(r"^( [0-9]|[12][0-9])(Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)[0-5][0-9]\.[0-9]'$")
LABELS = ["Sid Time", "MC", "11th House", "12th House", "Asc", "2nd House", "3rd House", "Sun",
          "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"]
START = "2026-12-21 10:00:00"
SITE = clock_dir.SITE

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def well_formed(out):
    lines = out.splitlines()
    if len(lines) != 18 or not re.match(r"^( [1-9]|1[0-2]):[0-5][0-9]:[0-5][0-9][AP]M$", lines[0]):
        return False
    for label, line in zip(LABELS, lines[1:]):
        name, _, value = line.partition("\t")
        if name != label:
            return False
        if label == "Sid Time":
            if not re.match(r"^ ?[0-9]{1,2}\.[0-9]{6}$", value) or not 0 <= float(value) < 24:
                return False
        elif not ZODIAC.match(value):
            return False
    return True


def run(args, cwd, velorin, env=None, timeout=30):
    return subprocess.run(["faketime", START, velorin] + args, cwd=cwd,
                          env=clock_dir.clock_env("America/New_York", **(env or {})),
                          capture_output=True, text=True, timeout=timeout)


def main():
    a = clock_dir.arguments()
    root = tempfile.mkdtemp(prefix="velorin-faults-")
    try:
        good = os.path.join(root, "good")
        os.mkdir(good)
        cubic = clock_dir.prepare(good, a, START, "America/New_York")

        def workdir(name, cubic_bytes=cubic, site=SITE, help_lib=True):
            d = os.path.join(root, name)
            os.mkdir(d)
            # The site first: an ephemeris older than the site is not up to date.
            if site is not None:
                with open(os.path.join(d, "Velorin.Dat"), "wb") as f:
                    f.write(site if isinstance(site, bytes) else site.encode())
            if cubic_bytes is not None:
                with open(os.path.join(d, "Cubic.Eph"), "wb") as f:
                    f.write(cubic_bytes)
            if help_lib:
                shutil.copy(a.help_library, os.path.join(d, "Velorin.Hlp"))
            return d

        # --print: (row, Cubic.Eph content or a directory, site, wanted stderr phrase)
        rows = [
            ("all well", cubic, SITE, None),
            ("Cubic.Eph of 0 bytes", b"", SITE, "not a complete ephemeris"),
            ("Cubic.Eph of 3 bytes", cubic[:3], SITE, "not a complete ephemeris"),
            ("Cubic.Eph of 4 bytes", cubic[:4], SITE, "not a complete ephemeris"),
            ("Cubic.Eph of 323 bytes", cubic[:323], SITE, "not a complete ephemeris"),
            ("Cubic.Eph of 325 bytes", cubic + b"\0", SITE, "not a complete ephemeris"),
            ("Cubic.Eph of 100000 bytes", cubic + bytes(100000 - len(cubic)), SITE,
             "not a complete ephemeris"),
            ("Cubic.Eph missing", None, SITE, "Cubic.Eph not found"),
            ("Cubic.Eph is a directory", "dir", SITE,
             "cannot read Cubic.Eph: a directory, not a regular file"),
            ("Cubic.Eph of NaN coefficients", cubic[:4] + b"\xff" * 320, SITE,
             "coefficients that are no numbers"),
            ("site file empty", cubic, "", "the site file has no time zone: the default 4 is used"),
            ("site file binary garbage", cubic, bytes(range(256)) * 4,
             "is neither a number of hours nor a zone"),
            ("site file with only the time zone", cubic, "5\n", "the site file has no longitude"),
            ("site file nan", cubic, "nan\nnan\nnan\n", "the time zone 'nan' is no number"),
            ("site file inf", cubic, "inf\n71W14\n42N23\n", "the time zone 'inf' is no number"),
            ("site file 1e400", cubic, "1e400\n1e400W1\n42N23\n",
             "the time zone '1e400' is no number"),
            ("site file with CR-LF", cubic, "5\r\n71W14\r\n42N23\r\n", None),
            ("site file of 10 MB", cubic, " " * (10 << 20) + SITE, None),
        ]
        for row, cub, site, phrase in rows:
            d = workdir(re.sub(r"\W+", "_", row), None if cub in (None, "dir") else cub, site)
            if cub == "dir":
                os.mkdir(os.path.join(d, "Cubic.Eph"))
            r = run(["--print"], d, a.velorin)
            check(r.returncode == 0, row, f"status {r.returncode}, stderr {r.stderr!r}")
            check(well_formed(r.stdout), row, f"texts not well formed: {r.stdout!r}")
            if phrase:
                # A damaged site file says something of each item it could not read.
                most = 6 if row.startswith("site file") else 2
                check(phrase in r.stderr and r.stderr.count("\n") <= most, row,
                      f"wanted a line with {phrase!r}, got {r.stderr!r}")
            else:
                check(r.stderr == "", row, f"unexpected notice {r.stderr!r}")

        # The working directory read-only: the clock only reads. As root
        # permission bits do not bind, so a read-only bind mount does it.
        ro = workdir("read_only")
        mounted = subprocess.run(["mount", "--bind", "-o", "ro", ro, ro],
                                 capture_output=True).returncode == 0
        if mounted:
            subprocess.run(["mount", "-o", "remount,ro,bind", ro], capture_output=True)
            try:
                r = run(["--print"], ro, a.velorin)
                check(r.returncode == 0 and well_formed(r.stdout), "read-only directory",
                      f"status {r.returncode} {r.stderr!r}")
            finally:
                subprocess.run(["umount", ro], capture_output=True)
        else:
            print("read-only directory: skipped, mounting is not permitted here")

        # The help library missing or broken: a box, and the clock runs on.
        for row, lib, box in [("help library missing", None, "Help Creation Error: Help Not Available"),
                              ("help library broken", b"VELORIN HELP 1\n.panel 0 x\n",
                               "Help Creation Error: Help Terminated Due to Error")]:
            d = workdir(re.sub(r"\W+", "_", row), help_lib=False)
            if lib:
                with open(os.path.join(d, "Velorin.Hlp"), "wb") as f:
                    f.write(lib)
            # (An installed share/velorin/Velorin.Hlp would be found instead.)
            r = run(["--snapshot", os.path.join(d, "s.png")], d, a.velorin)
            check(r.returncode == 0 and os.path.getsize(os.path.join(d, "s.png")) > 1000, row,
                  f"status {r.returncode} {r.stderr!r}")
            check(box in r.stderr, row, f"wanted {box!r}, got {r.stderr!r}")

        # A snapshot that cannot be written.
        d = workdir("unwritable_snapshot")
        os.mkdir(os.path.join(d, "s.png"))
        r = run(["--snapshot", os.path.join(d, "s.png")], d, a.velorin)
        check(r.returncode == 1 and "cannot write the snapshot" in r.stderr, "unwritable snapshot",
              f"status {r.returncode} {r.stderr!r}")

        # Wrong arguments.
        r = run(["--frobnicate"], good, a.velorin)
        check(r.returncode == 2 and "unknown argument" in r.stderr, "unknown argument",
              f"status {r.returncode} {r.stderr!r}")

        # A resolution out of range, or without a snapshot to draw.
        for args, phrase in [(["--snapshot", "x.png", "--dpi", "5"], "--dpi needs"),
                             (["--dpi", "192"], "--dpi goes with --snapshot")]:
            r = run(args, good, a.velorin)
            check(r.returncode == 2 and phrase in r.stderr, " ".join(args),
                  f"status {r.returncode} {r.stderr!r}")

        # A snapshot smaller than the window's minimum names the minimum,
        # which itself is drawn.
        r = run(["--snapshot", os.path.join(good, "small.png"), "--size", "420x260"], good, a.velorin)
        m = re.search(r"below the window's minimum size ([0-9]+)x([0-9]+)", r.stderr)
        check(r.returncode == 2 and m and not os.path.exists(os.path.join(good, "small.png")),
              "snapshot below the minimum", f"status {r.returncode} {r.stderr!r}")
        if m:
            r = run(["--snapshot", os.path.join(good, "least.png"), "--size", f"{m[1]}x{m[2]}"],
                    good, a.velorin)
            check(r.returncode == 0, "snapshot at the minimum", f"status {r.returncode} {r.stderr!r}")

        # No display at all.
        r = run([], good, a.velorin, env={"DISPLAY": "", "WAYLAND_DISPLAY": ""})
        check(r.returncode == 1 and "cannot open the display" in r.stderr, "no display",
              f"status {r.returncode} {r.stderr!r}")

        # The X server going away while the clock runs.
        x = xvfb.Xvfb().__enter__()
        try:
            clock = subprocess.Popen([a.velorin], cwd=good, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True,
                                     env=dict(os.environ, DISPLAY=x.display))
            wid = xvfb.find_window(x.display, "Velorin")
            check(wid is not None, "display lost", "no window appeared")
            x.proc.send_signal(signal.SIGKILL)
            x.proc.wait()
            try:
                status = clock.wait(timeout=15)
                err = clock.stderr.read()
                check(status == 1, "display lost", f"status {status} (negative: a signal) {err!r}")
                check("connection to the display was lost" in err, "display lost",
                      f"no clear message: {err!r}")
            except subprocess.TimeoutExpired:
                clock.kill()
                clock.wait()
                check(False, "display lost", "the clock did not end")
        finally:
            x.__exit__(None, None, None)  # also the files the killed server left
    finally:
        shutil.rmtree(root, ignore_errors=True)

    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failed" if failures else "PASS")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

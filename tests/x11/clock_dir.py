"""What the end-to-end tests of the clock share: their arguments, and a
working directory prepared as a user would, by the real cubiprep; with
the endings of every test (tests/test_support/harness.py)."""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
from harness import end_session, finish, forget_faketime, reap  # noqa: E402,F401

SITE = "5\n71W14\n42N23\n"


def arguments():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--cubiprep", required=True)
    ap.add_argument("--table", required=True)
    ap.add_argument("--help-library", required=True)
    ap.add_argument("--desktop-entry", help="the installed desktop entry, for the application id")
    ap.add_argument("--launcher", help="velorin-start, for a start as the desktop entry's")
    ap.add_argument("--keep", help="a directory to keep the screenshots in, for a look")
    ap.add_argument("--lying-swe", help="a folder with a libswe.so.2 that gives NaN for all")
    ap.add_argument("--swe-ephe", help="the Swiss Ephemeris files, to damage a copy of")
    return ap.parse_args()


def clock_env(zone, **extra):
    """The environment of a child run at a faked date in a time zone. Under
    the sanitizers LeakSanitizer cannot run its exit check beneath
    libfaketime, so it is turned off there."""
    env = dict(os.environ, TZ=zone, **extra)
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return env


def prepare(work, a, start, zone):
    """Table, help library and site file in work, then cubiprep at start;
    returns the bytes of the Cubic.Eph it wrote."""
    shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
    shutil.copy(a.help_library, os.path.join(work, "Velorin.Hlp"))
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write(SITE)
    r = subprocess.run(["faketime", start, a.cubiprep], cwd=work, env=clock_env(zone),
                       capture_output=True, text=True)
    if r.returncode != 0 or "Cubic ready" not in r.stdout:
        raise RuntimeError(f"cubiprep: {r.returncode} {r.stdout} {r.stderr}")
    with open(os.path.join(work, "Cubic.Eph"), "rb") as f:
        return f.read()


def prepare_two(root, a, start, ref_start, zone):
    """Directories work and ref under root, prepared by cubiprep at start
    and at ref_start; returns work, ref and the bytes of ref's Cubic.Eph,
    what work's file should become once the clock has passed ref_start's
    date."""
    work, ref = os.path.join(root, "work"), os.path.join(root, "ref")
    os.mkdir(work)
    os.mkdir(ref)
    prepare(work, a, start, zone)
    return work, ref, prepare(ref, a, ref_start, zone)

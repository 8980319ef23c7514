"""velorin --at against the clock itself: the reading of a moment given on
the command line must be, byte for byte, the reading --print gives when
the system clock stands at that moment (the day's bodies then come from
the Cubic.Eph the clock prepares, with --at from a preparation in memory),
for numeric and named zones, moments in the site's zone and in Universal
Time, another house system, the JSON reading and the precise mode; --at
leaves the working
directory as it was."""
import argparse
import calendar
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

BOSTON = "5\n71W14\n42N23\n"
BERLIN = "Europe/Berlin\n13E22\n52N30\n"
SYDNEY = "Australia/Sydney\n151E13\n33S52\n"

# (what, site file, arguments, --at text, the same instant in UT, the
# system's zone of the --print run: for a numeric zone, one that shows the
# site's clock)
ROWS = [
    ("numeric zone, site's time", BOSTON, [], "2026-12-25T10:00", (2026, 12, 25, 15, 0, 0),
     "America/New_York"),
    ("numeric zone, Z", BOSTON, [], "2026-12-25 15:00:00Z", (2026, 12, 25, 15, 0, 0),
     "America/New_York"),
    ("numeric zone, an offset", BOSTON, [], "2026-12-25T16:00:30+01:00",
     (2026, 12, 25, 15, 0, 30), "America/New_York"),
    ("named zone after the spring clock change", BERLIN, [], "2026-03-29T03:30",
     (2026, 3, 29, 1, 30, 0), "UTC"),
    ("named zone, the first minute of a year, koch", SYDNEY, ["--houses", "koch"],
     "2027-01-01T00:00", (2026, 12, 31, 13, 0, 0), "Asia/Tokyo"),
    ("named zone in 1977, equal houses", BERLIN, ["--houses", "equal"], "1977-07-04 23:59:59",
     (1977, 7, 4, 22, 59, 59), "UTC"),
    ("--print --json", BERLIN, ["--json"], "2026-03-29T03:30", (2026, 3, 29, 1, 30, 0), "UTC"),
    ("precise mode", BOSTON, ["--precise"], "2031-05-21T06:07", (2031, 5, 21, 10, 7, 0),
     "America/New_York"),
]

failures = []


def run(a, args, cwd, tz, epoch=None):
    env = dict(os.environ, TZ=tz, VELORIN_LOCALTIME=os.path.join(cwd, "no-link"))
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    prefix = []
    if epoch is not None:
        env["FAKETIME_FMT"] = "%s"
        prefix = ["faketime", "-f", str(epoch)]
    return subprocess.run(prefix + [a.velorin] + args, cwd=cwd, env=env, capture_output=True,
                          text=True, timeout=60)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--table", required=True)
    a = ap.parse_args()
    root = tempfile.mkdtemp(prefix="velorin-at-")
    try:
        for i, (what, site, args, at, ut, tz) in enumerate(ROWS):
            dirs = []
            for side in ("at", "now"):
                d = os.path.join(root, f"{i}-{side}")
                os.mkdir(d)
                shutil.copy(a.table, os.path.join(d, "TABLE.LBR"))
                with open(os.path.join(d, "Velorin.Dat"), "w") as f:
                    f.write(site)
                dirs.append(d)
            epoch = calendar.timegm(ut)
            want = run(a, args + ["--print"], dirs[1], tz, epoch)
            # The clock is elsewhere in time: --at alone decides.
            got = run(a, args + ["--at", at, "--print"], dirs[0], tz, epoch + 86400 * 400)
            if want.returncode != 0 or got.returncode != 0:
                failures.append(f"{what}: status {want.returncode}/{got.returncode}: "
                                f"{want.stderr}{got.stderr}")
                continue
            if got.stdout != want.stdout:
                failures.append(f"{what}: --at printed\n{got.stdout}\n--print at the moment\n"
                                f"{want.stdout}")
            if sorted(os.listdir(dirs[0])) != ["TABLE.LBR", "Velorin.Dat"]:
                failures.append(f"{what}: --at left {sorted(os.listdir(dirs[0]))}")
        # A Cubic.Eph of another day in the working directory is neither
        # read nor replaced.
        d = os.path.join(root, "0-now")
        before = open(os.path.join(d, "Cubic.Eph"), "rb").read()
        got = run(a, ["--at", "1993-05-31T10:00", "--print"], d, "America/New_York")
        if got.returncode != 0 or open(os.path.join(d, "Cubic.Eph"), "rb").read() != before:
            failures.append(f"--at beside a Cubic.Eph: status {got.returncode}, or it changed")
    finally:
        shutil.rmtree(root)
    harness.finish(failures)


if __name__ == "__main__":
    main()

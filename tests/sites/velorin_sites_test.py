"""The ways to a site other than a typed Velorin.Dat, through the real
programs: the first site from the system's zone (TZ, or the local-time
link), --place, --site and the file --set-site writes must all give, byte
for byte, the reading of the plain site file of the zone table's place; a
site other than the working directory's leaves Cubic.Eph alone; and the
bad ones end with status 2 (1 for a write that fails) and one line, the
old site file kept."""
import argparse
import os
import pty
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

# 2026-12-21 10:00:00 UT, frozen: the same instant in every zone.
WHEN = "1797847200"
BERLIN = "Europe/Berlin\n13E22\n52N30\n"  # zone1970.tab: +5230+01322
BOSTON = "5\n71W14\n42N23\n"

failures = []


def check(ok, row, msg):
    if not ok:
        failures.append(f"{row}: {msg}")


def run(a, program, args, cwd, tz="UTC", env=None, stdin=subprocess.DEVNULL):
    e = dict(os.environ, VELORIN_LOCALTIME=os.path.join(cwd, "no-link"))
    e.update(env or {})
    e.pop("TZ", None)
    if tz is not None:
        e["TZ"] = tz
    e["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    e["FAKETIME_FMT"] = "%s"
    return subprocess.run(["faketime", "-f", WHEN, program] + args, cwd=cwd, env=e, stdin=stdin,
                          capture_output=True, text=True, timeout=60)


def directory(root, name, table, site=None):
    d = os.path.join(root, name)
    os.mkdir(d)
    shutil.copy(table, os.path.join(d, "TABLE.LBR"))
    if site is not None:
        with open(os.path.join(d, "Velorin.Dat"), "w") as f:
            f.write(site)
    return d


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--cubiprep", required=True)
    ap.add_argument("--table", required=True)
    a = ap.parse_args()
    root = tempfile.mkdtemp(prefix="velorin-sites-")
    try:
        ref_dir = directory(root, "reference", a.table, BERLIN)
        want = run(a, a.velorin, ["--print"], ref_dir)
        check(want.returncode == 0 and "\tnot" not in want.stdout, "reference",
              f"status {want.returncode}: {want.stderr}")
        want_cubic = read(os.path.join(ref_dir, "Cubic.Eph"))

        # (what, arguments, TZ, the working directory's site file, extra environment)
        link = os.path.join(root, "localtime")
        os.symlink("/usr/share/zoneinfo/Europe/Berlin", link)
        rows = [
            ("first site from TZ", [], "Europe/Berlin", None, None),
            ("first site from TZ with a colon", [], ":Europe/Berlin", None, None),
            ("first site from the local-time link", [], None, None, {"VELORIN_LOCALTIME": link}),
            ("--place city", ["--place", "Berlin"], "UTC", BOSTON, None),
            ("--place zone in lower case", ["--place", "europe/berlin"], "America/New_York",
             BOSTON, None),
            ("--site", ["--site", os.path.join(ref_dir, "Velorin.Dat")], "UTC", BOSTON, None),
        ]
        for what, args, tz, site, env in rows:
            d = directory(root, what.replace(" ", "-").replace("/", "-"), a.table, site)
            if site is not None:
                # The working directory's own, up to date: it must stay as it is.
                r = run(a, a.cubiprep, [], d, tz="America/New_York")
                check(r.returncode == 0, what, f"cubiprep: {r.stderr}")
                before = read(os.path.join(d, "Cubic.Eph"))
            got = run(a, a.velorin, args + ["--print"], d, tz=tz, env=env)
            check(got.returncode == 0, what, f"status {got.returncode}: {got.stderr}")
            check(got.stdout == want.stdout, what, f"printed\n{got.stdout}\nnot\n{want.stdout}")
            if site is None:
                check("the site is Berlin, the principal place of the system's time zone "
                      "Europe/Berlin (longitude 13E22, latitude 52N30). Set your own with "
                      "velorin-start --set-site" in got.stderr, what, got.stderr)
                # The clock made the day's Cubic.Eph for the first site, as
                # cubiprep makes it with the site file.
                check(read(os.path.join(d, "Cubic.Eph")) == want_cubic, what,
                      "Cubic.Eph differs from the site file's")
                os.remove(os.path.join(d, "Cubic.Eph"))
                r = run(a, a.cubiprep, [], d, tz=tz, env=env)
                check(r.returncode == 0 and read(os.path.join(d, "Cubic.Eph")) == want_cubic,
                      what, f"cubiprep's Cubic.Eph differs from the site file's: {r.stderr}")
            else:
                check(read(os.path.join(d, "Cubic.Eph")) == before, what, "Cubic.Eph was changed")

        # --set-site writes the place's file, and the reading is the same.
        d = directory(root, "set-site", a.table, BOSTON)
        r = run(a, a.velorin, ["--set-site", "--place", "BERLIN"], d)
        check(r.returncode == 0 and read(os.path.join(d, "Velorin.Dat")).decode() == BERLIN,
              "--set-site --place", f"status {r.returncode} {r.stderr}")
        got = run(a, a.velorin, ["--print"], d)
        check(got.stdout == want.stdout, "--set-site --place", f"printed\n{got.stdout}")
        # Degrees given either way, over the place's; the zone is kept.
        for lat, lon in (("52.5", "13.3667"), ("52n30", "13e22"), ("52N30", "13E22")):
            r = run(a, a.velorin, ["--set-site", "--lat", lat, "--lon", lon], d)
            check(r.returncode == 0 and read(os.path.join(d, "Velorin.Dat")).decode() == BERLIN,
                  f"--set-site --lat {lat} --lon {lon}",
                  f"status {r.returncode} {r.stderr} {read(os.path.join(d, 'Velorin.Dat'))}")

        # Asked on a terminal: a city with its place's defaults taken, or
        # no city and everything typed; the end of the input refuses.
        for answers, want_file, status in (
                (b"berlin\n\n\n", BERLIN, 0),
                (b"\n-1\n48.85\n2.35\n", "-1\n2E21\n48N51\n", 0),
                (b"Paris\n\n55N75\n", None, 2),
                (b"", None, 2)):
            d = directory(root, f"ask-{len(os.listdir(root))}", a.table, BOSTON)
            master, slave = pty.openpty()
            e = dict(os.environ, TZ="UTC", VELORIN_LOCALTIME=os.path.join(d, "no-link"))
            p = subprocess.Popen([a.velorin, "--set-site"], cwd=d, env=e, stdin=slave,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            os.close(slave)
            os.write(master, answers)
            if not answers:
                os.write(master, b"\x04")  # end of input
            try:
                out, err = p.communicate(timeout=30)
            finally:
                os.close(master)
            got = read(os.path.join(d, "Velorin.Dat")).decode()
            what = f"--set-site answering {answers!r}"
            check(p.returncode == status, what, f"status {p.returncode}: {err}")
            check(got == (want_file or BOSTON), what, f"wrote {got!r}")
            check("Latitude" in out or status != 0, what, f"asked {out!r}")

        # Refused: one line, status 2 (1 for a failed write), the old file kept.
        faults = [
            (["--place", "Atlantis", "--print"], 2, "--place Atlantis: no such city or zone in"),
            (["--place"], 2, "--place needs a city or zone name"),
            (["--site", "missing.dat", "--print"], 2, "--site missing.dat: No such file"),
            (["--site", "Velorin.Dat", "--place", "Berlin", "--print"], 2,
             "--site and --place do not go together"),
            (["--lat", "52.5", "--print"], 2, "--lat and --lon go with --set-site"),
            (["--set-site", "--print"], 2, "--set-site goes alone"),
            (["--set-site"], 2, "--set-site asks on a terminal; give --place NAME, or --lat and "
             "--lon; Velorin.Dat is kept as it was."),
            (["--set-site", "--place", "Atlantis"], 2, "no city or zone 'Atlantis'"),
            (["--set-site", "--lat", "52.5"], 2, "--lat and --lon go together"),
            (["--set-site", "--lat", "91", "--lon", "0"], 2, "the latitude '91' cannot be read"),
            (["--set-site", "--lat", "52N75", "--lon", "13E22"], 2,
             "the new site is refused: the latitude '52N75' has 75 minutes, read as 53N15; "
             "minutes run from 0 to 59; Velorin.Dat is kept as it was."),
            (["--set-site", "--lat", "52N30", "--lon", "13E22x"], 2,
             "the longitude '13E22x' is read only as far as '13E22'"),
            (["--set-site", "--lat", "52X30", "--lon", "13E22"], 2,
             "the latitude '52X30' cannot be read"),
            (["--set-site", "--site", "dir", "--place", "Paris"], 1,
             "it cannot be written: Is a directory; dir is kept as it was."),
        ]
        d = directory(root, "faults", a.table, BOSTON)
        os.mkdir(os.path.join(d, "dir"))
        for args, status, line in faults:
            what = " ".join(args)
            r = run(a, a.velorin, args, d)
            check(r.returncode == status, what, f"status {r.returncode}, not {status}")
            check(line in r.stderr, what, f"said {r.stderr!r}")
            check(read(os.path.join(d, "Velorin.Dat")).decode() == BOSTON, what,
                  "Velorin.Dat was changed")
            check(os.listdir(os.path.join(d, "dir")) == [] and
                  sorted(os.listdir(d)) in (["TABLE.LBR", "Velorin.Dat", "dir"],
                                            ["Cubic.Eph", "TABLE.LBR", "Velorin.Dat", "dir"]),
                  what, f"left {sorted(os.listdir(d))}")
    finally:
        shutil.rmtree(root)
    harness.finish(failures)


if __name__ == "__main__":
    main()

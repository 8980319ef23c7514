"""One table of site files, run through both programs: what each reads
(the same readings as a plain file that means the same), and the notices
each gives on standard error, line for line. A row without a plain file
checks the notices only."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime, timezone
from zoneinfo import ZoneInfo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

WHEN = "2026-12-21 10:00:00"  # a frozen clock, Universal Time
LIBFAKETIME = None
SITE_LINE = ("the time zone ", "the longitude ", "the latitude ", "the site file has no ",
             "Velorin.Dat ", "cannot read Velorin.Dat")

ROWS = [
    # (what, site file bytes or None, the plain file meaning the same or None, notices)
    ("byte-order mark", b"\xef\xbb\xbf5\n71W14\n42N23\n", b"5\n71W14\n42N23\n", []),
    ("decimal comma in the zone", b"5,5\n71W14\n42N23\n", b"5\n", [
        "the time zone '5,5' is read only as far as '5', as 5 hours: a decimal comma ends the "
        "number; write a point.",
        "the longitude ',5' cannot be read (whole degrees and minutes only, as 71W14): the "
        "default 71W14 is used.",
        "the latitude ',5' cannot be read (whole degrees and minutes only, as 42N23): the "
        "default 42N23 is used."]),
    ("Sydney with a decimal comma", b"-10,0\n151E13\n33S52\n", b"-10\n", [
        "the time zone '-10,0' is read only as far as '-10', as -10 hours: a decimal comma ends "
        "the number; write a point.",
        "the longitude ',0' cannot be read (whole degrees and minutes only, as 71W14): the "
        "default 71W14 is used.",
        "the latitude ',0' cannot be read (whole degrees and minutes only, as 42N23): the "
        "default 42N23 is used."]),
    ("degree sign", "5\n71\u00b014'W\n42N23\n".encode(), b"5\n", [
        "the longitude '71\u00b014'W' cannot be read (no degree sign: write degrees, letter and "
        "minutes, as 71W14): the default 71W14 is used.",
        "the latitude '\\xB014'W' cannot be read (it holds characters outside ASCII; write "
        "degrees, letter and minutes, as 42N23): the default 42N23 is used."]),
    ("a minus sign that is no ASCII", "\u22125 71W14 42N23".encode(), b"4 71W14 42N23", [
        "the time zone '\u22125' is neither a number of hours nor a zone of the system's zone "
        "database (it holds characters outside ASCII): the default 4 is used."]),
    ("lower-case e and s", b"-10 151e13 33s52", b"-10 151W13 33N52", [
        "the longitude '151e13' is read as 151W13: only an upper-case E means east; write "
        "151E13 if that is meant.",
        "the latitude '33s52' is read as 33N52: only an upper-case S means south; write 33S52 "
        "if that is meant."]),
    ("minutes of 60 or more", b"5 10W75 42N75", b"5 11W15 43N15", [
        "the longitude '10W75' has 75 minutes, read as 11W15; minutes run from 0 to 59.",
        "the latitude '42N75' has 75 minutes, read as 43N15; minutes run from 0 to 59."]),
    ("beyond 180 and 90 degrees", b"5 190W00 95N00", None, [
        "the longitude '190W00' lies beyond 180 degrees; it is read as given, as 170E00 would "
        "be.",
        "the latitude '95N00' lies beyond 90 degrees; it is read as given."]),
    ("a missing item", b"5\n71W14\n", None, [
        "the site file has no latitude: the default 42N23 is used."]),
    ("an empty file", b"", None, [
        "the site file has no time zone: the default 4 is used.",
        "the site file has no longitude: the default 71W14 is used.",
        "the site file has no latitude: the default 42N23 is used."]),
    # A misspelled zone is the system's zone (UTC here), not a fixed number.
    ("a zone name with a typing error", b"Amerca/New_York 71W14 42N23", b"UTC 71W14 42N23", [
        "the time zone 'Amerca/New_York' is neither a number of hours nor a zone of the "
        "system's zone database: the system's zone UTC is used (the names are those under "
        "/usr/share/zoneinfo, as Europe/Paris)."]),
    ("a word that is no zone", b"Paris 71W14 42N23", b"4 71W14 42N23", [
        "the time zone 'Paris' is neither a number of hours nor a zone of the "
        "system's zone database: the default 4 is used."]),
    ("a zone name", b"America/New_York\n71W14\n42N23\n", b"5\n71W14\n42N23\n", []),
    # A minus sign is kept as read (against the degrees), and told.
    ("minus signs before the degrees", b"5 -71W14 -42N23", b"5 70E46 41S37", [
        "the longitude '-71W14' is read as 70E46: a minus sign makes only the number after it "
        "negative (-71 degrees and +14 minutes), it names no side; give the side by the letter "
        "alone, as 71W14 or 71E14.",
        "the latitude '-42N23' is read as 41S37: a minus sign makes only the number after it "
        "negative (-42 degrees and +23 minutes), it names no side; give the side by the letter "
        "alone, as 42N23 or 42S23."]),
    ("a minus sign before the minutes", b"5 71W-14 42N23", b"5 70W46 42N23", [
        "the longitude '71W-14' is read as 70W46: a minus sign makes only the number after it "
        "negative (71 degrees and -14 minutes), it names no side; give the side by the letter "
        "alone, as 71W14 or 71E14."]),
    ("no site file", None, None, [
        "Velorin.Dat not found: the default site is used: time zone 4, longitude 71W14, "
        "latitude 42N23."]),
]


def run(program, args, work, zone="UTC"):
    """The program at the moment WHEN on a system whose zone is zone (the
    frozen clock is given in the system's local time). libfaketime is
    preloaded directly: the wrapper's semaphores clash between tests that
    run at once."""
    env = dict(os.environ, TZ=zone, LD_PRELOAD=LIBFAKETIME, FAKETIME_NO_CACHE="1")
    ut = datetime.strptime(WHEN, "%Y-%m-%d %H:%M:%S").replace(tzinfo=timezone.utc)
    env["FAKETIME"] = ut.astimezone(ZoneInfo(zone)).strftime("%Y-%m-%d %H:%M:%S")
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    return subprocess.run([program] + args, cwd=work, env=env, capture_output=True,
                          timeout=60)


def site_lines(err, program):
    """The site file's notices among the program's lines on standard error."""
    prefix = program + ": "
    lines = err.decode("utf-8", "replace").splitlines()
    return [ln[len(prefix):] for ln in lines
            if ln.startswith(prefix) and ln[len(prefix):].startswith(SITE_LINE)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--cubiprep", required=True)
    ap.add_argument("--table", required=True)
    ap.add_argument("--libfaketime", required=True)
    a = ap.parse_args()
    global LIBFAKETIME
    LIBFAKETIME = a.libfaketime
    a.velorin, a.cubiprep, a.table = (os.path.abspath(p) for p in (a.velorin, a.cubiprep, a.table))
    root = tempfile.mkdtemp(prefix="velorin-sites-")
    failures = []
    try:
        def readings(site, name, zone="UTC"):
            """What each program makes of one site file: (cubiprep's run,
            velorin --print's run), each in a fresh directory."""
            out = []
            for program, args in ((a.cubiprep, []), (a.velorin, ["--print"])):
                work = os.path.join(root, f"{name}-{os.path.basename(program)}")
                os.mkdir(work)
                shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
                if site is not None:
                    with open(os.path.join(work, "Velorin.Dat"), "wb") as f:
                        f.write(site)
                out.append(run(program, args, work, zone))
            return out

        for n, (what, site, plain, notices) in enumerate(ROWS):
            got = readings(site, f"row{n}")
            for r, program in zip(got, ("cubiprep", "velorin")):
                if r.returncode != 0:
                    failures.append(f"{what}: {program} status {r.returncode}: {r.stderr!r}")
                said = site_lines(r.stderr, program)
                if said != notices:
                    failures.append(f"{what}: {program} said\n  {said}\nnot\n  {notices}")
            if plain is not None:
                # A zone's name reads as its number on a system in that zone.
                zone = site.split()[0].decode() if site and site[:1].isalpha() and \
                    plain[:1] != b"4" and not plain[:1].isalpha() else "UTC"
                want = readings(plain, f"plain{n}", zone)
                for r, w, program in zip(got, want, ("cubiprep", "velorin")):
                    # cubiprep names the zone after its offset.
                    read = r.stdout.replace(f" ({zone})".encode(), b"", 1)
                    if read != w.stdout.replace(f" ({zone})".encode(), b"", 1):
                        failures.append(f"{what}: {program} read otherwise than for {plain!r}:\n"
                                        f"{r.stdout.decode()}\nagainst\n{w.stdout.decode()}"
                                        f"{w.stderr.decode()}")
            print(f"{what}: {len(notices)} notices")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    harness.finish(failures)


if __name__ == "__main__":
    main()

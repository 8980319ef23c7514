"""Fault injection against the real clock: damaged Cubic.Eph and site files,
FIFOs and unreadable files in their place, a missing help library, an
unwritable snapshot or one of an unknown type, a read-only working
directory, closed or full standard streams, video drivers that show no
window, a window made huge, windows destroyed by another client, a window
the desktop refuses, and the X server going away. Each row says what
the clock must print and how it must end; none may end with a signal or
garbled texts, and none may hang (each run has a time limit, after which its
whole session is killed)."""
import array
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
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


def run(args, cwd, velorin, env=None, timeout=30, prefix=(), stdout=subprocess.PIPE,
        start=START):
    """The clock at start in a session of its own; a run that hangs is
    killed with its session (faketime runs the clock as its child) and
    reported with the returncode "hung"."""
    p = subprocess.Popen(list(prefix) + ["faketime", start, velorin] + args, cwd=cwd,
                         env=clock_dir.clock_env("America/New_York", **(env or {})),
                         stdout=stdout, stderr=subprocess.PIPE, text=True,
                         start_new_session=True)
    try:
        out, err = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, err = p.communicate()
        clock_dir.forget_faketime(p.pid)
        return subprocess.CompletedProcess(p.args, "hung", out, err)
    return subprocess.CompletedProcess(p.args, p.returncode, out, err)


LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
F_GETPIPE_SZ = getattr(fcntl, "F_GETPIPE_SZ", 1032)

AS_NOBODY = ["/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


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
            ("site file in a leap-second zone", cubic, "right/UTC\n71W14\n42N23\n",
             "the time zone 'right/UTC' is neither a number of hours nor a zone of the system's "
             "zone database (its clock counts leap seconds, which no civil clock shows)"),
            ("site file with a misspelled zone", cubic, "America/New_Yrok\n71W14\n42N23\n",
             "the system's zone America/New_York is used (the names are those under "
             "/usr/share/zoneinfo, as Europe/Paris)"),
            ("site file with minus signs", cubic, "5\n-71W14\n42N-23\n",
             "the longitude '-71W14' is read as 70E46: a minus sign makes only the number after it"),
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

        # A site file dated a day after the present moment: told once, and
        # the reading is the site's all the same.
        d = workdir("future_site", cubic, SITE)
        future = time.time() + 86400
        os.utime(os.path.join(d, "Velorin.Dat"), (future, future))
        r = run(["--print"], d, a.velorin)
        check(r.returncode == 0 and well_formed(r.stdout) and r.stderr.count(
              "UT, after the present moment: the system clock or the file's time stamp is wrong") == 1,
              "site file dated in the future", f"status {r.returncode} {r.stderr!r}")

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
        check(r.returncode == 1 and f"cannot write the snapshot {d}/s.png: Is a directory" in r.stderr,
              "unwritable snapshot", f"status {r.returncode} {r.stderr!r}")
        r = run(["--snapshot", "/nonexistent/a.png"], d, a.velorin)
        check(r.returncode == 1 and "cannot write the snapshot /nonexistent/a.png: No such file or directory"
              in r.stderr, "snapshot in a missing directory", f"status {r.returncode} {r.stderr!r}")

        # Wrong arguments.
        r = run(["--frobnicate"], good, a.velorin)
        check(r.returncode == 2 and "unknown argument" in r.stderr, "unknown argument",
              f"status {r.returncode} {r.stderr!r}")

        # --events: a date that is none, a span that ends before it starts or
        # lies beyond the table's years or is too long, a kind or a format
        # that does not exist; each one line naming it, status 2, nothing listed.
        for args, phrase in [
                (["--events", "2026-13-01", "2026-12-28"], "FROM '2026-13-01': no such date or time"),
                (["--events", "2026-02-27", "2026-02-29"], "TO '2026-02-29': no such date or time"),
                (["--events", "2026-12-21T25:00", "2026-12-28"], "FROM '2026-12-21T25:00': no such"),
                (["--events", "tomorrow", "2026-12-28"], "FROM 'tomorrow': write a date and time"),
                (["--events", "2026-12-21"], "--events needs two dates"),
                (["--events", "2026-12-28", "2026-12-21"], "the end 2026-12-21 is not after"),
                (["--events", "2026-12-21T18:00", "2026-12-21T18:00"], "is not after"),
                (["--events", "1500-01-01", "1500-02-01"], "the year 1500 lies outside 1600 to 2399"),
                (["--events", "2000-01-01", "2150-01-01"], "at most 100 years"),
                (["--precise", "--events", "1700-01-01", "1700-02-01"],
                 "the span must lie within the years the Swiss Ephemeris files cover, 1800 to 2399"),
                (["--events", "2026-12-21", "2026-12-28", "--kinds", "ingress,eclipse"],
                 "(not 'eclipse')"),
                (["--events", "2026-12-21", "2026-12-28", "--format", "csv"],
                 "--format of --events needs text, json or ics"),
                (["--kinds", "ingress", "--print"], "--kinds goes with --events"),
                (["--events", "2026-12-21", "2026-12-28", "--print"],
                 "--events goes with none of"),
                (["--follow", "--format", "ics"],
                 "--format of --follow needs text, json, waybar or i3bar"),
                (["--print", "--format", "waybar"], "--format goes with --events or --follow"),
                (["--follow", "--template", "{asc}"],
                 "--template goes with --follow --format waybar or i3bar"),
                (["--print", "--notify"], "--notify goes with the window or --follow")]:
            r = run(args, good, a.velorin)
            check(r.returncode == 2 and phrase in r.stderr and r.stdout == "", " ".join(args),
                  f"status {r.returncode} {r.stderr!r}")

        # A flag given a value, an empty file name: refused with the usage.
        for args, phrase in [(["--print=yes"], "unknown argument '--print=yes'"),
                             (["--snapshot="], "--snapshot needs a file name")]:
            r = run(args, good, a.velorin)
            check(r.returncode == 2 and phrase in r.stderr and "Usage: velorin" in r.stderr,
                  " ".join(args), f"status {r.returncode} {r.stderr!r}")

        # House names in any case, and every value after "=" too.
        eq_png = os.path.join(good, "eq.png")
        for args, done in [(["--houses", "Placidus", "--print"], lambda r: well_formed(r.stdout)),
                           (["--houses=KOCH", "--print"], lambda r: well_formed(r.stdout)),
                           (["--snapshot=" + eq_png, "--size=900x600", "--dpi=120"],
                            lambda r: os.path.getsize(eq_png) > 1000),
                           (["--events=2026-12-21", "2026-12-28", "--kinds=ingress", "--format=json"],
                            lambda r: r.stdout.startswith("{"))]:
            r = run(args, good, a.velorin)
            check(r.returncode == 0 and done(r), " ".join(args), f"status {r.returncode} {r.stderr!r}")

        # A house system that does not exist, or none named: the names are listed.
        for args in (["--houses", "alcabitius", "--print"], ["--houses"], ["--houses=", "--print"]):
            r = run(args, good, a.velorin)
            check(r.returncode == 2 and "--houses needs one of: placidus koch meridian campanus"
                  " regiomontanus porphyry equal whole-sign topocentric" in r.stderr, " ".join(args),
                  f"status {r.returncode} {r.stderr!r}")

        # Moments that cannot be shown: one line naming the moment and why,
        # status 2, nothing printed and no Cubic.Eph written.
        at_dir = os.path.join(root, "at")
        os.mkdir(at_dir)
        shutil.copy(a.table, os.path.join(at_dir, "TABLE.LBR"))
        with open(os.path.join(at_dir, "Velorin.Dat"), "w") as f:
            f.write(SITE)
        for moment, line in [
                ("2026-12-25", "--at 2026-12-25: write a date and time such as 2026-12-25T10:00"),
                ("2026-13-01T10:00", "--at 2026-13-01T10:00: no such date or time"),
                ("2027-02-29 10:00", "--at 2027-02-29 10:00: no such date or time"),
                ("2026-12-25T24:00", "no such date or time"),
                ("2026-12-25T10:00:60", "no such date or time"),
                ("2026-12-25T10:00+18:00", "an offset of less than 18 hours"),
                ("2026-12-25T10:00 Z", "write a date and time"),
                ("１９８７-03-14T10:00", "write a date and time"),
                ("1599-12-31T23:59", "the year 1599 lies outside 1600 to 2399"),
                ("2400-01-01T00:00Z", "the year 2400 lies outside 1600 to 2399"),
                ("1600-01-01T12:00", "--at 1600-01-01T12:00: the bodies of 1600-01-01 cannot be "
                 "prepared at the site: TABLE.LBR covers 1600 to 2399, and a day needs the day "
                 "before it and the two after it: the first day that can be prepared is "
                 "1600-01-02; moments from 1600-01-02 to the end of 2399-12-29 can be shown "
                 "here."),
                ("2399-12-30T00:00", "moments from 1600-01-02 to the end of 2399-12-29")]:
            for args in (["--at", moment, "--print"], ["--at", moment, "--snapshot", "at.png"]):
                r = run(args, at_dir, a.velorin)
                check(r.returncode == 2 and r.stdout == "" and line in r.stderr and
                      len(r.stderr.splitlines()) == 1, " ".join(args),
                      f"status {r.returncode} {r.stderr!r}")
            check(sorted(os.listdir(at_dir)) == ["TABLE.LBR", "Velorin.Dat"], f"--at {moment}",
                  f"left {sorted(os.listdir(at_dir))}")
        r = run(["--at", "2026-12-25T10:00", "--follow"], at_dir, a.velorin)
        check(r.returncode == 2 and "--at goes with --print, --snapshot or the window" in r.stderr,
              "--at --follow", f"status {r.returncode} {r.stderr!r}")

        # The precise mode without the Swiss Ephemeris files: status 1 and
        # the line saying so, never a quiet fall back.
        empty = os.path.join(root, "no-ephemeris")
        os.mkdir(empty)
        for args in (["--precise", "--print"], ["--precise", "--follow"]):
            r = run(args, good, a.velorin, env={"SE_EPHE_PATH": empty})
            check(r.returncode == 1 and f"the Swiss Ephemeris files are not in {empty}" in r.stderr
                  and r.stdout == "", " ".join(args), f"status {r.returncode} {r.stderr!r}")

        # A day's Cubic.Eph the clock cannot write gets the advice that fits
        # the cause: a directory in the file's place, a full file system (a
        # small one of this run's own, where mounting is allowed).
        d = workdir("cubic dir in place", None)
        shutil.copy(a.table, os.path.join(d, "TABLE.LBR"))
        os.mkdir(os.path.join(d, "Cubic.Eph"))
        r = run(["--print"], d, a.velorin)
        check(r.returncode == 0 and "it cannot be written: Is a directory; the bodies stand at 0 "
              "Aries. To mend: remove or rename the directory Cubic.Eph that stands in its place, "
              "then run cubiprep in this directory." in r.stderr, "Cubic.Eph a directory, --print",
              f"status {r.returncode} {r.stderr!r}")
        site_src = workdir("full disk site", None)  # the mount hides the directory's files
        full = os.path.join(root, "full-disk")
        os.mkdir(full)
        probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
        if probe.returncode == 0:
            script = ('mount -t tmpfs -o size=96k tmpfs "$1" && cp "$2" "$3" "$1"/ && '
                      '{ dd if=/dev/zero of="$1/fill" bs=4k 2>/dev/null; true; } && cd "$1" && '
                      'exec faketime "$4" "$5" --print')
            r = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", full, a.table,
                                os.path.join(site_src, "Velorin.Dat"), START, a.velorin],
                               env=clock_dir.clock_env("America/New_York"), capture_output=True,
                               text=True, timeout=30)
            check(r.returncode == 0 and "it cannot be written: No space left on device; the "
                  "bodies stand at 0 Aries. To mend: free some space on this directory's file "
                  "system, then run cubiprep in this directory." in r.stderr,
                  "Cubic.Eph on a full file system, --print", f"status {r.returncode} {r.stderr!r}")
        else:
            print("skipped: the full file system (no mount namespace here)")

        # The table's first and last days: a day needs the day before it and
        # the two after it, so the clock says which days it can prepare.
        # The site is five hours west, as New York's clock in winter.
        for when, phrase in [
                ("1600-01-01 12:00:00", "TABLE.LBR covers 1600 to 2399, and a day needs the day "
                 "before it and the two after it: the first day that can be prepared is "
                 "1600-01-02; the bodies stand at 0 Aries."),
                ("2399-12-31 12:00:00", "TABLE.LBR covers 1600 to 2399, and a day needs the day "
                 "before it and the two after it: the last day that can be prepared is "
                 "2399-12-29; the bodies stand at 0 Aries."),
                ("2400-06-15 12:00:00", "TABLE.LBR has no block for 2400 to 2404; it covers 1600 "
                 "to 2399, and the last day that can be prepared is 2399-12-29;")]:
            d = workdir("table end " + when[:10], None)
            shutil.copy(a.table, os.path.join(d, "TABLE.LBR"))
            r = run(["--print"], d, a.velorin, start=when)
            check(r.returncode == 0 and well_formed(r.stdout) and phrase in r.stderr
                  and "TABLE.LBR TABLE.LBR" not in r.stderr, f"--print on {when[:10]}",
                  f"status {r.returncode} {r.stderr!r}")

        # A Swiss Ephemeris that lies (every value NaN, with success) or whose
        # Moon file is damaged where today lies: status 1, the failure in the
        # library's own words or what it gave, and nothing on standard output.
        damaged = os.path.join(root, "damaged-ephemeris")
        shutil.copytree(a.swe_ephe, damaged)
        with open(os.path.join(damaged, "semo_18.se1"), "r+b") as f:
            moon = bytearray(f.read())
            x = 12345
            for i in range(len(moon) * 37 // 100, len(moon) * 39 // 100):
                x = (x * 1103515245 + 12345) % 2**32
                moon[i] = (x >> 16) & 0xFF
            f.seek(0)
            f.write(moon)
        for env, phrase in [
                ({"LD_LIBRARY_PATH": a.lying_swe},
                 "velorin: the Swiss Ephemeris gives the Sun a longitude of nan degrees for "
                 "2000-01-01, which is none (the library libswe.so.2 does not work as it should)"),
                ({"SE_EPHE_PATH": damaged},
                 "velorin: the Swiss Ephemeris gives no position of the Sun for 2026-12-18: error "
                 f"in ephemeris file {damaged}/semo_18.se1: 32 coefficients instead of 29")]:
            for args in (["--precise", "--print"], ["--precise", "--follow"]):
                row = " ".join(args) + " with " + " ".join(f"{k}" for k in env)
                r = run(args, good, a.velorin, env=env)
                check(r.returncode == 1 and phrase in r.stderr and r.stdout == ""
                      and r.stderr.count("\n") == 1, row,
                      f"status {r.returncode} {r.stdout!r} {r.stderr!r}")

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

        # Files that are no regular files, or that the user may not read:
        # the clock never waits on them and names them with the reason.
        # (row, file, what stands there, phrase on standard error or None)
        for row, name, kind, phrase in [
                ("Cubic.Eph is a FIFO", "Cubic.Eph", "fifo", None),
                ("site file is a FIFO", "Velorin.Dat", "fifo",
                 "cannot read Velorin.Dat: a FIFO, not a regular file"),
                ("site file is a directory", "Velorin.Dat", "dir",
                 "cannot read Velorin.Dat: a directory, not a regular file"),
                ("Cubic.Eph unreadable", "Cubic.Eph", "unreadable",
                 "cannot read Cubic.Eph: Permission denied"),
                ("site file unreadable", "Velorin.Dat", "unreadable",
                 "cannot read Velorin.Dat: Permission denied")]:
            if kind == "unreadable" and (os.geteuid() != 0 or not os.path.exists(AS_NOBODY[0])):
                print(f"{row}: skipped, needs root and setpriv to run as nobody")
                continue
            d = workdir(re.sub(r"\W+", "_", row))
            path = os.path.join(d, name)
            os.remove(path)
            if kind == "fifo":
                os.mkfifo(path)
            elif kind == "dir":
                os.mkdir(path)
            else:
                with open(path, "wb") as f:
                    f.write(cubic if name == "Cubic.Eph" else SITE.encode())
                os.chmod(path, 0)
                # nobody may enter, not write: Cubic.Eph cannot be replaced.
                for p in (root, d):
                    os.chmod(p, 0o755)
            r = run(["--print"], d, a.velorin, timeout=20,
                    prefix=AS_NOBODY if kind == "unreadable" else ())
            check(r.returncode == 0, row, f"status {r.returncode}, stderr {r.stderr!r}")
            check(well_formed(r.stdout), row, f"texts not well formed: {r.stdout!r}")
            if phrase:
                check(phrase in r.stderr, row, f"wanted a line with {phrase!r}, got {r.stderr!r}")
            else:
                check("not found" not in r.stderr, row, f"unexpected notice {r.stderr!r}")

        # Standard output that cannot be written: a line and status 1.
        full = "velorin: cannot write standard output: No space left on device"
        for row, args in [("--print to a full device", ["--print"]),
                          ("--help to a full device", ["--help"]),
                          ("--version to a full device", ["--version"]),
                          ("--follow to a full device", ["--follow"])]:
            with open("/dev/full", "w") as devfull:
                r = run(args, good, a.velorin, stdout=devfull)
            check(r.returncode == 1 and full in r.stderr, row,
                  f"status {r.returncode} {r.stderr!r}")

        # --follow to a reader that stops reading: once the pipe is full the
        # clock waits for room, and SIGTERM or SIGINT still end it at once
        # with status 0. Its ticks run a thousand times faster (libfaketime
        # preloaded, one process to signal), so that the pipe fills in a
        # second. To a reader that closes the pipe, as `| head -3` does: it
        # ends quietly with status 0.
        fast = clock_dir.clock_env("America/New_York", LD_PRELOAD=LIBFAKETIME,
                                   FAKETIME=f"@{START} x1000")
        for sig in (signal.SIGTERM, signal.SIGINT):
            row = f"--follow to a stalled reader, then {signal.Signals(sig).name}"
            rfd, wfd = os.pipe()
            p = subprocess.Popen([a.velorin, "--follow"], cwd=good, env=fast, stdout=wfd,
                                 stderr=subprocess.PIPE, text=True, start_new_session=True)
            os.close(wfd)
            try:
                size = fcntl.fcntl(rfd, F_GETPIPE_SZ)
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline and p.poll() is None:
                    waiting = array.array("i", [0])
                    fcntl.ioctl(rfd, termios.FIONREAD, waiting)
                    if waiting[0] > size - 1000:  # no room for another reading
                        break
                    time.sleep(0.05)
                time.sleep(0.5)  # well inside the wait for room
                stalled = p.poll() is None
                p.send_signal(sig)
                try:
                    err = p.communicate(timeout=10)[1]
                    status = p.returncode
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
                    err, status = p.communicate()[1], "hung"
            finally:
                os.close(rfd)
                clock_dir.reap(p)
            check(stalled and status == 0 and err == "", row,
                  f"stalled {stalled}, status {status}, stderr {err!r}")
        row = "--follow | head -3"
        p = subprocess.Popen([a.velorin, "--follow"], cwd=good, env=fast, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, start_new_session=True)
        try:
            head = [p.stdout.readline() for _ in range(3)]
            p.stdout.close()
            try:
                err = p.communicate(timeout=10)[1].decode()
                status = p.returncode
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                err, status = "", "hung"
        finally:
            clock_dir.reap(p)
        check(status == 0 and err == "" and len(head) == 3, row,
              f"status {status}, stderr {err!r}")

        # The snapshot's type from its ending, in any case; another ending
        # is an error, and no file is written.
        for row, name, magic, status in [("snapshot x.Svg", "x.Svg", b"<?xml", 0),
                                         ("snapshot x.PNG", "x.PNG", b"\x89PNG", 0),
                                         ("snapshot x.jpg", "x.jpg", None, 2),
                                         ("snapshot without an ending", "x", None, 2)]:
            out = os.path.join(good, name)
            r = run(["--snapshot", out], good, a.velorin)
            check(r.returncode == status, row, f"status {r.returncode} {r.stderr!r}")
            if magic:
                with open(out, "rb") as f:
                    head = f.read(8)
                check(head.startswith(magic), row, f"the file begins {head!r}")
            else:
                check(not os.path.exists(out) and "ending in .png or .svg" in r.stderr, row,
                      f"{r.stderr!r}, file written: {os.path.exists(out)}")

        # Video drivers that show no window are refused; the runs without a
        # window do not care.
        for driver in ["dummy", "offscreen", "evdev"]:
            row = f"SDL_VIDEODRIVER={driver}"
            r = run([], good, a.velorin, env={"SDL_VIDEODRIVER": driver}, timeout=15)
            check(r.returncode == 1 and "shows no window" in r.stderr, row,
                  f"status {r.returncode} {r.stderr!r}")
        r = run(["--print"], good, a.velorin, env={"SDL_VIDEODRIVER": "dummy"})
        check(r.returncode == 0 and well_formed(r.stdout), "SDL_VIDEODRIVER=dummy --print",
              f"status {r.returncode} {r.stderr!r}")
        r = run(["--snapshot", os.path.join(good, "dummy.png")], good, a.velorin,
                env={"SDL_VIDEODRIVER": "dummy"})
        check(r.returncode == 0, "SDL_VIDEODRIVER=dummy --snapshot",
              f"status {r.returncode} {r.stderr!r}")

        # No display at all.
        r = run([], good, a.velorin, env={"DISPLAY": "", "WAYLAND_DISPLAY": ""})
        check(r.returncode == 1 and "cannot open the display" in r.stderr, "no display",
              f"status {r.returncode} {r.stderr!r}")

        # In a window: the standard streams closed (a notice at start, the
        # site's zone against the system's, must not go into the X
        # connection), and the window made 32767 pels square.
        with xvfb.Xvfb() as x:
            env_x = clock_dir.clock_env("America/New_York", DISPLAY=x.display)
            d = workdir("closed_streams", site="3\n71W14\n42N23\n")
            for row, fds in [("standard error closed", (2,)),
                             ("all standard streams closed", (0, 1, 2))]:
                clock = subprocess.Popen([a.velorin], cwd=d, env=env_x, start_new_session=True,
                                         preexec_fn=lambda fds=fds: [os.close(fd) for fd in fds])
                try:
                    wid = xvfb.find_window(x.display, "Velorin", timeout=10)
                    check(wid is not None, row, "no window appeared")
                    if wid is not None:
                        xvfb.close_window(x.display, wid)
                        check(clock.wait(timeout=10) == 0, row, f"status {clock.returncode}")
                finally:
                    clock_dir.end_session(clock)

            clock = subprocess.Popen([a.velorin], cwd=good, env=env_x, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True, start_new_session=True)
            row = "window made 32767 pels square"
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                check(wid is not None, row, "no window appeared")
                if wid is not None:
                    subprocess.run(["xdotool", "windowsize", str(wid), "32767", "32767"],
                                   env=env_x, check=True)
                    time.sleep(2)
                    geometry = subprocess.run(["xdotool", "getwindowgeometry", str(wid)],
                                              env=env_x, capture_output=True, text=True).stdout
                    m = re.search(r"Geometry: ([0-9]+)x([0-9]+)", geometry)
                    # Twice the 1280 x 1024 screen at most.
                    check(m and int(m[1]) <= 2560 and int(m[2]) <= 2048, row,
                          f"the window is {geometry!r}")
                    peak = peak_memory_kib(clock.pid)
                    print(f"{row}: {geometry.split('Geometry:')[-1].strip()}, peak {peak} KiB")
                    check(peak < 400 * 1024, row, f"peak memory {peak} KiB")
                    xvfb.close_window(x.display, wid)
                    status = clock.wait(timeout=10)
                    check(status == 0, row, f"status {status} {clock.stderr.read()!r}")
            finally:
                clock_dir.end_session(clock)

        # Windows destroyed by another client (a task list's close,
        # xdotool windowclose): each is closed as if the desktop had asked.
        # The main window ends the clock with status 0; the notice box and
        # the help window go, and the clock runs on. A desktop that refuses the window (SDL_CreateWindow
        # fails: no such visual) ends it with a reason and status 1.
        with xvfb.Xvfb() as x:
            env_x = clock_dir.clock_env("America/New_York", DISPLAY=x.display)
            noticed = workdir("destroyed", site="Australia/Sydny\n151e13\n33s52\n")
            for row, d, args, first in [
                    ("main window destroyed by another client", good, [], None),
                    ("notice box destroyed by another client", noticed, ["--notice-box"],
                     "Velorin: notices"),
                    ("help window destroyed by another client", good, [], "help")]:
                clock = subprocess.Popen([a.velorin] + args, cwd=d, env=env_x, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.PIPE, text=True, start_new_session=True)
                try:
                    wid = xvfb.find_window(x.display, "Velorin")
                    check(wid is not None, row, "no window appeared")
                    if wid is None:
                        continue
                    if first is not None:
                        if first == "help":
                            subprocess.run(["xdotool", "key", "--window", str(wid), "F1"],
                                           env=env_x, check=True)
                            first = "Velorin: .+"
                        other = xvfb.find_window(x.display, first, timeout=10)
                        check(other is not None, row, f"no window {first!r} appeared")
                        if other is None:
                            continue
                        subprocess.run(["xdotool", "windowclose", str(other)], env=env_x)
                        time.sleep(2)
                        if clock.poll() is not None:
                            check(False, row, f"the clock ended: {clock.returncode} "
                                              f"{clock.stderr.read()!r}")
                            continue
                    subprocess.run(["xdotool", "windowclose", str(wid)], env=env_x)
                    try:
                        status = clock.wait(timeout=10)
                        err = clock.stderr.read()
                        check(status == 0 and "X Error" not in err, row,
                              f"status {status} {err!r}")
                    except subprocess.TimeoutExpired:
                        check(False, row, "the clock did not end")
                finally:
                    clock_dir.end_session(clock)
            # xkill: the server closes the clock's connection and lives on.
            row = "the clock's connection closed by xkill"
            clock = subprocess.Popen([a.velorin], cwd=good, env=env_x, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True, start_new_session=True)
            try:
                wid = xvfb.find_window(x.display, "Velorin")
                check(wid is not None, row, "no window appeared")
                if wid is not None:
                    subprocess.run(["xkill", "-id", str(wid)], env=env_x,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    try:
                        status = clock.wait(timeout=10)
                        err = clock.stderr.read()
                        check(status == 0 and "lost" not in err and "X Error" not in err, row,
                              f"status {status} {err!r}")
                    except subprocess.TimeoutExpired:
                        check(False, row, "the clock did not end")
            finally:
                clock_dir.end_session(clock)
            row = "the desktop refuses the window"
            r = run([], good, a.velorin, timeout=15,
                    env={"DISPLAY": x.display, "SDL_VIDEO_X11_WINDOW_VISUALID": "0x7777"})
            check(r.returncode == 1 and "velorin: the window system refused the window" in r.stderr,
                  row, f"status {r.returncode} {r.stderr!r}")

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

    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

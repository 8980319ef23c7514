"""velorin --events end to end: the text, JSON Lines and iCalendar forms of
the same span agree with each other and with what the rules fix (the
calendar parsed by python3-icalendar, its UIDs the same in two runs over
different spans, each DTSTART the JSON's time), local times follow the
site's zone across a clock change, and --kinds chooses what is listed."""
import argparse
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import icalendar

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--velorin", required=True)
ap.add_argument("--table", required=True)
a = ap.parse_args()
failures = []


def check(ok, msg):
    if not ok:
        failures.append(msg)


def run(work, *args, zone="UTC"):
    """The output as it was written (a calendar's CRLF line ends kept)."""
    r = subprocess.run([a.velorin, "--events", *args], cwd=work, capture_output=True,
                       env=dict(os.environ, TZ=zone), timeout=60)
    check(r.returncode == 0, f"{args}: status {r.returncode} {r.stderr!r}")
    return r.stdout.decode()


def site(work, first_item):
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write(f"{first_item}\n71W04\n42N21\n")


root = tempfile.mkdtemp(prefix="velorin-events-")
try:
    work = os.path.join(root, "w")
    os.mkdir(work)
    shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
    site(work, "5")

    # Text: local time with the zone's offset first, then the summary; the
    # December solstice of 2026 falls at 20:50 UT (15:50 at UT-5).
    text = run(work, "2026-12-21", "2026-12-27").splitlines()
    line = re.compile(r"^2026-12-2[1-7] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] -05:00  \S.*$")
    check(text and all(line.match(t) for t in text), f"text lines: {text[:3]}")
    solstice = [t for t in text if t.endswith("Sun enters Capricorn")]
    check(len(solstice) == 1 and solstice[0].startswith("2026-12-21 15:5"), f"solstice: {solstice}")
    check(not any(" on the " in t or t.startswith("Hour of") for t in text),
          "angles and hours are not listed by default")

    # JSON Lines of the same span: one object per text line, in the same order.
    objs = [json.loads(j) for j in run(work, "2026-12-21", "2026-12-27", "--format", "json").splitlines()]
    check(len(objs) == len(text), f"{len(objs)} JSON objects for {len(text)} text lines")
    for o, t in zip(objs, text):
        check(re.match(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$", o["time"]) is not None, f"time {o}")
        utc = datetime.datetime.strptime(o["time"], "%Y-%m-%dT%H:%M:%SZ")
        local = (utc - datetime.timedelta(hours=5)).strftime("%Y-%m-%d %H:%M:%S -05:00")
        check(t.startswith(local) and t.endswith(o["summary"]), f"text {t!r} for {o}")
        check(o["kind"] in ("ingress", "station", "aspect", "void-start", "void-end", "sunrise",
                            "sunset"), f"kind {o}")
        if o["kind"] == "ingress":
            check(o.get("sign") and o.get("direction") in ("direct", "retrograde"), f"ingress {o}")
        if o["kind"] == "aspect":
            check(o.get("other") and o.get("aspect") in ("conjunction", "sextile", "square",
                                                          "trine", "opposition"), f"aspect {o}")
    voids = [o["kind"] for o in objs if o["kind"].startswith("void")]
    check(voids and all(v != w for v, w in zip(voids, voids[1:])),
          f"void starts and ends alternate: {voids}")

    # The calendar: parsed, one VEVENT per JSON object with its instant.
    ics = run(work, "2026-12-21", "2026-12-27", "--format", "ics")
    check("\r\n" in ics and all(len(l.encode()) <= 75 for l in ics.split("\r\n")), "CRLF, folded")
    cal = icalendar.Calendar.from_ical(ics)
    events = [c for c in cal.walk() if c.name == "VEVENT"]
    check(len(events) == len(objs), f"{len(events)} VEVENTs for {len(objs)} events")
    for ev, o in zip(events, objs):
        start = ev.decoded("DTSTART")
        check(start.tzinfo is not None and start.utcoffset() == datetime.timedelta(0),
              f"DTSTART in UTC: {start!r}")
        check(start.strftime("%Y-%m-%dT%H:%M:%SZ") == o["time"], f"DTSTART {start} for {o['time']}")
        check(str(ev["SUMMARY"]) == o["summary"], f"SUMMARY {ev['SUMMARY']} for {o}")
        check(ev.decoded("DTSTAMP").utcoffset() == datetime.timedelta(0), "DTSTAMP in UTC")
    uids = [str(ev["UID"]) for ev in events]
    check(len(set(uids)) == len(uids), "UIDs unique")
    # Another run over a span that starts and ends elsewhere gives the
    # events they share the same UIDs.
    other = icalendar.Calendar.from_ical(run(work, "2026-12-23T07:31", "2027-01-02", "--format", "ics"))
    later = {str(ev["UID"]) for ev in other.walk() if ev.name == "VEVENT"}
    shared = [u for u, ev in zip(uids, events)
              if ev.decoded("DTSTART") >= datetime.datetime(2026, 12, 23, 12, 40, tzinfo=datetime.timezone.utc)]
    check(shared and all(u in later for u in shared), f"UIDs stable: {[u for u in shared if u not in later]}")

    # --kinds: only stations, over Mercury's turn of March 2026.
    st = run(work, "2026-02-01", "2026-04-30", "--kinds", "station", "--format", "json").splitlines()
    st = [json.loads(s) for s in st]
    check(st and all(s["kind"] == "station" for s in st), f"--kinds station: {st}")
    merc = [s["direction"] for s in st if s["body"] == "Mercury"]
    check(merc == ["retrograde", "direct"], f"Mercury's stations: {merc}")

    # A named zone: the offset follows the clock change of 14 March 2027.
    site(work, "America/New_York")
    dst = run(work, "2027-03-13", "2027-03-16", "--kinds", "ingress,void", zone="Europe/Paris").splitlines()
    offsets = {l[20:26] for l in dst}
    check(any(l.startswith("2027-03-13") and l[20:26] == "-05:00" for l in dst) and
          any(l.startswith("2027-03-15") and l[20:26] == "-04:00" for l in dst),
          f"offsets across the clock change: {offsets} {dst}")
finally:
    shutil.rmtree(root, ignore_errors=True)

harness.finish(failures)

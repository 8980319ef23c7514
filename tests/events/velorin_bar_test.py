"""velorin --follow --format waybar and i3bar under faketime: every line
read field by field as the bars read them; the Moon's void of course and
the retrograde planets as classes where they apply (checked against the
listed events); a run across midnight and the spring clock change of
America/New_York, whose clock text goes from the evening past midnight and
skips the hour from 2 to 3."""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--velorin", required=True)
ap.add_argument("--table", required=True)
a = ap.parse_args()
failures = []
BODIES = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune",
          "pluto"]
ZOD = r"(?:[0-9]|[12][0-9])(?:Ar|Ta|Ge|Cn|Le|Vi|Li|Sc|Sg|Cp|Aq|Pi)[0-5][0-9]\.[0-9]'"


def check(ok, msg):
    if not ok:
        failures.append(msg)


def follow(work, start, args, ticks, speed=""):
    """Lines of a --follow run started at start (local time of the site's
    zone), stopped by SIGTERM after about ticks ticks."""
    # The library preloaded, not the faketime wrapper, so that SIGTERM
    # reaches the clock itself.
    env = dict(os.environ, TZ="America/New_York", FAKETIME_DONT_FAKE_MONOTONIC="1",
               LD_PRELOAD="/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
               FAKETIME=f"@{start}{speed}")
    # LeakSanitizer cannot run its exit check beneath libfaketime.
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    p = subprocess.Popen([a.velorin, "--follow", *args],
                         cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, start_new_session=True)
    time.sleep(4 * ticks - 2)
    os.killpg(p.pid, signal.SIGTERM)
    try:
        out, err = p.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, err = p.communicate()
    check(p.returncode == 0, f"{args} at {start}: status {p.returncode} {err!r}")
    return out.splitlines()


def events(work, *args):
    r = subprocess.run([a.velorin, "--events", *args, "--format", "json"], cwd=work,
                       capture_output=True, text=True, timeout=60)
    return [json.loads(l) for l in r.stdout.splitlines()]


def waybar_line(line, where):
    try:
        o = json.loads(line)
    except ValueError:
        check(False, f"{where}: not JSON: {line!r}")
        return None
    check(set(o) == {"text", "tooltip", "class", "alt"}, f"{where}: fields {sorted(o)}")
    check(isinstance(o.get("class"), list) and all(
        re.fullmatch("retrograde-(" + "|".join(BODIES[2:]) + ")|void-of-course", c) for c in o["class"]),
        f"{where}: class {o.get('class')}")
    check(o.get("alt") in BODIES[:7] + ["none"], f"{where}: alt {o.get('alt')}")
    check(re.fullmatch(f"Asc {ZOD}  Moon {ZOD}  Hour (Sun|Moon|Mercury|Venus|Mars|Jupiter|Saturn)",
                       o.get("text", "")) is not None, f"{where}: text {o.get('text')!r}")
    tip = o.get("tooltip", "").split("\n")
    check(len(tip) >= 12 and tip[0].startswith("MC ") and
          all(t.split(" ")[0] == b.capitalize() for t, b in zip(tip[1:11], BODIES)),
          f"{where}: tooltip {tip}")
    return o


root = tempfile.mkdtemp(prefix="velorin-bar-")
try:
    work = os.path.join(root, "w")
    os.mkdir(work)
    shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write("America/New_York\n71W04\n42N21\n")

    # A moment inside a void of course of the Moon, as --events lists it.
    ev = events(work, "2026-12-20", "2026-12-23", "--kinds", "void")
    starts = [e for e in ev if e["kind"] == "void-start"]
    check(starts, f"void phases listed: {ev}")
    if starts:
        s = starts[0]
        end = next(e for e in ev if e["kind"] == "void-end" and e["time"] > s["time"])
        inside = s["local"][:19].replace("T", " ")
        hh, mm = int(inside[11:13]), int(inside[14:16]) + 10
        inside = f"{inside[:11]}{hh + mm // 60:02d}:{mm % 60:02d}:00"
        lines = follow(work, inside, ["--format", "waybar"], 2)
        check(len(lines) >= 1, f"waybar lines at {inside}: {lines}")
        for i, l in enumerate(lines):
            o = waybar_line(l, f"waybar {inside} line {i}")
            if o:
                check("void-of-course" in o["class"], f"void-of-course class at {inside}: {o['class']}")
                check(f"Moon void of course until {end['local'][11:16]}" in o["tooltip"],
                      f"void's end {end['local']} in {o['tooltip']!r}")
                # The retrograde planets are those whose last station was
                # a turn to retrograde.
                st = events(work, "2025-06-01", inside[:10], "--kinds", "station")
                last = {}
                for e in st:
                    last[e["body"]] = e["direction"]
                retro = {f"retrograde-{b.lower()}" for b, d in last.items() if d == "retrograde"}
                check(retro == {c for c in o["class"] if c.startswith("retrograde-")},
                      f"retrograde classes {o['class']} for last stations {last}")

    # Across midnight and the clock change (2027-03-14 02:00 EST -> 03:00
    # EDT), wall clock a thousand times faster: the clock text of each line
    # (by --template) moves on, past midnight, and never shows 2 AM.
    lines = follow(work, "2027-03-13 23:40:00", ["--format", "waybar", "--template",
                                                 "{time}|{asc}|{moon}|{hour}"], 5, " x1000")
    times = []
    for i, l in enumerate(lines):
        try:
            o = json.loads(l)
        except ValueError:
            check(False, f"run across midnight: line {i} {l!r}")
            continue
        m = re.fullmatch(rf"( ?\d+:\d\d:\d\d[AP]M)\|{ZOD}\|{ZOD}\|(Sun|Moon|Mercury|Venus|Mars|Jupiter|Saturn)",
                         o["text"])
        check(m is not None, f"templated text {o['text']!r}")
        if m:
            times.append(m.group(1).strip())
    check(len(times) >= 3 and times[0].endswith("PM") and any(t.startswith("12:") and t.endswith("AM") for t in times)
          and any(t.endswith("AM") and int(t.split(":")[0]) in range(3, 12) for t in times)
          and not any(t.startswith("2:") and t.endswith("AM") for t in times),
          f"clock texts across midnight and the change: {times}")

    # i3bar: the header, the opening bracket, then one array of blocks a
    # tick, each after the first led by a comma.
    lines = follow(work, "2026-12-21 10:00:00", ["--format", "i3bar"], 2)
    check(len(lines) >= 3 and json.loads(lines[0]) == {"version": 1} and lines[1] == "[",
          f"i3bar header: {lines[:2]}")
    for i, l in enumerate(lines[2:]):
        check((i == 0) != l.startswith(","), f"i3bar line {i}: {l!r}")
        blocks = json.loads(l.lstrip(","))
        check(isinstance(blocks, list) and len(blocks) == 1 and
              re.fullmatch(f"Asc {ZOD}  Moon {ZOD}  Hour \\w+", blocks[0].get("full_text", "")) and
              blocks[0].get("name") == "velorin", f"i3bar blocks {blocks}")
finally:
    shutil.rmtree(root, ignore_errors=True)

harness.finish(failures)

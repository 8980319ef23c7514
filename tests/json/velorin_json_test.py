"""velorin --print --json and --follow --json end to end: every object
validates against the schema the repository ships (python3-jsonschema), the
JSON agrees with the text --print of the same moment, times are the local
clock's and UT's, polar sites say so instead of making up an hour, JSON
Lines tick on a 4-second grid, and the settings file is read under the
options, its bad lines named."""
import argparse
import datetime
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import jsonschema

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--velorin", required=True)
ap.add_argument("--table", required=True)
ap.add_argument("--schema", required=True)
a = ap.parse_args()
failures = []
with open(a.schema) as f:
    validator = jsonschema.Draft202012Validator(json.load(f))
SIGNS = ["Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"]


def check(ok, msg):
    if not ok:
        failures.append(msg)


def valid(obj, what):
    errors = sorted(validator.iter_errors(obj), key=str)
    check(not errors, f"{what}: {errors[0].message if errors else ''}")


def run(work, moment, *args, zone="UTC", config=None):
    """velorin at a moment that stands still (faketime -f without "@"), so
    that two runs compared with each other see the same second however long
    a loaded machine takes to start them."""
    env = dict(os.environ, TZ=zone, XDG_CONFIG_HOME=config or os.path.join(work, "noconfig"))
    return subprocess.run(["faketime", "-f", moment, a.velorin, *args], cwd=work,
                          capture_output=True, env=env, timeout=60)


def zod(lon):
    """The clock's text of a longitude in degrees (truncated tenths)."""
    s = int(lon * 3600) % 1296000
    return f"{(s % 108000) // 3600:2d}{SIGNS[s // 108000]}{(s % 3600) // 60:02d}.{(s % 60) // 6}'"


def close(text, lon):
    """The text is the JSON's longitude, or its neighbour a tenth of a
    minute away (the text is cut from the cubic's value in radians)."""
    return any(zod((lon + d) % 360) == text for d in (0, -1 / 600, 1 / 600))


root = tempfile.mkdtemp(prefix="velorin-json-")
try:
    work = os.path.join(root, "w")
    os.mkdir(work)
    shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))

    sites = [
        ("Boston", "5\n71W14\n42N23\n", "America/New_York", "2026-12-21 13:05:07"),
        ("Sydney named zone", "Australia/Sydney\n151E13\n33S52\n", "UTC", "2026-03-05 22:00:00"),
        ("Longyearbyen June", "0\n15E39\n78N13\n", "UTC", "2026-06-21 12:00:00"),
        ("Longyearbyen December", "0\n15E39\n78N13\n", "UTC", "2026-12-21 12:00:00"),
    ]
    for name, dat, zone, moment in sites:
        with open(os.path.join(work, "Velorin.Dat"), "w") as f:
            f.write(dat)
        houses = ["--houses", "porphyry"] if name.startswith("Longyearbyen") else []
        r = run(work, moment, "--print", "--json", *houses, zone=zone)
        check(r.returncode == 0, f"{name}: status {r.returncode} {r.stderr!r}")
        lines = r.stdout.decode().splitlines()
        check(len(lines) == 1, f"{name}: {len(lines)} lines")
        obj = json.loads(lines[0])
        valid(obj, name)
        text = run(work, moment, "--print", *houses, zone=zone).stdout.decode().splitlines()
        rows = dict(t.split("\t") for t in text[1:])
        for body in obj["bodies"]:
            check(close(rows[body["name"]], body["longitude"]),
                  f"{name}: {body['name']} {body['longitude']} against {rows[body['name']]}")
            check(body["degree"] == round(body["longitude"] - 30 * SIGNS.index(rows[body['name']][2:4]), 6)
                  or abs(body["degree"] - (body["longitude"] % 30)) < 1e-5, f"{name}: degree")
        for label, value in [("MC", obj["mc"]["longitude"]), ("Asc", obj["asc"]["longitude"]),
                             ("11th House", obj["cusps"][10]), ("12th House", obj["cusps"][11]),
                             ("2nd House", obj["cusps"][1]), ("3rd House", obj["cusps"][2])]:
            check(close(rows[label], value), f"{name}: {label} {value} against {rows[label]}")
        check(abs(obj["sidereal_time"] - float(rows["Sid Time"])) < 2e-6, f"{name}: sidereal time")
        for h in range(6):
            d = (obj["cusps"][h + 6] - obj["cusps"][h]) % 360
            check(abs(d - 180) < 1e-5, f"{name}: cusp {h + 7} opposite cusp {h + 1}")
        # The local time is the clock's, and UT follows from its offset.
        local = datetime.datetime.fromisoformat(obj["time"]["local"])
        ut = datetime.datetime.fromisoformat(obj["time"]["ut"].replace("Z", "+00:00"))
        check(local == ut, f"{name}: local {local} is not UT {ut}")
        check(local.strftime("%H:%M:%S") == {"Boston": "13:05:07"}.get(name, local.strftime("%H:%M:%S")),
              f"{name}: local clock time {local}")
        hour = obj["planetary_hour"]
        if name == "Longyearbyen June":
            check(hour["phase"] == "polar-day" and hour["hour_ruler"] is None, f"{name}: {hour}")
        elif name == "Longyearbyen December":
            check(hour["phase"] == "polar-night" and hour["hour_ruler"] is None, f"{name}: {hour}")
        else:
            start = datetime.datetime.fromisoformat(hour["start"].replace("Z", "+00:00"))
            end = datetime.datetime.fromisoformat(hour["end"].replace("Z", "+00:00"))
            check(start <= ut < end, f"{name}: {ut} outside the hour {start} to {end}")
        # Boston on Monday 2026-12-21 at 18:05 UT: the eighth hour of the
        # day of the Moon, the Moon's again; Sydney's 11:00 UT is night.
        if name == "Boston":
            check((hour["phase"], hour["day_ruler"], hour["hour"], hour["hour_ruler"]) ==
                  ("day", "Moon", 8, "Moon"), f"{name}: {hour}")
            check(obj["site"] == {"latitude": 42.383333, "longitude": -71.233333, "zone": None,
                                  "utc_offset_hours": -5.0}, f"{name}: site {obj['site']}")
        if name.startswith("Sydney"):
            check(obj["site"]["zone"] == "Australia/Sydney" and obj["site"]["utc_offset_hours"] == 11,
                  f"{name}: site {obj['site']}")
            check(hour["phase"] == "day", f"{name}: {hour}")

    # The precise mode: the library's positions and speeds, its sunrise;
    # the same chart within the default mode's differences from it.
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write("5\n71W14\n42N23\n")
    default = json.loads(run(work, "2026-12-21 13:05:07", "--print", "--json",
                             zone="America/New_York").stdout)
    r = run(work, "2026-12-21 13:05:07", "--print", "--json", "--precise", zone="America/New_York")
    if r.returncode == 0:
        precise = json.loads(r.stdout)
        valid(precise, "--precise")
        check(precise["mode"] == "precise" and default["mode"] == "default", "modes")
        for p, d in zip(precise["bodies"], default["bodies"]):
            check(abs((p["longitude"] - d["longitude"] + 180) % 360 - 180) < 0.02 and
                  abs(p["speed"] - d["speed"]) < 0.003, f"--precise {p['name']}: {p} against {d}")
        ph, dh = precise["planetary_hour"], default["planetary_hour"]
        check(ph["hour_ruler"] == dh["hour_ruler"] and ph["day_ruler"] == dh["day_ruler"],
              f"--precise hour {ph} against {dh}")
        for k in ("sunrise", "sunset"):
            a2 = datetime.datetime.fromisoformat(ph[k].replace("Z", "+00:00"))
            b = datetime.datetime.fromisoformat(dh[k].replace("Z", "+00:00"))
            check(abs((a2 - b).total_seconds()) <= 15, f"--precise {k}: {a2} against {b}")
    else:
        check(b"Swiss Ephemeris" in r.stderr, f"--precise: {r.returncode} {r.stderr!r}")

    # JSON Lines: one valid object a tick, on a 4-second grid, ended by
    # SIGTERM. The wall clock starts at T0 as the library loads and runs on;
    # each reading is taken at or after its grid point (the ticks keep their
    # deadlines) and within its own 4-second interval, and is read here only
    # after it was taken: so a tick delayed by a loaded machine, and the one
    # after it that comes sooner to keep the grid, still pass.
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write("5\n71W14\n42N23\n")
    # The site keeps zone 5 (5 hours west): its clock's 13:05:07 is 18:05:07 UT.
    t0 = datetime.datetime(2026, 12, 21, 18, 5, 7, tzinfo=datetime.timezone.utc)
    # The library preloaded, so that the signal reaches velorin itself.
    env = dict(os.environ, TZ="UTC", FAKETIME_DONT_FAKE_MONOTONIC="1",
               FAKETIME="@2026-12-21 13:05:07",
               LD_PRELOAD="/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
               XDG_CONFIG_HOME=os.path.join(work, "noconfig"))
    started = time.monotonic()
    p = subprocess.Popen([a.velorin, "--follow", "--json"], cwd=work, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=env, start_new_session=True)
    lines, arrived = [], []
    try:
        while len(lines) < 3 and time.monotonic() - started < 60:
            ready, _, _ = select.select([p.stdout], [], [], 1)
            if ready:
                line = p.stdout.readline()
                if not line:
                    break
                lines.append(line)
                arrived.append(time.monotonic() - started)
    finally:
        os.killpg(p.pid, signal.SIGTERM)
        out, err = p.communicate(timeout=20)
    check(p.returncode == 0, f"--follow --json: status {p.returncode} {err!r}")
    lines += out.splitlines(keepends=True)
    check(len(arrived) == 3, f"--follow --json: {len(arrived)} readings in 60 s")
    ticks = [json.loads(line) for line in lines]
    for i, t in enumerate(ticks):
        valid(t, f"--follow line {i + 1}")
    for i, (t, when) in enumerate(zip(ticks, arrived)):
        ut = datetime.datetime.fromisoformat(t["time"]["ut"].replace("Z", "+00:00"))
        since = (ut - t0).total_seconds()
        check(4 * i <= since < 4 * (i + 1) and since <= when,
              f"--follow reading {i + 1} at T0 + {since} s: wanted from {4 * i} s to under "
              f"{4 * (i + 1)} s, and not after it was read ({when:.2f} s)")

    r = run(work, "2026-12-21 13:05:07", "--json")
    check(r.returncode == 2 and b"--json goes with --print or --follow" in r.stderr,
          f"--json alone: {r.returncode} {r.stderr!r}")

    # The settings file: read, its bad line named, the options over it.
    config = os.path.join(root, "config")
    os.makedirs(os.path.join(config, "velorin"))
    with open(os.path.join(config, "velorin", "velorin.conf"), "w") as f:
        f.write("# mine\nhouses = koch\norb.trine = 2\norb.sextile = lots\nmode = default\n")
    r = run(work, "2026-12-21 13:05:07", "--print", "--json", config=config)
    obj = json.loads(r.stdout)
    check(obj["houses"] == "koch", f"settings: houses {obj['houses']}")
    check(all(x["orb"] <= 2 for x in obj["aspects"]
              if x["aspect"] == "trine" and x["b"] not in ("MC", "Asc")), "settings: trine orb")
    check(b"velorin.conf line 4: orb.sextile needs degrees from 0 to 30, not 'lots'" in r.stderr,
          f"settings notice: {r.stderr!r}")
    r = run(work, "2026-12-21 13:05:07", "--print", "--json", "--houses", "campanus", config=config)
    check(json.loads(r.stdout)["houses"] == "campanus", "--houses over the settings")
finally:
    shutil.rmtree(root)

harness.finish(failures)

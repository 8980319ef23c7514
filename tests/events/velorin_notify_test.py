"""velorin --follow --notify against python3-dbusmock's notification daemon
on a private session bus, the clock under faketime across a Moon ingress:
one Notify with the event's summary within one tick of its instant; none
again after a restart within the minute (the state in XDG_STATE_HOME),
though a restart without that state sends it; a notice a lead time before
from the settings file; one summary for the events passed while the clock
was away (its wall clock jumping on); the window with the setting
notify = yes; and without a daemon or a bus one
notice while the clock goes on."""
import argparse
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "x11"))
import xvfb  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("--velorin", required=True)
ap.add_argument("--table", required=True)
ap.add_argument("--help-library", required=True)
a = ap.parse_args()
failures = []
PY = "/usr/bin/python3"
LIBFAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def check(ok, msg):
    if not ok:
        failures.append(msg)


def local(dt):
    return dt.strftime("%Y-%m-%d %H:%M:%S")


root = tempfile.mkdtemp(prefix="velorin-notify-")
procs = []
try:
    work = os.path.join(root, "w")
    os.mkdir(work)
    shutil.copy(a.table, os.path.join(work, "TABLE.LBR"))
    shutil.copy(a.help_library, os.path.join(work, "Velorin.Hlp"))
    with open(os.path.join(work, "Velorin.Dat"), "w") as f:
        f.write("5\n71W04\n42N21\n")

    # The first Moon ingress of the span, at the site's fixed UT-5.
    r = subprocess.run([a.velorin, "--events", "2026-12-21", "2026-12-23", "--kinds", "ingress",
                        "--format", "json"], cwd=work, capture_output=True, text=True, timeout=60)
    moon = [json.loads(l) for l in r.stdout.splitlines() if '"Moon"' in l][0]
    summary = f"Moon enters {moon['sign']}"
    instant = datetime.datetime.strptime(moon["local"][:19], "%Y-%m-%dT%H:%M:%S")

    # The private bus and the mock daemon recording each Notify.
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                            f"--address=unix:path={root}/bus"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    procs.append(bus)
    address = bus.stdout.readline().strip()
    log = os.path.join(root, "notify.log")
    mock = subprocess.Popen([PY, "-m", "dbusmock", "--session", "-t", "notification_daemon", "-l", log],
                            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs.append(mock)
    for _ in range(50):
        if os.path.exists(log):
            break
        time.sleep(0.1)
    time.sleep(0.5)

    def notifies():
        with open(log) as f:
            return [l for l in f if " Notify " in l]

    def clock(start, ticks, state, bus_address=address, config=None, timestamp_file=None,
              window=None):
        """velorin --follow --notify with its wall clock at start (local
        time), stopped after about ticks ticks; (status, stdout, stderr,
        the real time it started)."""
        # The system's zone that of the site (5 hours behind UT), as the
        # clock reads its local time from the system.
        env = dict(os.environ, TZ="EST5", DBUS_SESSION_BUS_ADDRESS=bus_address,
                   XDG_STATE_HOME=state, XDG_CONFIG_HOME=config or os.path.join(root, "noconf"),
                   FAKETIME_DONT_FAKE_MONOTONIC="1", LD_PRELOAD=LIBFAKETIME)
        env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        if timestamp_file:
            env.update(FAKETIME_TIMESTAMP_FILE=timestamp_file, FAKETIME_NO_CACHE="1")
        else:
            env["FAKETIME"] = "@" + local(start)
        t0 = time.time()
        if window:
            env["DISPLAY"] = window
        p = subprocess.Popen([a.velorin] if window else [a.velorin, "--follow", "--notify"],
                             cwd=work, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        procs.append(p)
        return p, t0, ticks

    def finish(run, between=None):
        p, t0, ticks = run
        if between:
            time.sleep(4.5)
            between()
            time.sleep(4 * ticks - 4.5)
        else:
            time.sleep(4 * ticks - 1)
        p.send_signal(signal.SIGTERM)
        out, err = p.communicate(timeout=20)
        return p.returncode, out, err, t0

    # Across the ingress: one Notify of it, within a tick of its instant.
    state = os.path.join(root, "state")
    before = len(notifies())
    status, out, err, t0 = finish(clock(instant - datetime.timedelta(seconds=6), 3, state))
    sent = notifies()[before:]
    ours = [l for l in sent if f'"{summary}"' in l]
    check(status == 0 and len(ours) == 1, f"one Notify of {summary!r}: {sent} {err!r}")
    if ours:
        lag = float(ours[0].split()[0]) - t0 - 6.0
        check(-0.5 < lag <= 4.5, f"Notify {lag:.1f} s after the instant")
        check('"velorin"' in ours[0] and f"at {instant:%H:%M:%S} (-05:00)" in ours[0],
              f"Notify's app name and body: {ours[0]!r}")
    check(os.path.exists(os.path.join(state, "velorin", "notified")), "state file kept")

    # A restart within the minute sends it no more; without the state it would.
    before = len(notifies())
    finish(clock(instant + datetime.timedelta(seconds=10), 2, state))
    check(len(notifies()) == before, f"after a restart: {notifies()[before:]}")
    finish(clock(instant + datetime.timedelta(seconds=10), 2, os.path.join(root, "fresh")))
    check(sum(f'"{summary}"' in l for l in notifies()[before:]) == 1,
          f"without the state: {notifies()[before:]}")

    # A lead time from the settings file: "In 1 minute: ..." a minute before.
    conf = os.path.join(root, "conf")
    os.makedirs(os.path.join(conf, "velorin"))
    with open(os.path.join(conf, "velorin", "velorin.conf"), "w") as f:
        f.write("notify.kinds = ingress\nnotify.lead = 1\n")
    before = len(notifies())
    finish(clock(instant - datetime.timedelta(seconds=64), 2, os.path.join(root, "lead"), config=conf))
    sent = notifies()[before:]
    check(len(sent) == 1 and f'"In 1 minute: {summary}"' in sent[0], f"lead notice: {sent}")

    # Away across the ingress (the wall clock jumps two minutes on after
    # the first tick): one summary of what passed, not each event.
    stamp = os.path.join(root, "faketime")
    with open(stamp, "w") as f:
        f.write("@" + local(instant + datetime.timedelta(seconds=-10)))

    def jump():
        with open(stamp, "w") as f:
            f.write("@" + local(instant + datetime.timedelta(seconds=120)))

    before = len(notifies())
    run = clock(None, 3, os.path.join(root, "away"), timestamp_file=stamp)
    status, out, err, t0 = finish(run, between=jump)
    sent = notifies()[before:]
    check(status == 0 and len(sent) == 1 and "events passed while the clock could not tell you" in sent[0]
          and summary in sent[0], f"one summary after the jump: {sent} {err!r}")

    # The window, told by the settings file: the same one Notify.
    with open(os.path.join(conf, "velorin", "velorin.conf"), "w") as f:
        f.write("notify = yes\n")
    with xvfb.Xvfb() as x:
        before = len(notifies())
        finish(clock(instant - datetime.timedelta(seconds=6), 3, os.path.join(root, "window"),
                     config=conf, window=x.display))
        sent = notifies()[before:]
        check(sum(f'"{summary}"' in l for l in sent) == 1, f"the window's notices: {sent}")

    # No daemon on the bus, or no bus: one notice, and the clock goes on.
    mock.send_signal(signal.SIGTERM)
    mock.wait(timeout=10)
    for addr, label in [(address, "no daemon"), (f"unix:path={root}/nobus", "no bus")]:
        status, out, err, _ = finish(clock(instant - datetime.timedelta(seconds=6), 3,
                                           os.path.join(root, label), bus_address=addr))
        lines = [l for l in err.splitlines() if "cannot send desktop notifications" in l]
        check(status == 0 and len(lines) == 1 and out.count("Sid Time") >= 2,
              f"{label}: status {status}, notices {lines}, {out.count('Sid Time')} readings")
finally:
    for p in procs:
        if p.poll() is None:
            p.kill()
            p.wait()
    shutil.rmtree(root, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
print("FAIL" if failures else "PASS")
sys.exit(1 if failures else 0)

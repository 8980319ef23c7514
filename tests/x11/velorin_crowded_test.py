"""A crowded chart in the real window: at Longyearbyen (78N13) on the
morning of the 2026-02-17 new moon four cusps fall on one degree, the Sun
and Moon, Saturn and Neptune stand close, and the labels and symbols are
spread apart. Under a private X server at 96 and 192 dpi the window started
with --at that moment shows, pel for pel, the headless --snapshot --at of
the same moment, whose boxes the wheel-layout checks keep apart."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import clock_dir  # noqa: E402
import xvfb  # noqa: E402

START = "2026-02-17 06:00:00"
ZONE = "UTC"
AT = "2026-02-17T06:00"
POLAR_SITE = "0\n15E39\n78N13\n"
TITLE = "Velorin - not now: 2026-02-17 .*"
SIGNS = ["Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"]

failures = []


def check(ok, msg):
    if not ok:
        failures.append(msg)


def longitude(text):
    """Degrees of a --print longitude such as "14Sg13.2'"."""
    return SIGNS.index(text[2:4]) * 30 + int(text[:2]) + float(text[4:-1]) / 60


def main():
    a = clock_dir.arguments()
    work = tempfile.mkdtemp(prefix="velorin-crowded-")
    try:
        clock_dir.prepare(work, a, START, ZONE)
        with open(os.path.join(work, "Velorin.Dat"), "w") as f:
            f.write(POLAR_SITE)
        env = clock_dir.clock_env(ZONE)

        # The moment is as crowded as this test is about.
        r = subprocess.run(["faketime", START, a.velorin, "--at", AT, "--print"], cwd=work,
                           env=env, capture_output=True, text=True)
        rows = dict(line.split("\t") for line in r.stdout.splitlines()[1:])
        # A cusp's label stands at both ends of its line: folded onto one half.
        cusps = [longitude(rows[k]) % 180 for k in ("MC", "11th House", "12th House", "3rd House")]
        check(max(cusps) - min(cusps) < 1, f"cusps {cusps} are not within a degree")
        for p, q in (("Sun", "Moon"), ("Saturn", "Neptune")):
            check(abs(longitude(rows[p]) - longitude(rows[q])) < 5, f"{p} and {q} far apart")

        for dpi in (96, 192):
            snap = os.path.join(work, f"crowded-{dpi}.png")
            r = subprocess.run(["faketime", START, a.velorin, "--at", AT, "--snapshot", snap,
                                "--dpi", str(dpi)], cwd=work, env=env, capture_output=True,
                               text=True)
            check(r.returncode == 0, f"snapshot at {dpi} dpi: {r.returncode} {r.stderr}")
            if r.returncode != 0:
                continue
            ew, eh, want = xvfb.read_image(snap)
            # A screen large enough for the window at 192 dpi.
            with xvfb.Xvfb(width=2560, height=1600, dpi=dpi) as x:
                env_x = dict(env, DISPLAY=x.display, FAKETIME_DONT_FAKE_MONOTONIC="1")
                clock = subprocess.Popen(["faketime", START, a.velorin, "--at", AT], cwd=work,
                                         env=env_x, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, text=True)
                try:
                    wid = xvfb.find_window(x.display, TITLE)
                    check(wid is not None, f"{dpi} dpi: no window titled for the moment")
                    if wid is None:
                        continue
                    # Until the first paint is on the screen, at most 10 s.
                    differ = None
                    for _ in range(50):
                        time.sleep(0.2)
                        sw, sh, shot = xvfb.read_image(wid, x.display)
                        if (sw, sh) != (ew, eh):
                            continue
                        differ = sum(1 for i in range(0, len(shot), 3)
                                     if shot[i:i + 3] != want[i:i + 3])
                        if differ == 0:
                            break
                    if differ is None:
                        check(False, f"{dpi} dpi: the window is {sw}x{sh}, its snapshot {ew}x{eh}")
                    else:
                        print(f"{dpi} dpi: {differ} pels differ from the snapshot")
                        check(differ == 0, f"{dpi} dpi: the window differs from its snapshot in "
                              f"{differ} pels")
                    if a.keep:
                        subprocess.run(["import", "-display", x.display, "-window", str(wid),
                                        os.path.join(a.keep, f"crowded-window-{dpi}.png")])
                        shutil.copy(snap, a.keep)
                    status = xvfb.close_and_wait(x.display, wid, clock)
                    check(status == 0, f"{dpi} dpi: velorin ended with status {status}")
                finally:
                    clock_dir.reap(clock)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    clock_dir.finish(failures)


if __name__ == "__main__":
    main()

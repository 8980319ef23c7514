"""The site file edited under a running clock (--follow), with and without
cubiprep run in between: the zone's name changed, its number changed, the
coordinates changed. The clock's time stands still (libfaketime reads a
frozen moment from a file), so that every reading can be compared with a
fresh start's at the same moment: from the tick that sees the edit on, each
reading (clock time, chart and bodies) is exactly a fresh start's with the
new site, and the Cubic.Eph left behind is the one cubiprep takes for the
new site's. A site file that can no longer be read keeps the last site,
with a notice."""
import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_support"))
import harness  # noqa: E402

# Frozen, in the system's zone (UTC); later than the files' real times,
# which the programs see as they are (NO_FAKE_STAT).
MOMENT = "2027-06-21 10:00:00"
ROWS = [
    # (what, site before, site after)
    ("zone name changed", "Europe/Berlin\n13E24\n52N31\n", "Australia/Sydney\n13E24\n52N31\n"),
    ("zone number changed", "5\n71W14\n42N23\n", "4\n71W14\n42N23\n"),
    ("coordinates changed", "5\n71W14\n42N23\n", "5\n0W10\n51N30\n"),
]

failures = []


def check(ok, msg):
    if not ok:
        failures.append(msg)


def env_for(a, moment_file):
    env = dict(os.environ, TZ="UTC", LD_PRELOAD=a.libfaketime, FAKETIME_TIMESTAMP_FILE=moment_file,
               FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1",
               FAKETIME_DISABLE_SHM="1")
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    for name in ("FAKETIME", "FAKETIME_SHARED"):
        env.pop(name, None)
    return env


def prepared(root, name, a, site):
    d = os.path.join(root, name)
    os.mkdir(d)
    shutil.copy(a.table, os.path.join(d, "TABLE.LBR"))
    with open(os.path.join(d, "Velorin.Dat"), "w") as f:
        f.write(site)
    return d


class Follow:
    """velorin --follow in d; readings() gives the next reading's text."""

    def __init__(self, a, d, env):
        self.p = subprocess.Popen([a.velorin, "--follow"], cwd=d, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, start_new_session=True)
        self.buf = b""

    def reading(self, timeout=15):
        end = time.monotonic() + timeout
        while b"\n\n" not in self.buf:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.p.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.p.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buf += chunk
        text, self.buf = self.buf.split(b"\n\n", 1)
        return text.decode()

    def stop(self):
        os.killpg(self.p.pid, signal.SIGTERM)
        _, err = self.p.communicate(timeout=20)
        return err.decode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--cubiprep", required=True)
    ap.add_argument("--table", required=True)
    ap.add_argument("--libfaketime", required=True)
    a = ap.parse_args()
    root = tempfile.mkdtemp(prefix="velorin-follow-")
    try:
        moment_file = os.path.join(root, "moment")
        with open(moment_file, "w") as f:
            f.write(MOMENT + "\n")
        env = env_for(a, moment_file)

        def fresh(site, name):
            """A fresh start's reading with site, in a directory of its own."""
            d = prepared(root, name, a, site)
            r = subprocess.run([a.velorin, "--print"], cwd=d, env=env, capture_output=True,
                               timeout=60)
            return r.stdout.decode().rstrip("\n")

        for n, (what, before, after) in enumerate(ROWS):
            want_before = fresh(before, f"fresh-before{n}")
            want_after = fresh(after, f"fresh-after{n}")
            check(want_before != want_after, f"{what}: the two sites read alike")
            for cubiprep in (False, True):
                row = f"{what}{', cubiprep run' if cubiprep else ''}"
                d = prepared(root, f"row{n}{int(cubiprep)}", a, before)
                subprocess.run([a.cubiprep], cwd=d, env=env, capture_output=True, timeout=60)
                clock = Follow(a, d, env)
                try:
                    first = clock.reading()
                    check(first == want_before, f"{row}: first reading\n{first}\nnot\n{want_before}")
                    with open(os.path.join(d, "Velorin.Dat"), "w") as f:
                        f.write(after)
                    if cubiprep:
                        subprocess.run([a.cubiprep], cwd=d, env=env, capture_output=True,
                                       timeout=60)
                    for k in (1, 2):
                        got = clock.reading()
                        check(got == want_after,
                              f"{row}: reading {k} after the edit\n{got}\nnot\n{want_after}")
                finally:
                    err = clock.stop()
                check("Traceback" not in err, f"{row}: {err}")
                r = subprocess.run([a.cubiprep], cwd=d, env=env, capture_output=True, timeout=60)
                check(r.stdout == b"Cubic is up-to-date\n",
                      f"{row}: cubiprep does not take the Cubic.Eph left for the new site: "
                      f"{r.stdout.decode()[:200]}")
                print(f"{row}: done")

        # A site file made unreadable: the last site stays, and it says so once.
        if os.geteuid() == 0 and os.path.exists("/usr/bin/setpriv"):
            d = prepared(root, "unreadable", a, ROWS[1][1])
            os.chmod(d, 0o777)
            os.chmod(root, 0o755)  # the frozen moment readable by nobody
            nobody = ["/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
            # libfaketime preloaded into the clock alone, not into setpriv,
            # whose shared memory the clock as nobody could not open.
            plain = {k: v for k, v in env.items() if k != "LD_PRELOAD"}
            p = subprocess.Popen(nobody + ["/usr/bin/env", "LD_PRELOAD=" + a.libfaketime,
                                           a.velorin, "--follow"], cwd=d, env=plain,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 start_new_session=True)
            clock = Follow.__new__(Follow)
            clock.p, clock.buf = p, b""
            try:
                first = clock.reading()
                os.chmod(os.path.join(d, "Velorin.Dat"), 0)
                for k in (1, 2):
                    got = clock.reading()
                    check(got == first, f"unreadable site: reading {k}\n{got}\nnot\n{first}")
            finally:
                err = clock.stop()
            phrase = ("velorin: cannot read Velorin.Dat: Permission denied; the clock keeps the "
                      "site it read before.")
            check(err.count(phrase) == 1, f"unreadable site: {err!r}")
            print("unreadable site: done")
        else:
            print("unreadable site: skipped, needs root and setpriv")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    harness.finish(failures)


if __name__ == "__main__":
    main()

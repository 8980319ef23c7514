"""The faces the clock draws with are the system's choice: every font file
velorin opens for a snapshot (the window's picture, at 96 and 192 dpi, and
with the details view) is the file that the system's fontconfig set-up,
rules and all (fc-match), names for one of the clock's faces (Liberation
Mono, Sans and Serif in their weights). The clock looks its faces up among
the font directories alone, to start sooner; this holds it to the same
files. The runs read font caches made for the test in its own home, so no
font scan (which opens every font file) lands in them."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

SITE = "5\n71W14\n42N23\n"
RUNS = [
    ("the window at 96 dpi", []),
    ("the window at 192 dpi", ["--dpi", "192"]),
    ("the details view", ["--details"]),
]
# The clock's faces: family and fontconfig weight (regular 80, bold 200).
FACES = [("Liberation Mono", 80), ("Liberation Mono", 200), ("Liberation Sans", 80),
         ("Liberation Sans", 200), ("Liberation Serif", 80)]


def own_home(root):
    """A home whose ~/.cache/fontconfig holds caches of the font directories."""
    home = os.path.join(root, "home")
    cache = os.path.join(home, ".cache", "fontconfig")
    os.makedirs(cache)
    config = os.path.join(root, "fonts-cache.conf")
    with open(config, "w") as f:
        f.write("<fontconfig><dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
                f"<cachedir>{cache}</cachedir></fontconfig>\n")
    subprocess.run(["fc-cache"], env=dict(os.environ, FONTCONFIG_FILE=config, HOME=home),
                   check=True, capture_output=True)
    return dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"))


def opened_fonts(velorin, args, cwd, env):
    trace = os.path.join(cwd, "trace")
    env = dict(env)
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace, velorin,
                    "--at", "2026-12-21T10:00", "--snapshot", os.path.join(cwd, "s.png")] + args,
                   cwd=cwd, env=env, check=True, capture_output=True, timeout=60)
    files = set()
    for line in open(trace):
        m = re.search(r'"([^"]+\.(?:ttf|otf|pfb|pcf(?:\.gz)?))"[^=]*= \d', line)
        if m:
            files.add(os.path.realpath(m.group(1)))
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--velorin", required=True)
    ap.add_argument("--table", required=True)
    a = ap.parse_args()
    failures = []
    root = tempfile.mkdtemp(prefix="velorin-fonts-")
    try:
        env = own_home(root)
        chosen = {}
        for family, weight in FACES:
            path = subprocess.run(["fc-match", "--format", "%{file}", f"{family}:weight={weight}"],
                                  env=env, capture_output=True, text=True, check=True).stdout
            chosen[os.path.realpath(path)] = f"{family}:weight={weight}"
        work = os.path.join(root, "w")
        os.mkdir(work)
        shutil.copy(a.table, work)
        with open(os.path.join(work, "Velorin.Dat"), "w") as f:
            f.write(SITE)
        for what, args in RUNS:
            files = opened_fonts(a.velorin, args, work, env)
            if len(files) < 2:
                failures.append(f"{what}: opened {sorted(files)}, wanted the window's faces")
            for path in sorted(files - set(chosen)):
                failures.append(f"{what}: drew with {path}, which the system names for none "
                                f"of the faces ({', '.join(sorted(chosen.values()))})")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print("PASS" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

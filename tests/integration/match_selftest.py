#!/usr/bin/env python3
"""Checks that the match runner notices each kind of engine fault: it plays one
short game against a relay engine that misbehaves in a chosen way and expects
the matching fault class and a non-zero exit status (zero for the sound relay).

  match_selftest.py [path/to/match.py]
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MATCH = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "tools", "match.py")
FAKE = os.path.join(HERE, "fake_engine.py")
PROMOTION = None  # openings file written by main

# mode, extra match options, expected fault kind and a text of its report line
# (None: a clean match)
CASES = [
    ("none", ["--ponder", "--isready-probe", "--check-pv"], None, None),
    ("illegal", [], "illegal", "illegal move 'a1a1'"),
    ("slow", [], "time", "on the clock"),
    ("crash", [], "crash", "exited with status 3 in the game"),
    ("hang", [], "hang", "no bestmove"),
    ("early-ponder", ["--ponder"], "protocol", "bestmove while pondering"),
    ("ignore-stop", ["--ponder"], "hang", "of stop"),
    ("garbage", [], "protocol", "malformed line: 'hello there'"),
    ("noready", [], "protocol", "no readyok"),
    ("badponder", [], "protocol", "ponder move a1a1 is illegal"),
    ("badinfo", [], "protocol", "'depth' without a number"),
    ("stderr", [], "stderr", "wrote to standard error"),
    ("badexit", [], "crash", "exit status 7 after quit"),
    ("unasked", [], "protocol", "bestmove without go"),
    # read and reported, but no illegal move: the game goes on to the end
    ("upper 1", ["--openings", "{promotion}"], "protocol", "promotion letter in upper case"),
]


def run(case):
    mode, extra, expected, text = case
    if " " not in mode:
        mode += " 3"
    extra = [PROMOTION if arg == "{promotion}" else arg for arg in extra]
    cmd = [sys.executable, MATCH, "--engine1", "%s %s" % (FAKE, mode),
           "--engine2", "/usr/games/stockfish", "--engine2-option", "Skill Level=0",
           "--games", "1", "--tc", "1+0.05", "--max-moves", "12",
           "--hang-margin", "2", "--ready-timeout", "3", "--quiet"] + extra
    workdir = tempfile.mkdtemp(prefix="quolm-selftest-")  # kept by the runner after faults
    try:
        proc = subprocess.run(cmd + ["--workdir", workdir], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=120)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    found = re.search(r"^Faults: (\d+)(?: \((.*)\))?$", proc.stdout, re.M)
    kinds = {}
    if found and found.group(2):
        for part in found.group(2).split(", "):
            name, count = part.rsplit(" ", 1)
            kinds[name] = int(count)
    if "illegal" in kinds and expected != "illegal":
        ok = False
    elif expected is None:
        ok = proc.returncode == 0 and found is not None and found.group(1) == "0"
    else:
        ok = proc.returncode == 1 and expected in kinds and any(
            row.lstrip().startswith("[%s]" % expected) and text in row for row in proc.stdout.splitlines())
    return mode, ok, expected, kinds, proc


def main():
    global PROMOTION
    folder = tempfile.mkdtemp(prefix="quolm-selftest-")
    PROMOTION = os.path.join(folder, "promotion.epd")
    with open(PROMOTION, "w") as f:
        f.write("8/P6k/8/8/8/8/1p6/K7 w - - 0 1\n")
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=7) as pool:
        for mode, ok, expected, kinds, proc in pool.map(run, CASES):
            print("%-13s expected %-9s got %-30s %s" % (mode, expected or "nothing", kinds or "{}",
                                                       "ok" if ok else "FAILED"))
            if not ok:
                failures += 1
                print(proc.stdout[-3000:])
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

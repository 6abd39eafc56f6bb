#!/usr/bin/env python3
"""Checks tools/uci_fuzz.py: against a relay engine that misbehaves in a chosen
way it must find the fault (exit status 1, the fault named), against the sound
relay none; then a short session with the engine itself must find none.

  match_uci_fuzz.py ENGINE [path/to/uci_fuzz.py [REFEREE]]
"""

import concurrent.futures
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINE = sys.argv[1]
FUZZ = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "tools", "uci_fuzz.py")
REFEREE = sys.argv[3] if len(sys.argv) > 3 else "/usr/games/stockfish"
FAKE = os.path.join(HERE, "fake_engine.py")

# relay mode (None: the engine itself), seconds, the text of the expected fault
# (None: no fault)
CASES = [
    ("none", 3, None),
    ("illegal", 3, "illegal 'bestmove a1a1'"),
    ("early-ponder", 3, "bestmove before stop or ponderhit"),
    ("noready", 3, "0 readyok for"),
    ("crash", 3, "the engine ended (status 3)"),
    ("badexit", 3, "exit status 7 after quit"),
    ("stderr", 3, "wrote to standard error"),
    (None, 5, None),
]


def run(case):
    mode, seconds, expected = case
    engine = ENGINE if mode is None else "%s %s %s 3" % (sys.executable, FAKE, mode)
    proc = subprocess.run([sys.executable, FUZZ, engine, "--seconds", str(seconds), "--seed", "7",
                           "--referee", REFEREE],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=150)
    if expected is None:
        ok = proc.returncode == 0 and "no fault" in proc.stdout
    else:
        ok = proc.returncode == 1 and ("fault: " + expected) in proc.stdout
    return mode or "the engine", ok, expected, proc.stdout


def main():
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(CASES)) as pool:
        for name, ok, expected, output in pool.map(run, CASES):
            print("%-13s expected %-40s %s" % (name, expected or "no fault", "ok" if ok else "FAILED"))
            if not ok:
                failures += 1
                print(output)
    print("match_uci_fuzz:", "ok" if not failures else "%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

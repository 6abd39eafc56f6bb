#!/usr/bin/env python3
"""Checks that the match runner notices each kind of engine fault: it plays one
short game against a relay engine that misbehaves in a chosen way and expects
the matching fault class and a non-zero exit status (zero for the sound relay).
Chess960 games are played too: one from a random start position, and one from a
position where castling mates, to see the castling written as the king taking
its rook to the engines and as O-O-O# in the PGN, with the start position in
either spelling of the castling field.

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
    ("none", ["--variant", "chess960", "--ponder", "--check-pv"], None, None),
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


# The time a move may exceed the clock by: Stockfish behind the relay overruns
# its 1+0.05 clock by some 60 ms on a busy machine, and the slow relay by 300.
LAG_MS = 150

# The relays whose fault ends the game: it is listed under the game's line too,
# as it comes.
GAME_ENDING = ("illegal", "slow", "crash", "hang")


# Chess960: White mates at once by castling queenside (king b1, rook a1: the king
# goes to c1, the rook to d1); the castling field as each spelling writes it.
CASTLING_MATE = "2rkr3/2p1p3/8/8/8/8/8/RK6 w %s - 0 1"
CASTLING_SPELLINGS = [("xfen", "Q"), ("shredder", "A")]


def play(mode, extra):
    if " " not in mode:
        mode += " 3"
    cmd = [sys.executable, MATCH, "--engine1", "%s %s" % (FAKE, mode),
           "--engine2", "/usr/games/stockfish", "--engine2-option", "Skill Level=0",
           "--games", "1", "--tc", "1+0.05", "--max-moves", "12",
           "--hang-margin", "2", "--ready-timeout", "3", "--lag-ms", str(LAG_MS)] + extra
    workdir = tempfile.mkdtemp(prefix="quolm-selftest-")  # kept by the runner after faults
    try:
        return subprocess.run(cmd + ["--workdir", workdir], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=120)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def run(case):
    mode, extra, expected, text = case
    extra = [PROMOTION if arg == "{promotion}" else arg for arg in extra]
    proc = play(mode, extra)
    if "--variant" in extra:
        mode += " (%s)" % extra[extra.index("--variant") + 1]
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
        if mode in GAME_ENDING:
            live = proc.stdout.split("\nMatch: ")[0]
            ok = ok and re.search(r"^Game 1 \(1/1\): .*\n(?:  \[.*\n)*  \[%s\] .*\(game 1, ply \d+\): .*%s"
                                  % (expected, re.escape(text)), live, re.M) is not None
    return mode, ok, expected, kinds, proc.stdout


def castling_mate(spelling):
    """A Chess960 game from CASTLING_MATE given in Shredder-FEN, its castling field
    sent in the spelling asked for; returns (name, ok, what is missing, output)."""
    name, field = spelling
    folder = tempfile.mkdtemp(prefix="quolm-selftest-")
    try:
        openings, games, log = (os.path.join(folder, n) for n in ("start.epd", "games.pgn", "games.log"))
        with open(openings, "w") as f:
            f.write(CASTLING_MATE % "A" + "\n")
        proc = play("none", ["--variant", "chess960", "--castling-field", name, "--openings", openings,
                             "--pgn", games, "--log", log])
        with open(games) as f:
            text = f.read()
        with open(log) as f:
            lines = f.read()
    except OSError as exc:
        return "castling mate (%s)" % name, False, [str(exc)], ""
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    fen = CASTLING_MATE % field
    wanted = {
        "a clean match": proc.returncode == 0 and re.search(r"^Faults: 0$", proc.stdout, re.M) is not None,
        "the Variant tag": '[Variant "Chess960"]' in text,
        "the FEN tag": '[FEN "%s"]' % fen in text,
        "the castling mate": re.search(r"^1\. O-O-O# \{.*\} \{White mates\} 1-0$", text, re.M) is not None,
        "UCI_Chess960 for both engines": len(re.findall(r"> setoption name UCI_Chess960 value true$",
                                                        lines, re.M)) == 2,
        "the start position": re.search(r"engine1\S* > position fen %s$" % re.escape(fen), lines, re.M)
        is not None,
        "the king taking its rook": re.search(r"engine1\S* < bestmove b1a1\b", lines) is not None,
    }
    missing = [what for what, seen in wanted.items() if not seen]
    return "castling mate (%s)" % name, not missing, missing, proc.stdout + text


def main():
    global PROMOTION
    folder = tempfile.mkdtemp(prefix="quolm-selftest-")
    PROMOTION = os.path.join(folder, "promotion.epd")
    with open(PROMOTION, "w") as f:
        f.write("8/P6k/8/8/8/8/1p6/K7 w - - 0 1\n")
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=7) as pool:
        mates = [pool.submit(castling_mate, spelling) for spelling in CASTLING_SPELLINGS]
        for mode, ok, expected, kinds, output in pool.map(run, CASES):
            print("%-13s expected %-9s got %-30s %s" % (mode, expected or "nothing", kinds or "{}",
                                                       "ok" if ok else "FAILED"))
            if not ok:
                failures += 1
                print(output[-3000:])
        for job in mates:
            name, ok, missing, output = job.result()
            print("%-25s %s" % (name, "ok" if ok else "FAILED, missing: " + ", ".join(missing)))
            if not ok:
                failures += 1
                print(output[-3000:])
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

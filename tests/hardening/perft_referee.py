#!/usr/bin/env python3
"""Move counts of the engine against a reference engine.

    perft_referee.py ENGINE REFEREE POSITIONS DEPTH

For every FEN of the POSITIONS file (one per line) the engine counts the leaves
of the move tree with "setboard" and "perft DEPTH", the reference engine (a UCI
engine: "position fen", "go perft DEPTH") does the same, and the counts must be
equal. The positions come from random games and from the inputs the FEN fuzz
target found, plus the cases of faults found before (castling rights after a
rook capture or a rook move, en passant).
"""
import os
import re
import subprocess
import sys
import tempfile

HEADER = "-----------------------\n depth   nodes \n-----------------------\n"


def engine_counts(engine, fens, depth):
    lines = "".join(f"setboard {fen}\nperft {depth}\n" for fen in fens) + "quit\n"
    with tempfile.TemporaryDirectory() as work:
        out = subprocess.run([engine], input=lines, capture_output=True, text=True,
                             cwd=work, timeout=600).stdout
    counts = []
    for block in out.split(HEADER)[1:]:
        rows = re.findall(r"^ +(\d+)   (\d+)$", block, re.M)
        counts.append(int(rows[-1][1]) if rows and int(rows[-1][0]) == depth else None)
    return counts


def referee_counts(referee, fens, depth):
    lines = "".join(f"position fen {fen}\ngo perft {depth}\n" for fen in fens) + "quit\n"
    out = subprocess.run([referee], input=lines, capture_output=True, text=True,
                         timeout=600).stdout
    return [int(n) for n in re.findall(r"^Nodes searched: (\d+)$", out, re.M)]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    engine, referee, positions = (os.path.abspath(a) for a in sys.argv[1:4])
    depth = int(sys.argv[4])
    with open(positions) as f:
        fens = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    mine = engine_counts(engine, fens, depth)
    theirs = referee_counts(referee, fens, depth)
    if len(mine) != len(fens) or len(theirs) != len(fens):
        print(f"expected {len(fens)} counts, got {len(mine)} from the engine and "
              f"{len(theirs)} from the referee")
        return 1
    differ = [(fen, a, b) for fen, a, b in zip(fens, mine, theirs) if a != b]
    for fen, a, b in differ:
        print(f"{fen}: engine {a}, referee {b}")
    print(f"perft {depth} of {len(fens)} positions: {len(fens) - len(differ)} equal, "
          f"{len(differ)} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

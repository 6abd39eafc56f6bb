#!/usr/bin/env python3
"""Makes test positions of tablebase endings: won ones and drawn ones.

    tools/tb_positions.py ENGINE TABLES --won N --drawn N [--seed S] > FILE

Draws random legal positions (as tools/tb_check.py makes them, half-move clock
0) of the materials below and asks the engine's console command "tb" for their
results. A won position is a win for the side to move within the fifty-move
rule that is at least 20 moves from mate: without pawns, it takes at least 39
plies to the next capture (a mate can come no sooner); with pawns, whose moves
end the count, stockfish (without tables) finds no mate in 20 moves or fewer
searching 18 plies. A drawn position is a draw for the side to move in which at
least a third of its legal moves lose. Each is written as FEN
with White the side to move (a position with Black to move is written with the
colours exchanged and the board mirrored), won ones first, the materials taking
turns. Prints the FENs, one per line.
"""
import argparse
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tb_check import class_of_text, random_position, stockfish_score  # noqa: E402

WON = ["KQvKR", "KRvKB", "KRvKN", "KQvKN", "KQvKB", "KBNvK", "KBBvK", "KQvKP", "KPvKP", "KRvKP", "KPvK",
       "KPPvK"]
DRAWN = ["KRvKB", "KRvKN", "KQvKQ", "KRvKR", "KPvKP", "KBvKP", "KNvKP", "KRvKP", "KQvKP", "KPvK", "KQvKR",
         "KBPvK"]
MIN_WON_DTZ = 39


def white_to_move(fen):
    """The same position with White to move: mirrored, colours exchanged."""
    board, side, castle, ep, fifty, number = fen.split()
    if side == "w":
        return fen
    rows = board.split("/")[::-1]
    board = "/".join(r.swapcase() for r in rows)
    if ep != "-":
        ep = ep[0] + str(9 - int(ep[1]))
    return " ".join([board, "w", castle, ep, fifty, number])


def results(engine, tables, fens):
    script = "tbpath %s\n" % tables + "".join("setboard %s\ntb\n" % f for f in fens) + "quit\n"
    out = subprocess.run([engine], input=script, capture_output=True, text=True, check=True).stdout
    return out.split("\n\n")[1:1 + len(fens)]


def far_from_mate(stockfish, fen):
    """Stockfish, searching 18 plies without tables, finds no mate in 20 moves or fewer."""
    score = stockfish_score(stockfish, fen, 18)
    return score is not None and not (score[0] == "mate" and 0 < score[1] <= 20)


def pick(engine, tables, rng, materials, count, keep):
    """count positions that keep() takes, the materials taking turns (a material
    of which a batch of candidates holds none is skipped in that round)."""
    found = []
    turn = 0
    while len(found) < count:
        material = materials[turn % len(materials)]
        turn += 1
        fens = []
        for _ in range(1000):
            fen = random_position(rng, [material])[0]
            board, side, castle, _, _, number = fen.split()
            fens.append(" ".join([board, side, castle, "-", "0", number]))
        for fen, block in zip(fens, results(engine, tables, fens)):
            lines = block.strip("\n").split("\n")
            if not lines[0].startswith(("White to move", "Black to move")) or len(lines) < 2:
                continue
            head = lines[0].split(": ", 1)[1]
            moves = [class_of_text(line.split(": ", 1)[1]) for line in lines[1:]]
            dtz = int(head.split("DTZ ")[1]) if "DTZ" in head else 0
            if keep(class_of_text(head), dtz, moves, fen):
                found.append(white_to_move(fen))
                break
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine")
    parser.add_argument("tables")
    parser.add_argument("--won", type=int, default=200)
    parser.add_argument("--drawn", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    engine, tables = os.path.abspath(args.engine), os.path.abspath(args.tables)
    won = pick(engine, tables, rng, WON, args.won,
               lambda cls, dtz, moves, fen: cls == 2 and dtz <= 100 and (
                   MIN_WON_DTZ <= dtz if "p" not in fen.split()[0].lower() else far_from_mate(args.stockfish, fen)))
    drawn = pick(engine, tables, rng, DRAWN, args.drawn,
                 lambda cls, dtz, moves, fen: cls == 0 and 3 * sum(m < 0 for m in moves) >= len(moves))
    for fen in won + drawn:
        print(fen)
    return 0


if __name__ == "__main__":
    sys.exit(main())

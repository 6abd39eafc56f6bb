#!/usr/bin/env python3
"""Makes balanced endgame openings of 6 to 8 men, for matches where the 3- and
4-man tables come into play.

    tools/tb_openings.py --count N [--seed S] [--stockfish PATH] > FILE

Draws random legal positions (as tools/tb_check.py makes them: either side to
move, no castling, half-move clock 0) of the materials below, with every pawn
on its second to fifth rank (seen from its own side), and keeps those that
stockfish, searching 12 plies without tables, scores within 80 centipawns of
equality and without a mate. The materials take turns. Prints the FENs, one per
line.
"""
import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tb_check import random_position, stockfish_score  # noqa: E402

MATERIALS = ["KRPvKRP", "KRPPvKRP", "KRPPvKRPP", "KQPvKQP", "KBPvKNP", "KBPPvKBP", "KNPPvKNP", "KRBvKRN",
             "KRNvKRP", "KPPPvKPP", "KRvKBPP", "KQvKRPP", "KBNPvKRP", "KRPvKBP"]
MAX_SCORE_CP = 80


def pawns_back(fen):
    """Every white pawn on ranks 2-5 and every black pawn on ranks 4-7."""
    rows = fen.split()[0].split("/")
    for index, row in enumerate(rows):
        rank = 8 - index
        if ("P" in row and not 2 <= rank <= 5) or ("p" in row and not 4 <= rank <= 7):
            return False
    return True


def balanced(stockfish, fen):
    score = stockfish_score(stockfish, fen, 12)
    return score is not None and score[0] == "cp" and abs(score[1]) <= MAX_SCORE_CP


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    found, turn = [], 0
    while len(found) < args.count:
        material = MATERIALS[turn % len(MATERIALS)]
        turn += 1
        for _ in range(200):
            fen = random_position(rng, [material])[0]
            board, side, castle, _, _, number = fen.split()
            fen = " ".join([board, side, castle, "-", "0", number])
            if pawns_back(fen) and balanced(args.stockfish, fen):
                found.append(fen)
                break
    for fen in found:
        print(fen)
    return 0


if __name__ == "__main__":
    sys.exit(main())

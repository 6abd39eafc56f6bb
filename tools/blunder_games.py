#!/usr/bin/env python3
"""Makes games with deliberate blunders, for checking the game analysis by hand
(not part of make test):

    tools/blunder_games.py --games 50 --out games.pgn [--stockfish PATH] [--seed N]

Stockfish plays both sides (MultiPV 8, a fixed number of nodes a move);
before each move, with probability --rate (default 0.06), the side to move
plays a blunder instead: a move picked at random among those of the 8 lines
Stockfish scores at least --drop centipawns (default 200) below its best,
else among all legal moves the one it scores lowest of a second look at 16
lines. Games start from the initial position with 4 random plies, end at a
mate, a stalemate or after 160 plies, and are written in coordinate moves;
pgn-extract then writes them in SAN (the blunders' plies are listed in each
game's "Blunders" tag).

The blunders the analysis of these games marks are checked against a deeper
search by tools/check_blunders.py.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from matchlib.uci_pipe import UciPipe  # noqa: E402


class Uci(UciPipe):
    def legal(self, fen, moves):
        self.position(fen, moves)
        self.send("go perft 1")
        out = self.wait("Nodes searched")
        return [l.split(":")[0] for l in out if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?:", l)]

    def position(self, fen, moves):
        base = f"fen {fen}" if fen else "startpos"
        self.send(f"position {base} moves {' '.join(moves)}" if moves else f"position {base}")

    def lines(self, fen, moves, go, multipv):
        self.send(f"setoption name MultiPV value {multipv}")
        self.position(fen, moves)
        self.send(go)
        best = {}
        for line in self.wait("bestmove"):
            m = re.search(r"multipv (\d+) score (cp|mate) (-?\d+).* pv (\S+)", line)
            if m and " upperbound" not in line and " lowerbound" not in line:
                kind, value = m.group(2), int(m.group(3))
                cp = value if kind == "cp" else (10000 - abs(value)) * (1 if value > 0 else -1)
                best[int(m.group(1))] = (m.group(4), cp)
        return [best[k] for k in sorted(best)]


def make_games(args):
    rng = random.Random(args.seed)
    sf = Uci(args.stockfish)
    out = []
    for g in range(args.games):
        moves, blunders = [], []
        for _ in range(4):
            legal = sf.legal(None, moves)
            moves.append(rng.choice(legal))
        result = "*"
        while len(moves) < 160:
            legal = sf.legal(None, moves)
            if not legal:
                sf.position(None, moves)
                sf.send("go depth 1")
                mated = any("score mate 0" in l for l in sf.wait("bestmove"))
                result = ("0-1" if len(moves) % 2 == 0 else "1-0") if mated else "1/2-1/2"
                break
            lines = sf.lines(None, moves, f"go nodes {args.nodes}", 8)
            if not lines:
                break
            move = lines[0][0]
            if len(moves) >= 8 and rng.random() < args.rate:
                bad = [m for m, cp in lines if cp <= lines[0][1] - args.drop]
                if not bad:
                    more = sf.lines(None, moves, f"go nodes {args.nodes}", 16)
                    bad = [more[-1][0]] if more and more[-1][1] <= lines[0][1] - args.drop else []
                if bad:
                    move = rng.choice(bad)
                    blunders.append(len(moves) + 1)
            moves.append(move)
        body = ""
        for i, m in enumerate(moves):
            if i % 2 == 0:
                body += f"{i // 2 + 1}. "
            body += m + " "
        out.append(f'[Event "Blunder game {g + 1}"]\n[Site "?"]\n[Date "2027.01.03"]\n[Round "{g + 1}"]\n'
                   f'[White "Stockfish"]\n[Black "Stockfish"]\n[Result "{result}"]\n'
                   f'[Blunders "{" ".join(map(str, blunders))}"]\n\n{body}{result}\n\n')
        print(f"game {g + 1}: {len(moves)} plies, blunders at plies {blunders}, {result}", file=sys.stderr)
    sf.quit()
    with tempfile.NamedTemporaryFile("w", suffix=".pgn", delete=False) as f:
        f.write("".join(out))
        lan = f.name
    subprocess.run([args.pgn_extract, "-s", "-Wsan", "-o", args.out, lan], check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--games", type=int, default=50)
    p.add_argument("--out", default="blunder_games.pgn")
    p.add_argument("--stockfish", default="/usr/games/stockfish")
    p.add_argument("--pgn-extract", default="/usr/games/pgn-extract")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--nodes", type=int, default=20000)
    p.add_argument("--rate", type=float, default=0.06)
    p.add_argument("--drop", type=int, default=200)
    args = p.parse_args()
    make_games(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())

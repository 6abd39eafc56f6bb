#!/usr/bin/env python3
"""Makes games with deliberate blunders, for checking the game analysis by hand
(not part of make test):

    tools/blunder_games.py --games 50 --out games.pgn [--stockfish PATH] [--seed N]
    tools/blunder_games.py --check ANNOTATED.pgn [--referee ENGINE] [--depth 18]

Making: Stockfish plays both sides (MultiPV 8, a fixed number of nodes a move);
before each move, with probability --rate (default 0.06), the side to move
plays a blunder instead: a move picked at random among those of the 8 lines
Stockfish scores at least --drop centipawns (default 200) below its best,
else among all legal moves the one it scores lowest of a second look at 16
lines. Games start from the initial position with 4 random plies, end at a
mate, a stalemate or after 160 plies, and are written in coordinate moves;
pgn-extract then writes them in SAN (the blunders' plies are listed in each
game's "Blunders" tag).

Checking: every move the analysis marked "??" is searched again by the
referee (--referee, default Stockfish; the engine itself is the referee whose
centipawns the model was fitted on) at --depth, from the position before it:
once for its best move and once for the move played (searchmoves). The drop
in expected score (with the engine's own model, src/eval/wdl_model.h,
re-computed here) must reach the blunder threshold; the moves where it does
not are listed.
"""
import argparse
import math
import random
import re
import subprocess
import sys
import tempfile


class Uci:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, prefix):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            line = line.strip()
            lines.append(line)
            if line.startswith(prefix):
                return lines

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

    def quit(self):
        self.send("quit")
        self.p.wait()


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


# The engine's model (src/eval/wdl_model.h), in floating point.
def expected(x, m, a0=161, a1=-111, b0=74, b1=35):
    m = max(0, min(78, m))
    x = max(-3000, min(3000, x))
    a, b = a0 + a1 * m / 78, b0 + b1 * m / 78
    w = 1 / (1 + math.exp(-(x - a) / b))
    l = 1 / (1 + math.exp(-(-x - a) / b))
    return w + (1 - w - l) / 2


def check_blunders(args):
    """The ?? moves of the annotated file, each with the FEN before it, checked deeper."""
    annotated = open(args.check).read()
    games = [g for g in re.split(r"\n(?=\[Event )", annotated) if g.strip()]
    sf = Uci(args.referee or args.stockfish)
    sf.send(f"setoption name Threads value {args.threads}")
    sf.send("setoption name OwnBook value false")
    checked, short = 0, []
    for game in games:
        name = re.search(r'\[Event "([^"]*)"\]', game).group(1)
        body = game.split("\n\n", 1)[1]
        while "(" in body:
            body = re.sub(r"\([^()]*\)", " ", body)
        body = re.sub(r"\{[^}]*\}", " ", body)
        sans = [t for t in body.split() if not re.match(r"^\d+\.+$", t) and t not in ("1-0", "0-1", "1/2-1/2", "*")]
        blunder_plies = [i for i, t in enumerate(sans) if t.endswith("??")]
        if not blunder_plies:
            continue
        # The FEN before each move and the move in coordinates, from pgn-extract.
        with tempfile.NamedTemporaryFile("w", suffix=".pgn", delete=False) as f:
            f.write(game + "\n")
            one = f.name
        uci = subprocess.run([args.pgn_extract, "-s", "--nocomments", "--novars", "-Wuci", one],
                             capture_output=True, text=True, check=True).stdout
        moves = [t for t in uci.split("\n\n", 1)[1].split() if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?$", t)]
        fen_tag = re.search(r'\[FEN "([^"]*)"\]', game)
        for ply in blunder_plies:
            history = moves[:ply]
            played = moves[ply]
            fen = fen_tag.group(1) if fen_tag else None
            sf.position(fen, history)
            sf.send(f"go depth {args.depth}")
            best_lines = [l for l in sf.wait("bestmove")]
            best = re.search(r"score (cp|mate) (-?\d+)", [l for l in best_lines if " score " in l and "bound" not in l][-1])
            sf.position(fen, history)
            sf.send(f"go depth {args.depth} searchmoves {played}")
            played_lines = sf.wait("bestmove")
            after = re.search(r"score (cp|mate) (-?\d+)", [l for l in played_lines if " score " in l and "bound" not in l][-1])

            def cp(m):
                v = int(m.group(2))
                return v if m.group(1) == "cp" else (10000 - abs(v)) * (1 if v > 0 else -1)

            # Material of the position before the move, from a FEN that pgn-extract gives.
            fens = subprocess.run([args.pgn_extract, "-s", "--fencomments", "--nocomments", "--novars", "-Wuci",
                                   one], capture_output=True, text=True, check=True).stdout
            fen_list = re.findall(r"\{ ?([^{}]*/[^{}]*) ?\}", fens)
            before_fen = (fen or "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w") if ply == 0 else fen_list[ply - 1]
            material = sum({"p": 1, "n": 3, "b": 3, "r": 5, "q": 9}.get(c.lower(), 0) for c in before_fen.split()[0])
            drop = expected(cp(best), material) - expected(cp(after), material)
            checked += 1
            label = f"{name}, ply {ply + 1} {sans[ply]}: best {cp(best)}, played {cp(after)}, drop {drop:.3f}"
            print(label, file=sys.stderr)
            if drop < 0.30:
                short.append(label)
    sf.quit()
    print(f"{checked} moves marked ?? checked at depth {args.depth}; {len(short)} lose less than the threshold")
    for s in short:
        print("  ", s)
    return 0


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
    p.add_argument("--check")
    p.add_argument("--referee", help="the engine of the deeper search (default: --stockfish)")
    p.add_argument("--depth", type=int, default=18)
    p.add_argument("--threads", type=int, default=4)
    args = p.parse_args()
    if args.check:
        return check_blunders(args)
    make_games(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the blunders of an analysed file against a deeper search (by hand,
not part of make test):

    tools/check_blunders.py ANNOTATED.pgn [--engine build/release/quolm]
                            [--depth 16] [--threads 4] [--hash 256] [--history]

ANNOTATED.pgn is what "quolm analyse" wrote. Every move of a main line marked
"??" is searched again by the engine (UCI, the book off, UCI_ShowWDL on) to
--depth from the position it was played in: once with every move, once with
the played move alone (searchmoves). The drop is the expected score (a win 1,
a draw one half) of the first search less that of the second, both as the
engine's wdl figures give it; the move is confirmed when the drop reaches the
blunder threshold, 0.30. The position is given by its FEN alone, so that only
the game's rules decide a repetition (a position before the root is then
unknown to the search; --history gives the whole game instead, whose every
earlier position the engine's search takes for a draw when it comes back).

Printed, for every "??": the game, the move, the evaluations the analysis wrote
before and after it (White's view), the deeper search's scores of the best
move and of the played move (the mover's view), their drop and whether it
confirms; then the counts and the time the deeper searches took.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from matchlib.uci_pipe import UciPipe  # noqa: E402

BLUNDER_DROP = 0.30
RESULTS = ("1-0", "0-1", "1/2-1/2", "*")


def main_line(movetext):
    """The main line's moves as (san, comment after it), variations left out."""
    moves, depth, i = [], 0, 0
    while i < len(movetext):
        c = movetext[i]
        if c == "{":
            end = movetext.index("}", i)
            if depth == 0 and moves and moves[-1][1] is None:
                moves[-1] = (moves[-1][0], movetext[i + 1:end])
            i = end + 1
        elif c == "(":
            depth += 1
            i += 1
        elif c == ")":
            depth -= 1
            i += 1
        elif c.isspace():
            i += 1
        else:
            j = i
            while j < len(movetext) and not movetext[j].isspace() and movetext[j] not in "{}()":
                j += 1
            token = movetext[i:j]
            token = re.sub(r"^\d+\.+", "", token)
            if depth == 0 and token and token not in RESULTS:
                moves.append((token, None))
            i = j
    return moves


def uci_moves_and_fens(game_text, pgn_extract):
    """The main line in coordinates and the FEN after each move, from pgn-extract."""
    with tempfile.NamedTemporaryFile("w", suffix=".pgn") as f:
        f.write(game_text + "\n")
        f.flush()
        out = subprocess.run([pgn_extract, "-s", "--fencomments", "--nocomments", "--novars", "-Wuci", f.name],
                             capture_output=True, text=True, check=True).stdout
    body = out.split("\n\n", 1)[1]
    pairs = re.findall(r"([a-h][1-8][a-h][1-8][qrbnQRBN]?)\s*\{\s*([^{}]*?)\s*\}", body)
    return [m.lower() for m, _ in pairs], [f for _, f in pairs]


class Engine(UciPipe):
    def __init__(self, path, threads, hash_mb):
        super().__init__(path)
        for name, value in (("Threads", threads), ("Hash", hash_mb), ("OwnBook", "false"), ("UCI_ShowWDL", "true")):
            self.send(f"setoption name {name} value {value}")
        self.send("isready")
        self.wait("readyok")

    def search(self, position, go):
        """(score text, expected score, first move) of the last exact line of the search."""
        self.send(position)
        self.send(go)
        last = None
        for line in self.wait("bestmove"):
            if " score " in line and " wdl " in line and "bound" not in line and " pv " in line:
                last = line
        m = re.search(r"score (cp|mate) (-?\d+) wdl (\d+) (\d+) (\d+).* pv (\S+)", last)
        score = m.group(2) if m.group(1) == "cp" else "#" + m.group(2)
        win, draw = int(m.group(3)), int(m.group(4))
        return score, (win + draw / 2) / 1000, m.group(6)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("annotated")
    p.add_argument("--engine", default="build/release/quolm")
    p.add_argument("--pgn-extract", default="/usr/games/pgn-extract")
    p.add_argument("--depth", type=int, default=16)
    p.add_argument("--movetime", type=int, help="search each for this many milliseconds instead of to --depth")
    p.add_argument("--threads", type=int, default=4)
    p.add_argument("--hash", type=int, default=256)
    p.add_argument("--history", action="store_true", help="give the engine the whole game, not the FEN alone")
    args = p.parse_args()

    text = open(args.annotated, encoding="utf-8").read()
    games = [g.strip() for g in re.split(r"\n(?=\[Event )", text) if g.strip()]
    engine = Engine(args.engine, args.threads, args.hash)
    limit = f"movetime {args.movetime}" if args.movetime else f"depth {args.depth}"
    checked, confirmed, unconfirmed = 0, 0, []
    started = time.monotonic()
    for game in games:
        name = re.search(r'\[Event "([^"]*)"\]', game).group(1)
        start_fen = re.search(r'\[FEN "([^"]*)"\]', game)
        start_fen = start_fen.group(1) if start_fen else None
        movetext = game.split("\n\n", 1)[1] if "\n\n" in game else ""
        line = main_line(movetext)
        marked = [k for k, (san, _) in enumerate(line) if san.endswith("??")]
        if not marked:
            continue
        uci, fens = uci_moves_and_fens(game, args.pgn_extract)
        if len(uci) != len(line):
            print(f"{name}: pgn-extract read {len(uci)} moves, the main line has {len(line)}", file=sys.stderr)
            return 1
        for k in marked:
            before = fens[k - 1] if k > 0 else start_fen
            if args.history:
                base = f"position fen {start_fen}" if start_fen else "position startpos"
                position = f"{base} moves {' '.join(uci[:k])}" if k > 0 else base
            else:
                position = f"position fen {before}" if before else "position startpos"
            engine.send("ucinewgame")
            best_score, best_expected, best_move = engine.search(position, f"go {limit}")
            played_score, played_expected, _ = engine.search(position, f"go {limit} searchmoves {uci[k]}")
            drop = best_expected - played_expected if best_move != uci[k] else 0.0
            checked += 1
            ok = drop >= BLUNDER_DROP - 1e-9
            confirmed += ok
            analysis_before = line[k - 1][1] if k > 0 else "-"
            label = (f"{name}, ply {k + 1} {line[k][0]}: analysis {{{analysis_before}}} -> {{{line[k][1]}}}; "
                     f"{limit}: best {best_move} {best_score}, played {played_score}, "
                     f"drop {drop:.3f} {'confirmed' if ok else 'NOT confirmed'}")
            print(label, flush=True)
            if not ok:
                unconfirmed.append(label)
    engine.quit()
    seconds = time.monotonic() - started
    print(f"{checked} moves marked ?? searched again, {limit}: {confirmed} confirmed, "
          f"{checked - confirmed} not ({seconds:.0f} s)")
    for u in unconfirmed:
        print("  ", u)
    return 0


if __name__ == "__main__":
    sys.exit(main())

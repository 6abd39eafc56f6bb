#!/usr/bin/env python3
"""Writes the Chess960 perft reference files, with every count taken from
Stockfish's "go perft" with UCI_Chess960 set.

  tools/chess960_perft.py [--jobs N] [--seed S] [--moved N] [FULL [SAMPLE]]

FULL (default tests/data/chess960_perft.epd) holds, one "FEN ;D1 n ;D2 n ..."
line each, in this order:
  - the 960 start positions by number, line n + 1 for start position n, the
    castling field as an interface sends it ("KQkq"), depths 1 to 5;
  - positions after random legal moves from random start positions, chosen to
    keep unusual castling rights (king and rook side by side, rook or king on
    the b or g file, one colour's rights or one right gone, an en-passant
    capture at hand, castling legal now, castling where the king stays or the
    rook crosses the king's square, castling blocked only by an attacked
    square, check with rights kept), the castling field as the rooks' files
    ("HAha"), depths 1 to 5 and 6 where that stays small;
  - hand-made positions for the corner cases of castling (an enemy rook in
    the corner behind a b-file rook, a castling that uncovers an attack on
    the king, king and rook swapping, ...) and their colour mirrors.
SAMPLE (default tests/data/chess960_perft_sample.epd) is a few dozen of those
lines at small depths, about half of the positions after moves spelt with the
other castling form (X-FEN, with a file letter where "K" or "Q" would name
another rook), for a quick run.

Every FEN is read back by Stockfish before it is counted: its own printing of
the position must give the same placement, side, castling rights and
en-passant square, so a line's rights are the rights that were counted.
"""

import argparse
import concurrent.futures
import os
import random
import sys
import threading

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from matchlib import chess960  # noqa: E402
from matchlib.chessrules import board_of  # noqa: E402
from matchlib.referee import DEFAULT_REFEREE, Referee  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
START_DEPTH = 5
MOVED_DEPTH = 5
# A position after moves also gets depth 6 when its depth-5 count is at most this.
DEEP_LIMIT = 2_000_000
# Sample lines: the deepest depth up to SAMPLE_DEPTH whose count stays within SAMPLE_NODES.
SAMPLE_DEPTH = 4
SAMPLE_NODES = 500_000
SAMPLE_START_NUMBERS = (0, 518, 959, 1, 105, 212, 357, 480, 621, 750, 888)

# Hand-made corner cases, White to move; each is also written colour-mirrored.
EDGE_POSITIONS = [
    # O-O-O would take the b1 rook off the a1 rook's line to c1
    "1r2k3/8/8/8/8/8/8/rR1K4 w Bb - 0 1",
    # the same with a knight in the corner: castling is legal
    "1r2k3/8/8/8/8/8/8/nR1K4 w Bb - 0 1",
    # king already on c1: the rook's departure alone uncovers the check
    "1r2k3/8/8/8/8/8/8/rRK5 w Bb - 0 1",
    # king on g1 stays for O-O, rook h1 goes to f1; O-O-O crosses the board
    "r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w HAha - 0 1",
    # king and rook swap squares (and the rook's f1 gives check)
    "r4k2/8/8/8/8/8/8/5KR1 w Ga - 0 1",
    # they would swap, but the rook's leaving g1 opens the g-file onto the king's destination
    "5kr1/8/8/8/8/8/8/5KR1 w Gg - 0 1",
    # the rook passes over the king's square (a1 to d1, king b1 to c1)
    "rk6/p7/8/8/8/8/P7/RK6 w Aa - 0 1",
    # a rook on the king's right that ends left of where it stood (c1 to f1)
    "1kr5/8/8/8/8/8/8/1KR5 w Cc - 0 1",
    # a knight attacks b1, which only the rook crosses: O-O-O is legal
    "3k3r/8/8/8/8/n7/8/R2K4 w Ah - 0 1",
    # a bishop attacks c1, the king's destination: O-O-O is not
    "3k3r/8/8/8/8/8/3b4/R2K4 w Ah - 0 1",
    # the rook's destination d1 is taken by another piece
    "3k3r/8/8/8/8/8/8/R1KN3R w AHh - 0 1",
    # two white rooks on the kingside: X-FEN needs the inner rook's letter
    "4k3/8/8/8/8/8/8/R2K1R1R w FA - 0 1",
    # castling gives check along the f-file
    "5k1r/8/8/8/8/8/8/4K2R w Hh - 0 1",
    # in check: no castling at all
    "7k/8/8/8/8/8/2r5/1RK1R3 w BE - 0 1",
    # en passant and castling both at hand
    "rk4r1/8/8/2pP4/8/8/8/RK4R1 w GAga c6 0 2",
]


def four_fields(fen):
    return " ".join(fen.split()[:4])


def epd_line(fen, counts):
    return four_fields(fen) + "".join(" ;D%d %d" % (d, n) for d, n in enumerate(counts, 1))


def mirror(fen):
    """The same position with the colours swapped and the board turned over."""
    fields = fen.split()
    placement = "/".join(reversed(fields[0].split("/"))).swapcase()
    side = "b" if fields[1] == "w" else "w"
    castling = "-" if fields[2] == "-" else "".join(sorted(fields[2].swapcase(), key=lambda c: (c.islower(), c)))
    ep = fields[3] if fields[3] == "-" else fields[3][0] + ("6" if fields[3][1] == "3" else "3")
    return " ".join([placement, side, castling, ep] + fields[4:])


class Castling:
    """The castling rights of a position (Shredder-FEN as Stockfish prints it)
    with the squares they concern."""

    def __init__(self, fen):
        fields = fen.split()
        self.fen = fen
        self.board = board_of(fen)
        self.side = fields[1]
        self.rights = []  # (colour, king square, rook square)
        for ch in "" if fields[2] == "-" else fields[2]:
            colour = "w" if ch.isupper() else "b"
            rank = "1" if colour == "w" else "8"
            king = next(sq for sq, p in self.board.items() if p == ("K" if colour == "w" else "k"))
            self.rights.append((colour, king, ch.lower() + rank))

    def moves(self, legal):
        """Legal castlings: a king taking its own rook."""
        out = []
        for mv in legal:
            piece, target = self.board.get(mv[:2], ""), self.board.get(mv[2:4], "")
            if piece.lower() == "k" and target.lower() == "r" and piece.isupper() == target.isupper():
                out.append(mv)
        return out

    @staticmethod
    def destinations(king, rook):
        kingside = rook[0] > king[0]
        rank = king[1]
        return ("g" if kingside else "c") + rank, ("f" if kingside else "d") + rank

    def path_clear(self, king, rook):
        king_to, rook_to = self.destinations(king, rook)
        files = set()
        for a, b in ((king, king_to), (rook, rook_to)):
            lo, hi = sorted((a[0], b[0]))
            files.update(chr(c) for c in range(ord(lo), ord(hi) + 1))
        return all(self.board.get(f + king[1]) is None or f + king[1] in (king, rook) for f in files)

    def categories(self, legal, checkers):
        found = set()
        colours = {r[0] for r in self.rights}
        if not self.rights:
            return found
        for colour, king, rook in self.rights:
            if abs(ord(king[0]) - ord(rook[0])) == 1:
                found.add("king and rook side by side")
            if rook[0] in "bg":
                found.add("rook on the b or g file")
            if king[0] in "bg":
                found.add("king on the b or g file")
        if len(colours) == 1:
            found.add("one colour without rights")
        for colour in colours:
            if sum(1 for r in self.rights if r[0] == colour) == 1:
                found.add("one right of a colour gone")
        ep = self.fen.split()[3]
        if ep != "-" and any(mv[2:4] == ep and self.board.get(mv[:2], "").lower() == "p" for mv in legal):
            found.add("en passant at hand")
        castlings = self.moves(legal)
        if castlings:
            found.add("castling legal")
        for mv in castlings:
            king, rook = mv[:2], mv[2:4]
            king_to, rook_to = self.destinations(king, rook)
            if king_to == king:
                found.add("castling with the king staying")
            if (rook_to[0] > king[0]) != (rook[0] > king[0]) or rook_to == king:
                found.add("castling with the rook crossing the king's square")
        if checkers and any(r[0] == self.side for r in self.rights):
            found.add("in check with rights")
        if not checkers:
            for colour, king, rook in self.rights:
                if colour == self.side and self.path_clear(king, rook) and king + rook not in castlings:
                    found.add("castling refused for an attacked square")
        return found


class Walker:
    """Random games from random start positions that tend to keep castling rights."""

    def __init__(self, referee, rng):
        self.ref = referee
        self.rng = rng
        # Start positions whose king or rooks stand where the usual array has none.
        self.unusual_starts = [n for n in range(chess960.COUNT) if self.unusual_start(chess960.back_rank(n))]

    @staticmethod
    def unusual_start(rank):
        king = rank.index("K")
        rooks = [f for f, p in enumerate(rank) if p == "R"]
        return king in (1, 6) or any(abs(king - r) == 1 for r in rooks) or any(r in (1, 6) for r in rooks)

    def pick(self, info):
        rng = self.rng
        rights = Castling(info.fen)
        side = rights.side
        castlings = rights.moves(info.legal)
        guarded = {k for c, k, _ in rights.rights if c == side} | {r for c, _, r in rights.rights}
        keeping = [m for m in info.legal if m not in castlings and m[:2] not in guarded and m[2:4] not in guarded]
        double_pushes = []
        for mv in keeping:
            piece = rights.board.get(mv[:2], "")
            if piece.lower() == "p" and abs(int(mv[3]) - int(mv[1])) == 2:
                enemy = "p" if piece == "P" else "P"
                beside = [chr(ord(mv[2]) + d) + mv[3] for d in (-1, 1)]
                if any(rights.board.get(sq) == enemy for sq in beside):
                    double_pushes.append(mv)
        roll = rng.random()
        if castlings and roll < 0.12:
            return rng.choice(sorted(castlings))
        if double_pushes and roll < 0.5:
            return rng.choice(sorted(double_pushes))
        if keeping and roll < 0.92:
            return rng.choice(sorted(keeping))
        return rng.choice(sorted(info.legal))

    def walk(self):
        rng = self.rng
        number = rng.choice(self.unusual_starts) if rng.random() < 0.7 else rng.randrange(chess960.COUNT)
        info = self.ref.query(chess960.start_fen(number))
        for _ in range(rng.randint(2, 18)):
            if not info.legal:
                return None
            info = self.ref.query(info.fen, [self.pick(info)])
        return info if info.legal else None


def checked_fen(ref, fen):
    """Stockfish's reading of fen (Shredder-FEN); it must keep what fen says."""
    info = ref.query(fen)
    ours, theirs = four_fields(chess960.to_shredder(fen)).split(), four_fields(info.fen).split()
    if ours[:3] != theirs[:3] or (ours[3] != theirs[3] and ours[3] != "-"):
        # Stockfish drops an en-passant square that no pawn can take; nothing else may differ.
        raise SystemExit("Stockfish reads %r as %r" % (fen, info.fen))
    flipped = fen.split()
    flipped[1] = "b" if flipped[1] == "w" else "w"
    flipped[3] = "-"
    if ref.query(" ".join(flipped)).checkers:
        raise SystemExit("the side not to move is in check: %s" % fen)
    return info


def choose_moved(ref, rng, wanted, per_category, max_tries):
    walker = Walker(ref, rng)
    chosen = {}
    tally = {}
    tries = 0
    while tries < max_tries:
        tries += 1
        info = walker.walk()
        if info is None:
            continue
        key = four_fields(info.fen)
        if key in chosen:
            continue
        found = Castling(info.fen).categories(info.legal, info.checkers)
        if not found:
            continue
        short = [c for c in found if tally.get(c, 0) < per_category]
        if len(chosen) >= wanted and not short:
            continue
        chosen[key] = sorted(found)
        for c in found:
            tally[c] = tally.get(c, 0) + 1
        if len(chosen) >= wanted and all(tally.get(c, 0) >= per_category for c in ALL_CATEGORIES):
            break
    return chosen, tally, tries


ALL_CATEGORIES = [
    "king and rook side by side",
    "rook on the b or g file",
    "king on the b or g file",
    "one colour without rights",
    "one right of a colour gone",
    "en passant at hand",
    "castling legal",
    "castling with the king staying",
    "castling with the rook crossing the king's square",
    "castling refused for an attacked square",
    "in check with rights",
]


class Counter:
    """Perft counts on a few Stockfish processes, one per thread."""

    def __init__(self, command, jobs):
        self.command = command
        self.local = threading.local()
        self.referees = []
        self.lock = threading.Lock()
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)

    def referee(self):
        ref = getattr(self.local, "ref", None)
        if ref is None:
            ref = self.local.ref = Referee(self.command, chess960=True)
            with self.lock:
                self.referees.append(ref)
        return ref

    def counts(self, fen, depth, deep_limit):
        ref = self.referee()
        found = [ref.perft(fen, d, timeout=3600) for d in range(1, depth + 1)]
        if deep_limit and found[-1] <= deep_limit:
            found.append(ref.perft(fen, depth + 1, timeout=3600))
        return found

    def map(self, fens, depth, deep_limit=0):
        return list(self.pool.map(lambda f: self.counts(f, depth, deep_limit), fens))

    def close(self):
        self.pool.shutdown()
        for ref in self.referees:
            ref.close()


def sample_line(fen, counts):
    depth = 2
    while depth < min(SAMPLE_DEPTH, len(counts)) and counts[depth] <= SAMPLE_NODES:
        depth += 1
    return epd_line(fen, counts[:depth]), sum(counts[:depth])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("full", nargs="?", default=os.path.join(ROOT, "tests", "data", "chess960_perft.epd"))
    p.add_argument("sample", nargs="?", default=os.path.join(ROOT, "tests", "data", "chess960_perft_sample.epd"))
    p.add_argument("--referee", default=DEFAULT_REFEREE)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=960)
    p.add_argument("--moved", type=int, default=240, help="positions after random moves (default %(default)s)")
    p.add_argument("--per-category", type=int, default=12, metavar="N",
                   help="keep looking until each kind of unusual right is in N positions (default %(default)s)")
    p.add_argument("--starts", type=int, default=chess960.COUNT, metavar="N",
                   help="only the first N start positions (for a trial run)")
    args = p.parse_args()

    ref = Referee(args.referee, chess960=True)
    starts = [chess960.start_fen(n) for n in range(args.starts)]
    for number, fen in enumerate(starts):
        if four_fields(ref.query(fen).fen) != four_fields(chess960.start_fen(number, shredder=True)):
            raise SystemExit("Stockfish reads start position %d differently: %s" % (number, fen))
    edges = []
    for fen in EDGE_POSITIONS:
        for each in (fen, mirror(fen)):
            checked_fen(ref, each)
            edges.append(four_fields(chess960.to_shredder(each)))
    rng = random.Random(args.seed)
    moved, tally, tries = choose_moved(ref, rng, args.moved, args.per_category, 200 * args.moved)
    ref.close()
    print("%d positions after moves from %d random games" % (len(moved), tries))
    for c in ALL_CATEGORIES:
        print("  %-52s %d" % (c, tally.get(c, 0)))

    counter = Counter(args.referee, args.jobs)
    try:
        start_counts = counter.map(starts, START_DEPTH)
        print("start positions counted")
        moved_fens = list(moved)
        moved_counts = counter.map(moved_fens, MOVED_DEPTH, DEEP_LIMIT)
        edge_counts = counter.map(edges, MOVED_DEPTH, DEEP_LIMIT)
    finally:
        counter.close()

    os.makedirs(os.path.dirname(os.path.abspath(args.full)), exist_ok=True)
    with open(args.full, "w") as f:
        for fen, counts in zip(starts + moved_fens + edges, start_counts + moved_counts + edge_counts):
            f.write(epd_line(fen, counts) + "\n")

    # The sample: some start positions, one position after moves for each kind of
    # right and a few more, every hand-made case; every other position after
    # moves and every mirrored hand-made case in X-FEN (checked: Stockfish reads it
    # as the Shredder-FEN it came from).
    lines = []
    nodes = 0
    for number in SAMPLE_START_NUMBERS:
        if number < len(starts):
            line, n = sample_line(starts[number], start_counts[number])
            lines.append(line)
            nodes += n
    picked = []
    for c in ALL_CATEGORIES:
        for index, fen in enumerate(moved_fens):
            if c in moved[fen] and index not in picked:
                picked.append(index)
                break
    picked += [i for i in range(0, len(moved_fens), max(1, len(moved_fens) // 8)) if i not in picked]
    check = Referee(args.referee, chess960=True)
    for turn, index in enumerate(picked):
        fen = moved_fens[index]
        if turn % 2:
            xfen = four_fields(chess960.to_xfen(fen))
            checked_fen(check, xfen)
            fen = xfen
        line, n = sample_line(fen, moved_counts[index])
        lines.append(line)
        nodes += n
    for index, fen in enumerate(edges):
        if index % 2:
            fen = four_fields(chess960.to_xfen(fen))
            checked_fen(check, fen)
        line, n = sample_line(fen, edge_counts[index])
        lines.append(line)
        nodes += n
    check.close()
    with open(args.sample, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    print("wrote %s (%d lines) and %s (%d lines, %d nodes in all)"
          % (args.full, len(starts) + len(moved_fens) + len(edges), args.sample, len(lines), nodes))
    return 0


if __name__ == "__main__":
    sys.exit(main())

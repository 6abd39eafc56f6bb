#!/usr/bin/env python3
"""Checks the engine's tablebase answers against an independent reading.

    tools/tb_check.py ENGINE TABLES [--positions N] [--seed S] [--jobs J]
                      [--stockfish PATH]

Makes N random legal positions (default 100000) of the materials of the tables
in the folder TABLES whose every capture and promotion leads to a table of the
folder as well (all of them for a whole set; each table's men given to either colour, either side to
move, a share of them with an en-passant capture possible, a share with a
half-move clock near the fifty-move mark), asks the engine's console command
"tb" for the result of each position and of each of its legal moves, and asks
stockfish, with the same tables as SyzygyPath, for its root moves and their
tablebase scores ("go depth 1" with MultiPV over every move). Each position
must get the same result under the fifty-move rule from both (win, draw or
loss: a cursed win and a blessed loss are draws), every legal move the same,
and the engine's best move (the first "tb" lists) a move of stockfish's best
result. Where a cursed win or blessed loss is a draw for the other, the
difference is counted apart (at a half-move clock of 99 stockfish calls every
move a draw, the engine's tables a cursed win or blessed loss). Positions of which
stockfish says nothing (its root in no table, or a draw by material) are
counted and left out. Prints the counts, the first mismatches, and exits 1 on
any mismatch.
"""
import argparse
import multiprocessing
import os
import random
import re
import subprocess
import sys

FILES = "abcdefgh"
KNIGHT = [(1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)]
KING = [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]
ROOK = [(1, 0), (-1, 0), (0, 1), (0, -1)]
BISHOP = [(1, 1), (1, -1), (-1, 1), (-1, -1)]
# Stockfish prints a tablebase win or loss beyond this many centipawns; a
# smaller non-zero score is a cursed win or blessed loss.
TB_WIN_CP = 5000


def name(sq):
    return FILES[sq % 8] + str(sq // 8 + 1)


def on_board(f, r):
    return 0 <= f < 8 and 0 <= r < 8


def attacks(board, sq, target):
    """Whether the man on sq attacks the square target (board: sq -> 'K', 'p', ...)."""
    man = board[sq]
    kind = man.upper()
    white = man.isupper()
    f, r = sq % 8, sq // 8
    tf, tr = target % 8, target // 8
    df, dr = tf - f, tr - r
    if kind == "P":
        return abs(df) == 1 and dr == (1 if white else -1)
    if kind == "N":
        return (df, dr) in KNIGHT
    if kind == "K":
        return max(abs(df), abs(dr)) == 1
    dirs = (ROOK if kind == "R" else BISHOP if kind == "B" else ROOK + BISHOP)
    for sf, sr in dirs:
        x, y = f + sf, r + sr
        while on_board(x, y):
            if x == tf and y == tr:
                return True
            if y * 8 + x in board:
                break
            x, y = x + sf, y + sr
    return False


def attacked(board, target, by_white):
    return any(attacks(board, sq, target) for sq, man in board.items() if man.isupper() == by_white)


def king_of(board, white):
    return next(sq for sq, man in board.items() if man == ("K" if white else "k"))


def in_check(board, white):
    return attacked(board, king_of(board, white), not white)


def fen_of(board, white_to_move, ep, fifty):
    rows = []
    for r in range(7, -1, -1):
        row, empty = "", 0
        for f in range(8):
            man = board.get(r * 8 + f)
            if man is None:
                empty += 1
                continue
            if empty:
                row += str(empty)
                empty = 0
            row += man
        rows.append(row + (str(empty) if empty else ""))
    return "%s %s - %s %d 1" % ("/".join(rows), "w" if white_to_move else "b", ep, fifty)


def random_position(rng, tables):
    """A random legal position of one of the tables' materials, as FEN."""
    while True:
        table = rng.choice(tables)
        strong, weak = table.split("v")
        if rng.random() < 0.5:
            strong, weak = weak, strong
        men = [c.upper() for c in strong] + [c.lower() for c in weak]
        white_to_move = rng.random() < 0.5
        board = {}
        ep = "-"
        pawns_mover = [m for m in men if m == ("P" if white_to_move else "p")]
        pawns_other = [m for m in men if m == ("p" if white_to_move else "P")]
        if pawns_mover and pawns_other and rng.random() < 0.3:
            # The side not to move has just pushed a pawn two squares, next to one of the mover's pawns.
            f = rng.randrange(8)
            side_f = f + rng.choice([-1, 1])
            if not 0 <= side_f < 8:
                continue
            r_to, r_over, r_from = (4, 5, 6) if white_to_move else (3, 2, 1)
            board[r_to * 8 + f] = pawns_other[0]
            board[r_to * 8 + side_f] = pawns_mover[0]
            men.remove(pawns_other[0])
            men.remove(pawns_mover[0])
            ep = name(r_over * 8 + f)
            blocked = {r_over * 8 + f, r_from * 8 + f}
        else:
            blocked = set()
        ok = True
        for man in men:
            free = [s for s in range(64) if s not in board and s not in blocked and
                    (man.upper() != "P" or 8 <= s < 56)]
            if not free:
                ok = False
                break
            board[rng.choice(free)] = man
        if not ok:
            continue
        if max(abs(king_of(board, True) % 8 - king_of(board, False) % 8),
               abs(king_of(board, True) // 8 - king_of(board, False) // 8)) <= 1:
            continue
        if in_check(board, not white_to_move):
            continue
        fifty = 0 if ep != "-" else rng.choice([0, 0, 0, rng.randrange(100), 60 + rng.randrange(40)])
        return fen_of(board, white_to_move, ep, fifty), board, white_to_move, ep


def san_to_uci(board, white, ep, san):
    """The coordinate text of a SAN move of a position without castling rights."""
    text = san.rstrip("+#")
    promo = ""
    if "=" in text:
        text, promo = text.split("=")
        promo = promo.lower()
    dest = (int(text[-1]) - 1) * 8 + FILES.index(text[-2])
    head = text[:-2].replace("x", "")
    kind = head[0] if head and head[0] in "KQRBN" else "P"
    hint = head[1:] if kind != "P" else head
    cands = []
    for sq, man in board.items():
        if man != (kind if white else kind.lower()):
            continue
        if hint and any((c in FILES and FILES[sq % 8] != c) or (c.isdigit() and str(sq // 8 + 1) != c) for c in hint):
            continue
        if kind == "P":
            step = 8 if white else -8
            ep_sq = None if ep == "-" else (int(ep[1]) - 1) * 8 + FILES.index(ep[0])
            if dest % 8 == sq % 8:
                start = 1 if white else 6
                ok = (sq + step == dest and dest not in board) or (
                    sq // 8 == start and sq + 2 * step == dest and dest not in board and sq + step not in board)
            else:
                ok = attacks(board, sq, dest) and (dest in board or dest == ep_sq)
        else:
            ok = attacks(board, sq, dest) and (dest not in board or board[dest].isupper() != white)
        if not ok:
            continue
        after = dict(board)
        del after[sq]
        after[dest] = man
        if kind == "P" and dest % 8 != sq % 8 and dest not in board:
            del after[dest - (8 if white else -8)]
        if in_check(after, white):
            continue
        cands.append(sq)
    if len(cands) != 1:
        raise ValueError("can't read %s (%d candidates)" % (san, len(cands)))
    return name(cands[0]) + name(dest) + promo


CLASS_WORDS = {"win": 2, "cursed win": 1, "draw": 0, "blessed loss": -1, "loss": -2,
               "checkmated, loss": -2, "stalemate, draw": 0}


def class_of_text(text):
    return CLASS_WORDS[text.split(", DTZ")[0]]


def under_rule(cls):
    """The result under the fifty-move rule: cursed wins and blessed losses draw."""
    return 1 if cls == 2 else -1 if cls == -2 else 0


def class_of_cp(cp):
    if cp >= TB_WIN_CP:
        return 2
    if cp <= -TB_WIN_CP:
        return -2
    return 1 if cp > 0 else -1 if cp < 0 else 0


def canonical(white, black):
    """The table name of a material: each side's men in the order K Q R B N P,
    the stronger side (more men, then the better men) first."""
    order = "KQRBNP"
    white = "".join(sorted(white, key=order.index))
    black = "".join(sorted(black, key=order.index))
    rank = lambda side: (len(side), [-order.index(c) for c in side])  # noqa: E731
    return white + "v" + black if rank(white) >= rank(black) else black + "v" + white


def successors(table):
    """The materials a capture or a promotion leads to."""
    white, black = table.split("v")
    found = set()
    for side, other, flip in ((white, black, False), (black, white, True)):
        for i, man in enumerate(other):
            if man != "K":
                rest = other[:i] + other[i + 1:]
                found.add(canonical(side, rest) if not flip else canonical(rest, side))
        for i, man in enumerate(side):
            if man == "P":
                for piece in "QRBN":
                    promoted = side[:i] + piece + side[i + 1:]
                    found.add(canonical(promoted, other) if not flip else canonical(other, promoted))
    return found


def closed_tables(tables):
    """The tables whose every successor is a table too (or the bare kings), so
    that each of their moves has a result: the whole set is, a part may not be."""
    have = set(tables) | {"KvK"}
    return sorted(t for t in tables if successors(t) <= have)


def stockfish_score(stockfish, fen, depth):
    """Stockfish's last score of fen searching depth plies (without tables), as
    ("cp" or "mate", value), or None."""
    out = subprocess.run([stockfish], input="uci\nposition fen %s\ngo depth %d\nquit\n" % (fen, depth),
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines()[::-1]:
        if line.startswith("info depth") and " score " in line:
            words = line.split()
            return words[words.index("score") + 1], int(words[words.index("score") + 2])
    return None


def run_batch(args):
    engine, tables_dir, stockfish, seed, count = args
    rng = random.Random(seed)
    tables = closed_tables([f[:-5] for f in os.listdir(tables_dir) if f.endswith(".rtbw")])
    positions = [random_position(rng, tables) for _ in range(count)]

    script = "tbpath %s\n" % tables_dir + "".join("setboard %s\ntb\n" % p[0] for p in positions) + "quit\n"
    out = subprocess.run([engine], input=script, capture_output=True, text=True, check=True).stdout
    blocks = out.split("\n\n")
    if not blocks[0].startswith("found"):
        return {"error": "engine: " + blocks[0]}
    blocks = blocks[1:]

    sf_in = "uci\nsetoption name SyzygyPath value %s\nsetoption name MultiPV value 256\n" % tables_dir
    sf_in += "".join("position fen %s\ngo depth 1\n" % p[0] for p in positions) + "quit\n"
    sf_out = subprocess.run([stockfish], input=sf_in, capture_output=True, text=True, check=True).stdout
    sf_results, current = [], {}
    for line in sf_out.splitlines():
        m = re.match(r"info depth 1 .*multipv (\d+) score (cp|mate) (-?\d+) .* pv (\S+)", line)
        if m:
            kind, value = m.group(2), int(m.group(3))
            cp = value if kind == "cp" else (100000 if value > 0 else -100000)
            current[m.group(4)] = cp
        elif line.startswith("bestmove"):
            sf_results.append(current)
            current = {}

    stats = {"positions": 0, "moves": 0, "skipped": 0, "ep": 0, "cursed": 0, "mismatches": []}
    for (fen, board, white, ep), block, sf in zip(positions, blocks, sf_results):
        lines = block.strip("\n").split("\n")
        if not lines[0].startswith(("White to move", "Black to move")):
            stats["mismatches"].append("%s: engine says %r" % (fen, lines[0]))
            continue
        if not sf:
            stats["skipped"] += 1
            continue
        stats["positions"] += 1
        stats["ep"] += ep != "-"
        ours = class_of_text(lines[0].split(": ", 1)[1])
        moves = {}
        for line in lines[1:]:
            san, result = line.split(": ", 1)
            moves[san_to_uci(board, white, ep, san)] = class_of_text(result)
        theirs = {move: class_of_cp(cp) for move, cp in sf.items()}
        best = max(theirs.values())
        problems = []
        stats["cursed"] += ours != best
        if under_rule(ours) != under_rule(best):
            problems.append("position %d, stockfish %d" % (ours, best))
        if set(moves) != set(theirs):
            problems.append("moves %s against %s" % (sorted(moves), sorted(theirs)))
        else:
            stats["moves"] += len(moves)
            for move, cls in moves.items():
                stats["cursed"] += cls != theirs[move]
                if under_rule(cls) != under_rule(theirs[move]):
                    problems.append("%s %d, stockfish %d" % (move, cls, theirs[move]))
            first = san_to_uci(board, white, ep, lines[1].split(": ", 1)[0]) if len(lines) > 1 else None
            if first is not None and under_rule(theirs[first]) != under_rule(best):
                problems.append("best move %s is not of the best class" % first)
        if problems:
            stats["mismatches"].append("%s: %s" % (fen, "; ".join(problems)))
    return stats


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine")
    parser.add_argument("tables")
    parser.add_argument("--positions", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    args = parser.parse_args()
    tables = os.path.abspath(args.tables)
    per_batch = 500
    batches = []
    left, index = args.positions, 0
    while left > 0:
        n = min(per_batch, left)
        batches.append((os.path.abspath(args.engine), tables, args.stockfish, args.seed * 100003 + index, n))
        left -= n
        index += 1
    total = {"positions": 0, "moves": 0, "skipped": 0, "ep": 0, "cursed": 0, "mismatches": []}
    with multiprocessing.Pool(args.jobs) as pool:
        for stats in pool.imap_unordered(run_batch, batches):
            if "error" in stats:
                print(stats["error"])
                return 1
            for key in ("positions", "moves", "skipped", "ep", "cursed"):
                total[key] += stats[key]
            total["mismatches"] += stats["mismatches"]
    print("positions checked %d (with en passant %d), moves checked %d, left out %d, "
          "cursed or blessed against a draw %d, mismatches %d" %
          (total["positions"], total["ep"], total["moves"], total["skipped"], total["cursed"],
           len(total["mismatches"])))
    for line in total["mismatches"][:20]:
        print("  " + line)
    return 1 if total["mismatches"] or total["positions"] == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Drives an engine through the UCI features that analysis interfaces and match
runners lean on, one session per row of a table: "go nodes", "go mate",
"searchmoves", MultiPV, the book kept out of analysis searches, option names
in any case, and an analysis with "go infinite" and three lines. Every
bestmove is refereed by Stockfish.

  uci_analysis.py ENGINE [--verbose] [--only NAME]
"""

import argparse
import os
import queue
import shutil
import struct
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from matchlib import uciproto  # noqa: E402
from matchlib.chessrules import START_FEN  # noqa: E402
from matchlib.engine import EngineSpec, UciEngine  # noqa: E402
from matchlib.referee import Referee  # noqa: E402

# The PolyGlot key of the start position, and e2e4 in the book's move coding
# (from rank, from file, to rank, to file, three bits each).
START_KEY = 0x463B96181691FC9C
BOOK_E2E4 = (1 << 9) | (4 << 6) | (3 << 3) | 4

MATE_IN_2 = "r5k1/5ppp/8/8/8/8/1Q3PPP/1R4K1 w - - 0 1"
MATE_IN_3 = "2k5/8/8/3K4/8/8/8/7R w - - 0 1"
# White wins the queen on d8 for nothing; nothing else comes near.
FREE_QUEEN = "3qk3/8/8/8/8/8/8/3RK3 w - - 0 1"


class SessionError(Exception):
    pass


class Session:
    """One engine process in a fresh directory (with book.bin when given)."""

    def __init__(self, command, verbose, book=None):
        self.events = queue.Queue()
        self.verbose = verbose
        workdir = tempfile.mkdtemp(prefix="quolm-analysis-")
        if book is not None:
            with open(os.path.join(workdir, "book.bin"), "wb") as f:
                f.write(book)
        self.engine = UciEngine(EngineSpec(command), self.events, "engine", workdir)
        self.engine.start()
        self.started = time.monotonic()
        self.send("uci")
        self.collect_until("uciok", 10)
        self.send("isready")
        self.collect_until("readyok", 10)

    def send(self, line):
        if self.verbose:
            print("%7.3f > %s" % (time.monotonic() - self.started, line))
        if self.engine.send(line) is None:
            raise SessionError("engine closed its input")

    def collect_until(self, word, timeout):
        """The lines up to and with the first beginning with word."""
        deadline = time.monotonic() + timeout
        lines = []
        while True:
            left = deadline - time.monotonic()
            try:
                ev = self.events.get(timeout=max(left, 0.001)) if left > 0 else None
            except queue.Empty:
                ev = None
            if ev is None:
                raise SessionError("no %s within %.1fs; last lines: %r" % (word, timeout, lines[-5:]))
            if ev.line is None:
                raise SessionError("engine exited (status %s)" % self.engine.wait_exit(2))
            if self.verbose and not ev.line.startswith("info currmove"):
                print("%7.3f < %s" % (ev.time - self.started, ev.line))
            if ev.line.startswith("info"):
                _, error = uciproto.parse_info(ev.line)
                if error:
                    raise SessionError("%s: %r" % (error, ev.line))
            lines.append(ev.line)
            if ev.line.split()[:1] == [word]:
                return lines

    def close(self):
        self.send("quit")
        status = self.engine.wait_exit(5)
        err = self.engine.stderr_text()
        self.engine.kill()
        shutil.rmtree(self.engine.workdir, ignore_errors=True)
        if status != 0:
            raise SessionError("exit status %s after quit" % status)
        if err.strip():
            raise SessionError("engine wrote to standard error: %r" % err[-500:])


def fields(line):
    """The info line's fields: name -> the token after it, and 'pv' -> the moves."""
    tokens = line.split()
    out = {}
    i = 1
    while i < len(tokens):
        key = tokens[i]
        if key == "pv":
            out["pv"] = tokens[i + 1 :]
            break
        if key == "score":
            out["score"] = (tokens[i + 1], int(tokens[i + 2]))
            i += 3
            if i < len(tokens) and tokens[i] in ("lowerbound", "upperbound"):
                out["bound"] = tokens[i]
                i += 1
            continue
        if key == "string":
            out["string"] = " ".join(tokens[i + 1 :])
            break
        out[key] = tokens[i + 1] if i + 1 < len(tokens) else None
        i += 2
    return out


def pv_lines(lines):
    return [fields(line) for line in lines if line.startswith("info") and " pv " in line]


def bestmove(ref, fen, lines, what):
    move, ponder, error = uciproto.parse_bestmove(lines[-1])
    if error:
        raise SessionError("%s: %r (%s)" % (error, lines[-1], what))
    info = ref.query(fen, [])
    if move not in info.legal:
        raise SessionError("bestmove %s is illegal in %s (%s)" % (move, fen, what))
    closing_line(lines, move, what)
    return move


def closing_line(lines, move, what):
    """The info line just before bestmove: the search's depth, score without a bound,
    nodes, time, speed, table use and the line of the move played."""
    check(len(lines) >= 2 and lines[-2].startswith("info depth "), "%s: no closing line: %r" % (what, lines[-2:]))
    f = fields(lines[-2])
    for key in ("depth", "seldepth", "score", "time", "nodes", "nps", "hashfull", "pv"):
        check(key in f, "%s: closing line without %s: %r" % (what, key, lines[-2]))
    check("bound" not in f, "%s: closing line with a bound: %r" % (what, lines[-2]))
    check(f["pv"][:1] == [move], "%s: closing line's move is not %s: %r" % (what, move, lines[-2]))
    return f


def search_lines(lines):
    """The pv lines of the iterations: those before the closing line."""
    return pv_lines(lines[:-2])


def search(s, fen, go, timeout, stop_after=None):
    s.send("position fen " + fen)
    s.send(go)
    if stop_after is not None:
        time.sleep(stop_after)
        s.send("stop")
    return s.collect_until("bestmove", timeout)


def legal_line(ref, fen, moves, what):
    for i, move in enumerate(moves):
        check(move in ref.query(fen, moves[:i]).legal, "%s: move %d of %r is illegal" % (what, i + 1, moves))


def check(condition, message):
    if not condition:
        raise SessionError(message)


# ---- the sessions ----


def go_nodes(s, ref):
    for n in (30000, 300000):
        lines = search(s, START_FEN, "go nodes %d" % n, 30)
        bestmove(ref, START_FEN, lines, "go nodes")
        counts = [int(f["nodes"]) for f in map(fields, lines) if "nodes" in f]
        check(counts and max(counts) <= n, "go nodes %d reported %s nodes" % (n, max(counts or [0])))
        total = int(fields(lines[-2])["nodes"])
        check(total == n, "go nodes %d closed with %d nodes" % (n, total))
        depths = [int(f["depth"]) for f in pv_lines(lines)]
        check(max(depths) >= 3, "go nodes %d reached only depth %d" % (n, max(depths)))
    # The node limit with a clock: the node limit comes first.
    lines = search(s, START_FEN, "go nodes 20000 wtime 100000 btime 100000", 30)
    bestmove(ref, START_FEN, lines, "go nodes with clock")
    check(all(int(f["nodes"]) <= 20000 for f in map(fields, lines) if "nodes" in f), "nodes past 20000")


def go_mate(s, ref):
    for fen, moves in ((MATE_IN_2, 2), (MATE_IN_3, 3)):
        start = time.monotonic()
        lines = search(s, fen, "go mate %d" % moves, 60)
        took = time.monotonic() - start
        move = bestmove(ref, fen, lines, "go mate %d" % moves)
        last = pv_lines(lines)[-1]
        check(last["score"][0] == "mate" and 0 < last["score"][1] <= moves,
              "go mate %d ended with score %r" % (moves, last["score"]))
        check(move == last["pv"][0], "go mate %d played %s, not its line's move" % (moves, move))
        # It stopped on finding the mate: well before depth 50 and without a stop.
        check(int(last["depth"]) < 20 and took < 30, "go mate %d ran on to depth %s" % (moves, last["depth"]))
        mating = last["pv"][: 2 * last["score"][1] - 1]
        legal_line(ref, fen, mating, "go mate %d" % moves)
        end = ref.query(fen, mating)
        check(end.legal == [] and end.checkers, "pv %r of go mate %d is no mate" % (last["pv"], moves))


def searchmoves(s, ref):
    lines = search(s, START_FEN, "go depth 6 searchmoves a2a3", 30)
    check(bestmove(ref, START_FEN, lines, "searchmoves a2a3") == "a2a3", "searchmoves a2a3 played otherwise")
    check(all(f["pv"][0] == "a2a3" for f in pv_lines(lines)), "a pv of searchmoves a2a3 began otherwise")
    allowed = {"h2h3", "g1h3"}
    lines = search(s, START_FEN, "go searchmoves h2h3 x9z9 e2e5 g1h3 h2h3 depth 6", 30)
    check(bestmove(ref, START_FEN, lines, "two searchmoves") in allowed, "two searchmoves: other move played")
    check(all(f["pv"][0] in allowed for f in pv_lines(lines)), "a pv left the two searchmoves")
    cur = {f["currmove"] for f in map(fields, lines) if "currmove" in f}
    check(cur == allowed, "root moves searched: %r" % sorted(cur))
    # No legal move left in the list: the whole list of moves is searched.
    lines = search(s, START_FEN, "go depth 4 searchmoves e2e5 a1a8", 30)
    bestmove(ref, START_FEN, lines, "searchmoves without a legal move")
    cur = {f["currmove"] for f in map(fields, lines) if "currmove" in f}
    check(len(cur) == 20, "searchmoves without a legal move searched %d moves" % len(cur))


def multipv(s, ref):
    s.send("setoption name MultiPV value 3")
    lines = search(s, FREE_QUEEN, "go depth 6", 30)
    check(bestmove(ref, FREE_QUEEN, lines, "multipv 3") == "d1d8", "multipv 3 missed the free queen")
    infos = search_lines(lines)
    by_depth = {}
    for f in infos:
        check("multipv" in f, "a pv line without multipv: %r" % f)
        by_depth.setdefault(int(f["depth"]), []).append(f)
    check(sorted(by_depth) == list(range(1, 7)), "depths reported: %r" % sorted(by_depth))
    for depth, group in by_depth.items():
        check([int(f["multipv"]) for f in group] == [1, 2, 3], "depth %d lines %r" % (depth, group))
        check(group[0]["pv"][0] == "d1d8", "depth %d best line %r" % (depth, group[0]["pv"]))
        check(len({f["pv"][0] for f in group}) == 3, "depth %d repeats a first move" % depth)
        scores = [f["score"][1] for f in group]
        check(scores == sorted(scores, reverse=True), "depth %d scores not ranked: %r" % (depth, scores))
        check(scores[0] - scores[1] >= 300, "depth %d: best line not clearly best: %r" % (depth, scores))
    # Back to one line: no multipv field at all.
    s.send("setoption name MultiPV value 1")
    lines = search(s, FREE_QUEEN, "go depth 4", 30)
    check(all("multipv" not in f for f in pv_lines(lines)), "multipv shown with MultiPV 1")


def book_only_in_games(s, ref):
    # go infinite in a book position searches and answers only at stop.
    lines = search(s, START_FEN, "go infinite", 10, stop_after=0.8)
    check(len(pv_lines(lines)) > 0, "go infinite in a book position printed no search")
    check(not any("book" in line for line in lines), "go infinite used the book")
    bestmove(ref, START_FEN, lines, "go infinite with a book")
    for go in ("go depth 3", "go movetime 300", "go nodes 5000", "go wtime 5000 btime 5000 searchmoves d2d4"):
        lines = search(s, START_FEN, go, 10)
        check(len(pv_lines(lines)) > 0 and not any("book" in line for line in lines), "%s used the book" % go)
        bestmove(ref, START_FEN, lines, go)
    # A game on a clock takes the book move and says so.
    lines = search(s, START_FEN, "go wtime 5000 btime 5000 winc 50 binc 50", 10)
    tail = [line.rstrip() for line in lines[-3:]]
    check(tail[0] == "info string book move e2e4" and tail[2] == "bestmove e2e4",
          "book move in a game: %r" % tail)
    # The book move's line: depth 0, a score, no nodes searched.
    book = fields(tail[1])
    check(book.get("depth") == "0" and book.get("nodes") == "0" and book["score"][0] == "cp",
          "book move's line: %r" % tail[1])


def option_names(s, ref):
    # Names and the words name/value in other cases, blanks in runs.
    s.send("setoption NAME multipv VALUE 2")
    lines = search(s, FREE_QUEEN, "go depth 3", 30)
    check({f.get("multipv") for f in pv_lines(lines)} == {"1", "2"}, "multipv in lower case not taken")
    s.send("setoption name MULTIPV value 1")
    s.send("setoption name   reset   TIMER on ponderhit value TRUE")
    s.send("setoption name clear hash")
    s.send("setoption name move overhead value 50")
    s.send("setoption name uci_elo value 1500")
    s.send("setoption name uci_limitstrength value true")
    s.send("setoption name ownbook value false")
    s.send("setoption name No Such Thing value 3")
    s.send("isready")
    lines = s.collect_until("readyok", 5)
    check(lines == ["info string unknown option No Such Thing", "readyok"], "unknown option: %r" % lines)
    # The book is off, the strength limit on: the start position is searched.
    lines = search(s, START_FEN, "go wtime 3000 btime 3000", 10)
    check(not any("book" in line for line in lines), "the book was still used after ownbook false")
    bestmove(ref, START_FEN, lines, "limited strength")
    s.send("setoption name UCI_LimitStrength value false")


def analysis_three_lines(s, ref):
    s.send("setoption name MultiPV value 3")
    fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
    lines = search(s, fen, "go infinite", 10, stop_after=2.0)
    bestmove(ref, fen, lines, "analysis")
    # Lines of completed depths: each depth's three, in rank order, each a legal line.
    by_depth = {}
    order = []
    for f in search_lines(lines):
        d = int(f["depth"])
        if d not in by_depth:
            order.append(d)
        by_depth.setdefault(d, []).append(f)
    check(len(order) >= 4, "only %d depths in 2 seconds" % len(order))
    check(order == sorted(order), "depths out of order: %r" % order)
    for d in order:
        group = by_depth[d]
        check([int(f["multipv"]) for f in group] == [1, 2, 3], "depth %d: %r" % (d, [f["multipv"] for f in group]))
        for f in group:
            legal_line(ref, fen, f["pv"], "analysis depth %d" % d)
        scores = [f["score"][1] if f["score"][0] == "cp" else 100000 for f in group]
        check(scores == sorted(scores, reverse=True), "depth %d scores not ranked: %r" % (d, scores))
    s.send("setoption name MultiPV value 1")


SESSIONS = [
    ("go nodes", go_nodes, None),
    ("go mate", go_mate, None),
    ("searchmoves", searchmoves, None),
    ("multipv", multipv, None),
    ("book only in games", book_only_in_games, struct.pack(">QHHI", START_KEY, BOOK_E2E4, 1, 0)),
    ("option names", option_names, struct.pack(">QHHI", START_KEY, BOOK_E2E4, 1, 0)),
    ("analysis with three lines", analysis_three_lines, None),
]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("engine")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--only")
    args = p.parse_args()
    ref = Referee()
    failed = 0
    try:
        for name, body, book in SESSIONS:
            if args.only and args.only != name:
                continue
            s = None
            try:
                s = Session(os.path.abspath(args.engine), args.verbose, book)
                body(s, ref)
                s.close()
                print("ok   %s" % name)
            except SessionError as exc:
                failed += 1
                print("FAIL %s: %s" % (name, exc))
                if s is not None:
                    print("last lines:\n" + s.engine.recent())
                    s.engine.kill()
    finally:
        ref.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

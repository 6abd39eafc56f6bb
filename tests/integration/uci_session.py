#!/usr/bin/env python3
"""Drives an engine through UCI the way an analysis interface does and checks
the timing of its answers: readyok during a search, "go infinite" that runs
until "stop", "stop" answered at once, "go movetime" kept, pondering with
"ponderhit", and a clean exit on "quit". Moves are refereed by Stockfish.

  uci_session.py ENGINE [--verbose]
"""

import argparse
import os
import queue
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from matchlib import uciproto  # noqa: E402
from matchlib.chessrules import START_FEN  # noqa: E402
from matchlib.engine import EngineSpec, UciEngine  # noqa: E402
from matchlib.referee import Referee  # noqa: E402

# How late an answer to "stop", "isready" or the end of a fixed search may come.
PROMPT = 0.25


class SessionError(Exception):
    pass


class Driver:
    def __init__(self, command, verbose):
        self.events = queue.Queue()
        self.verbose = verbose
        self.engine = UciEngine(EngineSpec(command), self.events, "engine", tempfile.mkdtemp(prefix="quolm-uci-"))
        self.engine.start()
        self.started = time.monotonic()

    def send(self, line):
        if self.verbose:
            print("%7.3f > %s" % (time.monotonic() - self.started, line))
        stamp = self.engine.send(line)
        if stamp is None:
            raise SessionError("engine closed its input")
        return stamp

    def next(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        try:
            ev = self.events.get(timeout=left)
        except queue.Empty:
            return None
        if ev.line is None:
            raise SessionError("engine exited (status %s)" % self.engine.wait_exit(2))
        if self.verbose and not ev.line.startswith("info currmove"):
            print("%7.3f < %s" % (ev.time - self.started, ev.line))
        if ev.line.startswith("info"):
            _, error = uciproto.parse_info(ev.line)
            if error:
                raise SessionError("%s: %r" % (error, ev.line))
        return ev

    def expect(self, word, timeout, what):
        """Waits for a line beginning with word; a bestmove or readyok that
        is not the one awaited is an error."""
        deadline = time.monotonic() + timeout
        while True:
            ev = self.next(deadline)
            if ev is None:
                raise SessionError("no %s within %.2fs (%s)" % (word, timeout, what))
            head = ev.line.split()[0] if ev.line.split() else ""
            if head == word:
                return ev
            if head in ("bestmove", "readyok", "uciok"):
                raise SessionError("unexpected %r while waiting for %s (%s)" % (ev.line, word, what))
            if head not in uciproto.ENGINE_WORDS:
                raise SessionError("malformed line %r" % ev.line)

    def quiet(self, seconds, what):
        """Nothing but info lines for the given time."""
        deadline = time.monotonic() + seconds
        while True:
            ev = self.next(deadline)
            if ev is None:
                return
            if not ev.line.startswith("info"):
                raise SessionError("%r during %s" % (ev.line, what))


def check_move(referee, fen, moves, line, what):
    move, ponder, error = uciproto.parse_bestmove(line)
    if error:
        raise SessionError("%s: %r" % (error, line))
    info = referee.query(fen, moves)
    if move not in info.legal:
        raise SessionError("bestmove %s is illegal in %s (%s)" % (move, info.fen, what))
    if ponder is not None and ponder not in referee.query(info.fen, [move]).legal:
        raise SessionError("ponder move %s is illegal after %s (%s)" % (ponder, move, what))
    return move, ponder


def run(args):
    referee = Referee()
    d = Driver(os.path.abspath(args.engine), args.verbose)
    try:
        d.send("uci")
        deadline = time.monotonic() + 10
        while True:  # a banner before the reply is tolerated
            ev = d.next(deadline)
            if ev is None:
                raise SessionError("no uciok within 10s")
            if ev.line.startswith("uciok"):
                break
        d.send("isready")
        d.expect("readyok", 10, "after uci")
        d.send("ucinewgame")
        moves = ["e2e4", "c7c5", "g1f3"]
        position = "position startpos moves " + " ".join(moves)

        # Analysis: an infinite search answers isready at once and runs until stop.
        d.send(position)
        d.send("go infinite")
        d.quiet(0.5, "go infinite")
        sent = d.send("isready")
        got = d.expect("readyok", 2, "isready during go infinite")
        if got.time - sent > PROMPT:
            raise SessionError("readyok came %.3fs after isready during a search" % (got.time - sent))
        d.quiet(1.0, "go infinite after isready")
        sent = d.send("stop")
        got = d.expect("bestmove", 2, "stop of go infinite")
        if got.time - sent > PROMPT:
            raise SessionError("bestmove came %.3fs after stop" % (got.time - sent))
        check_move(referee, START_FEN, moves, got.line, "go infinite")

        # A fixed time per move is kept.
        d.send(position)
        sent = d.send("go movetime 700")
        got = d.expect("bestmove", 3, "go movetime 700")
        used = got.time - sent
        if used > 0.7 + PROMPT or used < 0.3:
            raise SessionError("go movetime 700 answered after %.3fs" % used)
        check_move(referee, START_FEN, moves, got.line, "go movetime")

        # A depth-limited search.
        d.send(position)
        d.send("go depth 4")
        got = d.expect("bestmove", 30, "go depth 4")
        move, ponder = check_move(referee, START_FEN, moves, got.line, "go depth")

        # Pondering on the expected reply, then ponderhit under a clock.
        if ponder is not None:
            line = moves + [move, ponder]
            d.send("position startpos moves " + " ".join(line))
            d.send("go ponder wtime 4000 btime 4000 winc 0 binc 0")
            d.quiet(0.6, "go ponder")
            sent = d.send("ponderhit")
            got = d.expect("bestmove", 4000 / 8 / 1000.0 + 2, "after ponderhit")
            if got.time - sent > 4.0:
                raise SessionError("bestmove %.3fs after ponderhit with 4s on the clock" % (got.time - sent))
            check_move(referee, START_FEN, line, got.line, "ponderhit")
            # A ponder miss: stop, then the real position.
            d.send("position startpos moves " + " ".join(line))
            d.send("go ponder wtime 4000 btime 4000")
            d.quiet(0.3, "go ponder")
            sent = d.send("stop")
            got = d.expect("bestmove", 2, "stop of a ponder search")
            if got.time - sent > PROMPT:
                raise SessionError("bestmove came %.3fs after stop of a ponder search" % (got.time - sent))
            check_move(referee, START_FEN, line, got.line, "stopped ponder search")

        # A clock game move from a set-up position.
        fen = "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4"
        d.send("position fen " + fen)
        sent = d.send("go wtime 3000 btime 3000 winc 100 binc 100")
        got = d.expect("bestmove", 5, "clock move")
        if got.time - sent > 3.0:
            raise SessionError("used %.3fs of a 3s clock" % (got.time - sent))
        move, _ = check_move(referee, fen, [], got.line, "clock move")
        if move != "h5f7":
            raise SessionError("missed the mate in one h5f7, played %s" % move)

        d.send("isready")
        d.expect("readyok", 5, "before quit")
        d.send("quit")
        status = d.engine.wait_exit(5)
        if status is None:
            raise SessionError("engine still running 5s after quit")
        if status != 0:
            raise SessionError("exit status %d after quit" % status)
        err = d.engine.stderr_text()
        if err.strip():
            raise SessionError("engine wrote to standard error: %r" % err[-500:])
        print("uci session: all answers legal and in time; clean quit")
        return 0
    except SessionError as exc:
        print("uci session FAILED: %s" % exc)
        print("last lines:\n" + d.engine.recent())
        return 1
    finally:
        d.engine.kill()
        shutil.rmtree(d.engine.workdir, ignore_errors=True)
        referee.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("engine")
    p.add_argument("--verbose", action="store_true")
    return run(p.parse_args())


if __name__ == "__main__":
    sys.exit(main())

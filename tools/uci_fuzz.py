#!/usr/bin/env python3
"""Random but well-formed sessions of a chess interface with a UCI engine, for
the faults that games seldom reach: searches of every kind (clock, movetime,
depth, nodes, infinite, ponder) ended every way (by themselves, stop, ponderhit,
at once or after a while), isready during them, and Threads, Hash, MultiPV,
Clear Hash and ucinewgame between them, in random positions reached by random
legal moves. Every go must get exactly one bestmove, legal in its position
(0000 or "(none)" where there is no move), none before stop or ponderhit for an infinite or
ponder search; every isready one readyok; nothing on standard error; exit
status 0 after quit. Stops at the first fault and prints the commands that led
to it; exit status 0 only when there was none.

  tools/uci_fuzz.py build/tsan/quolm --seconds 120 --seed 2
"""

import argparse
import os
import queue
import random
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from matchlib.chessrules import START_FEN  # noqa: E402
from matchlib.referee import DEFAULT_REFEREE, Referee  # noqa: E402

GO_KINDS = ["clock", "clock", "movetime", "depth", "nodes", "infinite", "ponder", "ponder"]


class Session:
    """The engine's process, its output read on a thread into a queue."""

    def __init__(self, command):
        self.proc = subprocess.Popen(command.split(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.errors = []
        self.sent = []
        threading.Thread(target=self.read_out, daemon=True).start()
        threading.Thread(target=lambda: self.errors.extend(self.proc.stderr), daemon=True).start()

    def read_out(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        """Raises EOFError when the engine is gone."""
        self.sent.append(line)
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError) as exc:
            raise EOFError from exc

    def read(self, word, timeout):
        """The lines up to the first that starts with word (None: all that come
        within the timeout); and whether it came. Raises EOFError at the end of
        the engine's output."""
        lines = []
        end = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.001, end - time.monotonic()))
            except queue.Empty:
                return lines, False
            if line is None:
                raise EOFError
            lines.append(line)
            if word is not None and line.split()[:1] == [word]:
                return lines, True


class Fuzz:
    def __init__(self, session, referee, rng):
        self.s = session
        self.ref = referee
        self.rng = rng
        self.starts = [START_FEN]
        self.fault = None

    def position(self):
        """Sends a random position; returns the referee's view of it."""
        rng = self.rng
        fen = rng.choice(self.starts)
        moves = []
        info = self.ref.query(fen)
        for _ in range(rng.randint(0, 30)):
            if not info.legal:
                break
            move = rng.choice(sorted(info.legal))
            moves.append(move)
            info = self.ref.query(info.fen, [move])
        if info.legal and rng.random() < 0.2:
            self.starts.append(info.fen)
        text = "position startpos" if fen == START_FEN else "position fen " + fen
        self.s.send(text + (" moves " + " ".join(moves) if moves else ""))
        return info

    def between_searches(self):
        rng = self.rng
        r = rng.random()
        if r < 0.15:
            self.s.send("setoption name Threads value %d" % rng.choice([1, 2, 3, 4, 8]))
        elif r < 0.20:
            self.s.send("setoption name Hash value %d" % rng.choice([8, 16, 32, 64]))
        elif r < 0.23:
            self.s.send("setoption name Clear Hash")
        elif r < 0.26:
            self.s.send("ucinewgame")
        elif r < 0.29:
            self.s.send("setoption name MultiPV value %d" % rng.choice([1, 1, 2, 3]))

    def go_command(self, kind):
        rng = self.rng
        ms = rng.choice([1, 10, 50, 200, 1000, 3000])
        clock = "wtime %d btime %d winc %d binc %d" % (ms, ms, rng.choice([0, 10, 100]), rng.choice([0, 10, 100]))
        return {"clock": "go " + clock,
                "movetime": "go movetime %d" % rng.choice([1, 20, 100]),
                "depth": "go depth %d" % rng.randint(1, 7),
                "nodes": "go nodes %d" % rng.choice([1, 100, 5000, 50000]),
                "infinite": "go infinite",
                "ponder": "go ponder " + clock}[kind]

    def fail(self, what):
        """Records the first fault; what follows from it is not news."""
        if self.fault is None:
            self.fault = "%s; the last commands: %s" % (what, self.s.sent[-6:])

    def round(self):
        """One search; False after a fault."""
        rng = self.rng
        self.between_searches()
        info = self.position()
        first = len(self.s.sent) - 1
        kind = rng.choice(GO_KINDS)
        self.s.send(self.go_command(kind))
        early = []
        if kind in ("infinite", "ponder"):
            if rng.random() < 0.5:
                self.s.send("isready")
            time.sleep(rng.choice([0, 0, 0.001, 0.01, 0.1, 0.3]))
            early, _ = self.s.read(None, 0.0)
            if any(line.startswith("bestmove") for line in early):
                self.fail("bestmove before stop or ponderhit")
                return False
            self.s.send("ponderhit" if kind == "ponder" and rng.random() < 0.5 else "stop")
        elif rng.random() < 0.4:
            self.s.send("isready")
        lines, ok = self.s.read("bestmove", 120)
        if not ok:
            self.fail("no bestmove within 120s")
            return False
        lines = early + lines
        words = lines[-1].split()
        if info.legal and (len(words) < 2 or words[1] not in info.legal):
            self.fail("illegal %r in %s" % (lines[-1], info.fen))
            return False
        if not info.legal and words[1:2] not in (["0000"], ["(none)"]):
            self.fail("%r where there is no legal move" % lines[-1])
            return False
        # Every isready of the round answered, and no second bestmove.
        self.s.send("isready")
        asked = self.s.sent[first:].count("isready")
        while ok and lines.count("readyok") < asked:
            more, ok = self.s.read("readyok", 10)
            lines += more
        lines += self.s.read(None, 0.01)[0]
        if lines.count("readyok") != asked:
            self.fail("%d readyok for %d isready" % (lines.count("readyok"), asked))
            return False
        if sum(line.startswith("bestmove") for line in lines) != 1:
            self.fail("%d bestmove lines for one go" % sum(line.startswith("bestmove") for line in lines))
            return False
        return True


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("engine", help="command of the engine")
    p.add_argument("--seconds", type=float, default=60.0, help="how long to go on (default %(default)s)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--referee", default=DEFAULT_REFEREE)
    args = p.parse_args()

    referee = Referee(args.referee)
    session = Session(args.engine)
    fuzz = Fuzz(session, referee, random.Random(args.seed))
    rounds = 0
    try:
        session.send("uci")
        if not session.read("uciok", 15)[1]:
            fuzz.fail("no uciok")
        session.send("setoption name Ponder value true")
        end = time.monotonic() + args.seconds
        while fuzz.fault is None and time.monotonic() < end:
            rounds += 1
            fuzz.round()
        session.send("quit")
        status = session.proc.wait(timeout=30)
        if status != 0:
            fuzz.fail("exit status %d after quit" % status)
    except EOFError:
        fuzz.fail("the engine ended (status %s)" % session.proc.wait())
    except subprocess.TimeoutExpired:
        session.proc.kill()
        fuzz.fail("still running 30s after quit")
    finally:
        referee.close()
    time.sleep(0.2)  # the rest of standard error
    if session.errors:
        fuzz.fail("wrote to standard error: %r" % "".join(session.errors)[:300])
    print("uci_fuzz: %d rounds, %s" % (rounds, "no fault" if fuzz.fault is None else "fault: " + fuzz.fault))
    return 0 if fuzz.fault is None else 1


if __name__ == "__main__":
    sys.exit(main())

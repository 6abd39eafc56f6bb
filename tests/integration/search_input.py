#!/usr/bin/env python3
"""Input that reaches a running search, on one thread and on several, through
pipes as a GUI or a match runner sends it (lines written while the engine
searches, not all before it starts):

- "stop" during "go infinite": one legal "bestmove", soon;
- "isready" during a search: "readyok" while the search goes on;
- "ponderhit" during "go ponder": the search goes on the clock and answers;
- "go infinite" on a mate in one: the answer is held until "stop";
- a flood of 2000 "isready" and a "stop" in one write: every "readyok" and one
  "bestmove";
- "quit" during a search, and the end of input during a search: the engine
  ends with status 0, soon;
- the console: a line typed during a console search is dropped, the next one
  after it is obeyed; "stop" or "?" typed during a console search without a time
  limit ends it with its move, a line typed before it being dropped, and after
  the search either is the line it always was;
- a game on a clock of 0.5 s + 0.01 s: every move answered within the time left.

  search_input.py ENGINE [--quick]

--quick runs fewer repetitions (for the sanitizers' builds). The time limits
are generous: they tell a search that answers from one that waits for a later
event, not one speed from another.
"""
import os
import select
import subprocess
import sys
import time

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MATE_IN_ONE = "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


class Engine:
    def __init__(self, path, threads=1, uci=True):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  bufsize=0)
        self.buf = b""
        if uci:
            self.send("uci")
            self.until("uciok")
            self.send(f"setoption name Threads value {threads}")
            self.ready()

    def send(self, text):
        self.p.stdin.write((text + "\n").encode())

    def lines(self, seconds, stop_at=None):
        """The lines that come within the time (up to and with one starting with stop_at)."""
        got = []
        end = time.monotonic() + seconds
        fd = self.p.stdout.fileno()
        while True:
            while b"\n" in self.buf:
                line, self.buf = self.buf.split(b"\n", 1)
                got.append(line.decode())
                if stop_at is not None and got[-1].startswith(stop_at):
                    return got
            left = end - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return got
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                return got
            self.buf += chunk

    def until(self, word, timeout=30):
        got = self.lines(timeout, word)
        check(bool(got) and got[-1].startswith(word), f"no {word!r} within {timeout} s (last: {got[-2:]})")
        return got

    def ready(self):
        self.send("isready")
        self.until("readyok")

    def ended(self, timeout):
        try:
            return self.p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
            return None

    def finish(self):
        self.send("quit")
        rc = self.ended(30)
        check(rc == 0, f"the engine ended with status {rc}")
        err = self.p.stderr.read()
        check(not err, f"the engine wrote to standard error: {err[:300]!r}")


def bestmoves(lines):
    return [l for l in lines if l.startswith("bestmove")]


def uci_cases(engine, threads, rounds):
    e = Engine(engine, threads)
    tag = f"{threads} thread(s)"
    for r in range(rounds):
        # stop during an infinite search
        e.send(f"position fen {START}")
        e.send("go infinite")
        check(not bestmoves(e.lines(0.2)), f"{tag}: go infinite answered before stop")
        sent = time.monotonic()
        e.send("stop")
        got = e.until("bestmove", 10)
        took = time.monotonic() - sent
        check(len(bestmoves(got)) == 1, f"{tag}: one bestmove after stop")
        check(took < 2.0, f"{tag}: stop answered after {took:.3f} s")
        e.ready()

        # isready during a search, answered while it goes on
        e.send("go infinite")
        e.lines(0.1)
        e.send("isready")
        got = e.lines(2.0, "readyok")
        check(got and got[-1] == "readyok" and not bestmoves(got), f"{tag}: readyok during the search ({got[-2:]})")
        e.send("stop")
        check(len(bestmoves(e.until("bestmove", 10))) == 1, f"{tag}: bestmove after isready and stop")

        # ponderhit puts a ponder search on its clock
        e.send(f"position fen {START} moves e2e4")
        e.send("go ponder wtime 2000 btime 2000")
        check(not bestmoves(e.lines(0.3)), f"{tag}: a ponder search answered before ponderhit")
        sent = time.monotonic()
        e.send("ponderhit")
        got = e.until("bestmove", 10)
        took = time.monotonic() - sent
        check(len(bestmoves(got)) == 1 and took < 2.0, f"{tag}: ponderhit answered after {took:.3f} s")

        # go infinite holds its move, even once its search has nothing left to do
        e.send(f"position fen {MATE_IN_ONE}")
        e.send("go infinite")
        check(not bestmoves(e.lines(0.4)), f"{tag}: go infinite on a mate did not hold its move")
        e.send("stop")
        got = e.until("bestmove", 10)
        check(bestmoves(got) and any(" score mate 1 " in l for l in got), f"{tag}: the mate after stop ({got[-2:]})")

        # a flood of lines during a search
        e.send(f"position fen {START}")
        e.send("go infinite")
        e.lines(0.1)
        e.send("isready\n" * 1999 + "isready\nstop")
        got = e.until("bestmove", 60)
        check(sum(l == "readyok" for l in got) == 2000, f"{tag}: {sum(l == 'readyok' for l in got)} of 2000 readyok")
        check(len(bestmoves(got)) == 1, f"{tag}: one bestmove after the flood")
        e.ready()
    e.finish()

    # quit during a search
    e = Engine(engine, threads)
    e.send(f"position fen {START}")
    e.send("go infinite")
    e.lines(0.2)
    sent = time.monotonic()
    e.send("quit")
    rc = e.ended(10)
    check(rc == 0 and time.monotonic() - sent < 5, f"{tag}: quit during a search ended with status {rc}")

    # the end of input during a search
    e = Engine(engine, threads)
    e.send(f"position fen {START}")
    e.send("go infinite")
    e.lines(0.2)
    e.p.stdin.close()
    rc = e.ended(10)
    check(rc == 0, f"{tag}: the end of input during a search ended with status {rc}")

    # a game on a clock of 0.5 s + 0.01 s: no move takes the time left
    e = Engine(engine, threads)
    e.send("ucinewgame")
    moves = []
    left = {"w": 500, "b": 500}
    for ply in range(16 if rounds > 1 else 8):
        side = "w" if ply % 2 == 0 else "b"
        e.send(f"position startpos moves {' '.join(moves)}" if moves else "position startpos")
        sent = time.monotonic()
        e.send(f"go wtime {left['w']} btime {left['b']} winc 10 binc 10")
        got = e.until("bestmove", 10)
        used = int((time.monotonic() - sent) * 1000)
        check(used < left[side], f"{tag}: move {ply + 1} took {used} ms of the {left[side]} left")
        left[side] = max(1, left[side] - used + 10)
        best = bestmoves(got)[0].split()[1] if bestmoves(got) else "0000"
        if best == "0000":
            break
        moves.append(best)
    e.finish()


def console_case(engine):
    # A line typed during a console search is dropped; the one after the search is obeyed.
    e = Engine(engine, uci=False)
    e.send("st 1")
    e.send("go")
    e.lines(0.3)
    e.send("getfen")
    got = e.lines(10, "move ")
    check(any(l.startswith("move ") for l in got), "the console search played its move")
    check(not any(l.startswith("rnbqkbnr") for l in got), "the line typed during the search was obeyed")
    got += e.lines(0.3)
    e.send("getfen")
    got = e.lines(5, "rnbqkbnr")
    check(got and got[-1].startswith("rnbqkbnr") and " b KQkq" in got[-1], f"getfen after the search ({got[-1:]})")
    e.finish()


def console_stop_case(engine):
    # "stop" and "?" end a console search (here one without a time limit) with its
    # move, as its time would; any other line typed during it is dropped.
    for word in ("stop", "?"):
        e = Engine(engine, uci=False)
        e.send("sd 0")
        e.send("go")
        got = e.lines(0.5)
        e.send("hello")
        got += e.lines(0.5)
        check(not any(l.startswith("move ") for l in got), f"{word}: the search ended before it was stopped")
        e.send(word)
        got = e.lines(10, "move ")
        check(bool(got) and got[-1].startswith("move "), f"{word}: the console search was not stopped ({got[-2:]})")
        got += e.lines(0.3)
        check(not any("hello" in l for l in got), f"{word}: the line typed during the search was obeyed")
        e.send("getfen")
        got = e.lines(5, "rnbqkbnr")
        check(got and got[-1].startswith("rnbqkbnr") and " b KQkq" in got[-1],
              f"{word}: the stopped search's move is not on the board ({got[-1:]})")
        # Outside a search the word is what it always was.
        e.send(word)
        got = e.lines(5, f"Unknown option: {word}")
        check(got and got[-1] == f"Unknown option: {word}", f"{word} after the search: {got[-2:]}")
        e.finish()


def main():
    engine = sys.argv[1]
    quick = "--quick" in sys.argv
    for threads in (1, 4):
        uci_cases(engine, threads, 1 if quick else 3)
    console_case(engine)
    console_stop_case(engine)
    if failures:
        print(f"search_input: {len(failures)} failures")
        return 1
    print("search_input: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The engine searching on several threads, driven hard: "stop" right after
"go", "quit" during a search, the number of threads changed between searches,
the tables resized and cleared between searches, "isready" during a search,
"go nodes" counting every thread, a ponder search ended by "ponderhit", and
the console's threads command. Every "go" must get exactly one legal
"bestmove", every "isready" its "readyok", and the engine must end by itself
with status 0.

  threads_stress.py ENGINE [--quick]

--quick runs fewer rounds (for slow builds such as the sanitizers').
"""
import subprocess
import sys
import time

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        check(any(l.startswith("option name Threads type spin default 1 min 1 max 256") for l in self.until("uciok")),
              "the Threads option is offered")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, word, timeout=60):
        lines = []
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            line = self.p.stdout.readline()
            if not line:
                break
            lines.append(line.rstrip("\n"))
            if line.startswith(word):
                return lines
        check(False, f"no {word} (got {lines[-3:]})")
        return lines

    def ready(self):
        self.send("isready")
        self.until("readyok")

    def finish(self):
        try:
            rc = self.p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.p.kill()
            rc = None
        check(rc == 0, f"the engine ended with status {rc}")


def legal_moves(engine, fen):
    out = subprocess.run([engine, f"setboard {fen}", "divide 1", "quit"], capture_output=True, text=True).stdout
    return {l.split()[0] for l in out.splitlines() if len(l.split()) == 2 and l.split()[1] == "1"}


def bestmove(lines):
    found = [l for l in lines if l.startswith("bestmove")]
    return found[0].split()[1] if found else None


def main():
    engine = sys.argv[1]
    quick = "--quick" in sys.argv
    rounds = 3 if quick else 10
    legal = {START: legal_moves(engine, START), KIWIPETE: legal_moves(engine, KIWIPETE)}

    e = Engine(engine)
    for r in range(rounds):
        fen = START if r % 2 == 0 else KIWIPETE
        threads = [2, 4, 1, 8, 3][r % 5]
        e.send(f"setoption name Threads value {threads}")
        if r % 3 == 1:
            e.send(f"setoption name Hash value {[8, 16, 32][r % 3]}")
        if r % 4 == 2:
            e.send("setoption name Clear Hash")
        e.send(f"position fen {fen}")
        e.ready()
        # Stop right after go.
        e.send("go infinite")
        e.send("stop")
        m = bestmove(e.until("bestmove"))
        check(m in legal[fen], f"round {r}: stop after go gave {m}")
        # A timed search with isready during it.
        e.send("go movetime 150")
        e.send("isready")
        lines = e.until("bestmove")
        check(sum(l == "readyok" for l in lines) == 1, f"round {r}: readyok during the search")
        check(bestmove(lines) in legal[fen], f"round {r}: movetime search gave {bestmove(lines)}")
        # Every line counts the nodes of all threads, the closing line too.
        seen = [int(l.split()[l.split().index("nodes") + 1]) for l in lines if l.startswith("info") and " nodes " in l]
        check(seen == sorted(seen), f"round {r}: the node counts of the info lines never go down: {seen[-3:]}")
        e.ready()

    # go depth on threads ends once one thread has completed that depth; the line
    # that closes the search is that depth's and begins with the move played.
    for threads, fen in ((2, START), (4, KIWIPETE), (3, START)):
        e.send(f"setoption name Threads value {threads}")
        e.send(f"position fen {fen}")
        e.send("go depth 9")
        lines = e.until("bestmove")
        closing = [l.split() for l in lines if l.startswith("info depth")]
        m = bestmove(lines)
        check(bool(closing) and closing[-1][2] == "9", f"go depth 9 on {threads} threads closed with {closing[-1:]}")
        check(bool(closing) and m in legal[fen] and closing[-1][closing[-1].index("pv") + 1] == m,
              f"go depth 9 on {threads} threads played {m}, its closing line {closing[-1:]}")
    e.ready()

    # go nodes counts the nodes of every thread: no line shows more than the limit,
    # and the closing line, which counts every thread's nodes, shows the limit or at
    # most a grant per thread (512 nodes) below it.
    for threads, fen, limit in ((4, START, 200000), (2, KIWIPETE, 50000), (8, START, 3000), (3, START, 1)):
        e.send(f"setoption name Threads value {threads}")
        e.send(f"position fen {fen}")
        e.send(f"go nodes {limit}")
        lines = e.until("bestmove")
        counts = [int(l.split()[l.split().index("nodes") + 1]) for l in lines if l.startswith("info") and " nodes " in l]
        what = f"go nodes {limit} on {threads} threads"
        if limit == 1:
            # One iteration is always searched, by the main thread alone (23 nodes on
            # one thread); it passes so small a limit.
            check(bool(counts) and counts[-1] < 100, f"{what} ended at {counts[-1:]} nodes")
        else:
            check(bool(counts) and max(counts) <= limit, f"{what} printed {max(counts, default=None)} nodes")
            check(bool(counts) and counts[-1] >= limit - 512 * threads, f"{what} ended at {counts[-1:]} nodes")
        check(bestmove(lines) in legal[fen], f"{what} gave {bestmove(lines)}")
    # A ponder search on threads, ended by ponderhit and the clock.
    e.send(f"position fen {START} moves e2e4")
    e.send("go ponder wtime 2000 btime 2000")
    time.sleep(0.1)
    e.send("ponderhit")
    check(bestmove(e.until("bestmove")) is not None, "the ponder search answers after ponderhit")
    # Quit during a search on eight threads.
    e.send("setoption name Threads value 8")
    e.send(f"position fen {KIWIPETE}")
    e.send("go infinite")
    time.sleep(0.2)
    e.send("quit")
    e.finish()

    # The end of input during a search ends the program too.
    e = Engine(engine)
    e.send("setoption name Threads value 3")
    e.send("go infinite")
    e.p.stdin.close()
    e.finish()

    # The console: threads, perft and a search (the last: a console search drops
    # the lines that arrive while it runs).
    out = subprocess.run([engine], input="threads 4\nperft 4\nsd 6\ngo\n", capture_output=True, text=True,
                         timeout=120)
    check(out.returncode == 0 and "move " in out.stdout and "197281" in out.stdout, "console threads, go and perft")

    print("threads_stress:", "ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

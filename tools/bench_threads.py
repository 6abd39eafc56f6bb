#!/usr/bin/env python3
"""Measures what the engine gains from threads, each figure a ratio against one
thread of the same engine in the same run (runs taken in turn: the searches
position by position, each thread count in turn):

  perft   wall time of "perft 7" from the initial position, 1 thread against N
          (the counts are checked to be the same), the median of the ratios of
          --rounds pairs of runs taken in turn; also the processor time the N
          threads took against the one thread's (above 1: each thread counts
          slower, as when they contend for the caches and memory);
  nps     nodes per second of a fixed-time UCI search ("go movetime") over the
          positions, as the closing info line reports it, N threads against 1;
          also the nodes per second of processor time (all threads), which
          leaves out how much of the time the threads got on a busy machine;
  depth   time to a fixed depth ("go depth D"), the median over the positions
          of the time with 1 thread over the time with N.

  tools/bench_threads.py [--engine build/release/quolm] [--threads 4,8]
                         [--positions 20] [--depth 12] [--movetime 2000]
                         [--skip perft,nps,depth] [--rounds 1] [--cores 5-12]

--cores runs every engine on that set of cores alone (taskset's list: 5-12 or
0,2,4-7), so that the figures come from the cores least busy with other work.
Prints a Markdown table, and the machine's load average before and after (the
figures depend on how busy the other cores are).
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import time

FENS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r1bqkb1r/pp1p1ppp/2n2n2/2p1p3/2P1P3/2N2N2/PP1P1PPP/R1BQKB1R w KQkq - 0 5",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1P2PN2/PB1NBPPP/R2Q1RK1 w - - 0 10",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/R3K2R w KQ - 0 11",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/2KR3R w - - 0 13",
    "r2qr1k1/1p1b1ppp/p1n2n2/3p4/3P4/P1NB1N2/1P3PPP/R2QR1K1 w - - 0 14",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r1bqk2r/ppp2ppp/2n2n2/2bpp3/4P3/2PP1N2/PP1N1PPP/R1BQKB1R w KQkq - 0 6",
    "rnbqkb1r/pp3ppp/4pn2/2pp4/3P4/2P1PN2/PP3PPP/RNBQKB1R w KQkq - 0 5",
    "r3kb1r/pp1n1ppp/2p1pn2/q7/2BP4/2N1BP2/PP3P1P/R2QK2R w KQkq - 0 11",
    "2kr3r/ppp2ppp/2n5/2b1p3/4P1b1/2NP1N2/PPP3PP/R1B1KB1R w KQ - 0 10",
    "r4rk1/pp3ppp/2n1b3/q1pp2B1/8/P1Q2NP1/1PP1PP1P/2KR3R w - - 0 15",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "6k1/6p1/6Pp/ppp5/3pn2P/1P3K2/1PP2P2/3N4 b - - 0 1",
    "3b4/5kp1/1p1p1p1p/pP1PpP1P/P1P1P3/3KN3/8/8 w - - 0 1",
]


def command(engine, cores):
    """The command line that starts the engine, on the cores given (all when None)."""
    return (["taskset", "-c", cores] if cores else []) + [engine]


class Engine:
    def __init__(self, cmd, threads):
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send(f"setoption name Threads value {threads}")
        self.send("setoption name Hash value 64")
        self.send("isready")
        self.wait("readyok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, word):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            lines.append(line)
            if line.startswith(word):
                return lines

    def search(self, fen, go):
        self.send("ucinewgame")
        self.send("setoption name Clear Hash")
        self.send(f"position fen {fen}")
        self.send("isready")
        self.wait("readyok")
        cpu = self.cpu_seconds()
        start = time.monotonic()
        self.send(go)
        lines = self.wait("bestmove")
        elapsed = time.monotonic() - start
        cpu = self.cpu_seconds() - cpu
        nodes = nps = 0
        for line in lines:
            words = line.split()
            if "nodes" in words:
                nodes = int(words[words.index("nodes") + 1])
            if "nps" in words:
                nps = int(words[words.index("nps") + 1])
        return elapsed, nodes, nps, cpu

    def cpu_seconds(self):
        """The processor time the engine has taken so far, all its threads."""
        with open(f"/proc/{self.p.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def close(self):
        self.send("quit")
        self.p.wait(timeout=10)


def perft_time(cmd, threads):
    """Wall time and processor time of the whole run, and the rows of counts."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    out = subprocess.run(cmd + [f"threads {threads}", "perft 7", "quit"], capture_output=True, text=True).stdout
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    return wall, cpu, [l for l in out.splitlines() if l.strip()[:1].isdigit()]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default="build/release/quolm")
    ap.add_argument("--threads", default="4,8")
    ap.add_argument("--positions", type=int, default=20)
    ap.add_argument("--depth", type=int, default=12)
    ap.add_argument("--movetime", type=int, default=2000)
    ap.add_argument("--skip", default="")
    ap.add_argument("--rounds", type=int, default=1, help="pairs of perft runs (1 thread, N threads) in turn")
    ap.add_argument("--cores", default=None, help="run the engine on these cores alone (taskset -c)")
    a = ap.parse_args()
    cmd = command(a.engine, a.cores)
    counts = [int(t) for t in a.threads.split(",")]
    skip = set(a.skip.split(","))
    fens = FENS[: a.positions]
    rows = []
    where = f", engine on cores {a.cores}" if a.cores else ""
    print(f"load average before: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores{where}", flush=True)

    if "perft" not in skip:
        for n in counts:
            ones, ns, cpu1, cpun, same = [], [], [], [], True
            for _ in range(max(1, a.rounds)):
                one, c1, rows1 = perft_time(cmd, 1)
                t, cn, rowsn = perft_time(cmd, n)
                same = same and rowsn == rows1 and len(rows1) == 7
                ones.append(one)
                ns.append(t)
                cpu1.append(c1)
                cpun.append(cn)
            ratio = statistics.median(o / t for o, t in zip(ones, ns))
            cpu = statistics.median(c / o for c, o in zip(cpun, cpu1))
            note = ("same counts" if same else "COUNTS DIFFER") + \
                f", median of {len(ones)} pairs; processor time x{cpu:.2f} of one thread's"
            rows.append((f"perft 7, {n} threads", f"{statistics.median(ones):.2f} s / {statistics.median(ns):.2f} s",
                         f"x{ratio:.2f}", note))

    def per_position(go):
        """The searches of each position, by thread count: position by position,
        one engine per count in turn, so that the pairs compared are taken close
        together on a machine whose load changes."""
        engines = {n: Engine(cmd, n) for n in [1] + counts}
        out = {n: [] for n in engines}
        for fen in fens:
            for n, e in engines.items():
                out[n].append(e.search(fen, go))
        for e in engines.values():
            e.close()
        return out

    if "nps" not in skip:
        searches = per_position(f"go movetime {a.movetime}")
        base = searches[1]
        for n in counts:
            got = searches[n]
            ratios = [g[2] / b[2] for g, b in zip(got, base) if b[2] > 0]
            # Nodes per second of processor time: what each thread does with the
            # time it gets, whatever else the machine runs (N threads against 1).
            per_cpu = [(g[1] / g[3]) / (b[1] / b[3]) for g, b in zip(got, base) if g[3] > 0 and b[3] > 0 and b[1] > 0]
            cpu_note = f"; per processor second x{statistics.median(per_cpu):.2f}" if per_cpu else ""
            rows.append((f"nps, {n} threads", f"{statistics.median(b[2] for b in base):.0f} / "
                         f"{statistics.median(g[2] for g in got):.0f}", f"x{statistics.median(ratios):.2f}",
                         f"median over {len(ratios)} positions, movetime {a.movetime} ms{cpu_note}"))

    if "depth" not in skip:
        searches = per_position(f"go depth {a.depth}")
        base = searches[1]
        for n in counts:
            got = searches[n]
            ratios = [b[0] / g[0] for g, b in zip(got, base) if g[0] > 0]
            rows.append((f"time to depth {a.depth}, {n} threads",
                         f"{statistics.median(b[0] for b in base):.2f} s / {statistics.median(g[0] for g in got):.2f} s",
                         f"x{statistics.median(ratios):.2f}", f"median over {len(ratios)} positions"))

    print("| figure | 1 thread / N threads | ratio | note |")
    print("|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print(f"load average after: {os.getloadavg()[0]:.1f}")
    return 0 if all("DIFFER" not in r[3] for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())

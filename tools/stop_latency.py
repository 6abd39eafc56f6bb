#!/usr/bin/env python3
"""How long a searching engine takes to answer "stop".

    tools/stop_latency.py ENGINE [ENGINE ...] [--threads N] [--trials K] [--hash MB]

Starts each engine once in UCI mode (Threads N, default 1), then K times (default
100) for each in turn starts "go infinite" on a position of a short list, waits
30 to 130 ms, sends "stop" and measures the time from that write to the
"bestmove" line. The engines take their trials by turns, so that they see the
same load. Prints for each the median, the 90th and 99th percentiles and the
worst, in milliseconds. Run it on cores of its own (taskset): the figures depend
on the machine's load.
"""
import argparse
import os
import random
import select
import subprocess
import sys
import tempfile
import time

POSITIONS = [
    "startpos",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
]


class Engine:
    def __init__(self, path, work):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, cwd=work, bufsize=0)
        self.buf = b""

    def send(self, text):
        self.proc.stdin.write(text.encode())

    def wait_for(self, prefix, timeout=30.0):
        """Reads lines until one starts with prefix; returns the time it came."""
        fd = self.proc.stdout.fileno()
        end = time.monotonic() + timeout
        while True:
            while b"\n" in self.buf:
                line, self.buf = self.buf.split(b"\n", 1)
                if line.startswith(prefix):
                    return time.monotonic()
            left = end - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(f"no {prefix!r} within {timeout} s")
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                raise RuntimeError("the engine ended")
            self.buf += chunk

    def drain(self, seconds):
        """Reads whatever comes for the given time."""
        fd = self.proc.stdout.fileno()
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            if select.select([fd], [], [], left)[0]:
                chunk = os.read(fd, 1 << 16)
                if not chunk:
                    raise RuntimeError("the engine ended")
                self.buf += chunk
        # Whole lines read while waiting are of no interest; a part line is kept.
        self.buf = self.buf[self.buf.rfind(b"\n") + 1:]


def percentile(sorted_values, p):
    index = min(len(sorted_values) - 1, max(0, int(round(p / 100 * (len(sorted_values) - 1)))))
    return sorted_values[index]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("engines", nargs="+")
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--hash", type=int, default=64)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    latencies = {path: [] for path in args.engines}
    with tempfile.TemporaryDirectory() as work:
        engines = {path: Engine(os.path.abspath(path), work) for path in args.engines}
        for engine in engines.values():
            engine.send(f"uci\nsetoption name Threads value {args.threads}\n"
                        f"setoption name Hash value {args.hash}\nisready\n")
            engine.wait_for(b"readyok")
        for trial in range(args.trials):
            for path, engine in engines.items():
                engine.send(f"ucinewgame\nposition {POSITIONS[trial % len(POSITIONS)]}\ngo infinite\n")
                engine.drain(rng.uniform(0.03, 0.13))
                sent = time.monotonic()
                engine.send("stop\n")
                latencies[path].append((engine.wait_for(b"bestmove") - sent) * 1000)
        for engine in engines.values():
            engine.send("quit\n")
            engine.proc.wait(timeout=10)
    for path, values in latencies.items():
        values.sort()
        print(f"{path} threads {args.threads}: {len(values)} stops, "
              f"median {percentile(values, 50):.2f} ms, p90 {percentile(values, 90):.2f} ms, "
              f"p99 {percentile(values, 99):.2f} ms, worst {values[-1]:.2f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())

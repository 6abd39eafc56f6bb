#!/usr/bin/env python3
"""Resident memory of a search on N threads against what it is made of: the
program's fixed size, the two hash tables and one record of its own per thread.

  tools/memory_threads.py [--engine build/release/quolm] [--threads 1,4,8]
                          [--hash 32,256] [--seconds 2] [--cores 5-12]

The parts, each found without running a search:
  tables   the transposition table (Hash, rounded down to a power of two as
           the engine does) and the pawn hash (PawnHash, 16 MB by default);
  records  what every thread owns: the program's thread-local block (its
           Position, search state, evaluation cache and the rest; the size the
           program's TLS segment asks for, with its largest members listed),
           one per searching thread;
  fixed    the resident memory of the engine after start-up less the tables
           it holds then (both cleared, so resident) and the main thread's
           record (cleared as the program starts, so resident too): the code,
           the constant tables, the main thread's stack and the C library's.

For each thread count and table size a fresh engine searches "go infinite" from
the initial position for --seconds, and VmRSS and VmHWM are read from
/proc/<pid>/status while it runs (the tables are resident from their clearing,
the records from the threads' first nodes). A last row per table size is the
search on the fewest threads right after one on the most, in the same engine
(what the ended threads leave behind; VmHWM is then the earlier search's).
Prints a Markdown table with the ratio of each to fixed + tables + threads x
record; exits 1 when a VmRSS ratio is above --limit (1.05).
"""
import argparse
import os
import struct
import subprocess
import sys
import time

KB = 1024
MB = 1024 * KB
DEFAULT_HASH_MB = 32
DEFAULT_PAWN_HASH_MB = 16


def tls_size(path):
    """The memory size of the program's TLS segment (ELF program header PT_TLS)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF":
        raise SystemExit(f"{path}: not an ELF program")
    is64 = data[4] == 2
    endian = "<" if data[5] == 1 else ">"
    if is64:
        phoff, = struct.unpack_from(endian + "Q", data, 0x20)
        phentsize, phnum = struct.unpack_from(endian + "HH", data, 0x36)
    else:
        phoff, = struct.unpack_from(endian + "I", data, 0x1C)
        phentsize, phnum = struct.unpack_from(endian + "HH", data, 0x2A)
    for i in range(phnum):
        at = phoff + i * phentsize
        ptype, = struct.unpack_from(endian + "I", data, at)
        if ptype != 7:  # PT_TLS
            continue
        if is64:
            return struct.unpack_from(endian + "Q", data, at + 0x28)[0]
        return struct.unpack_from(endian + "I", data, at + 0x14)[0]
    return 0


def tls_members(path, count=4):
    """The largest thread-local objects of the program, from its symbol table."""
    try:
        out = subprocess.run(["readelf", "-s", "-W", "-C", path], capture_output=True, text=True).stdout
    except FileNotFoundError:
        return []
    found = []
    for line in out.splitlines():
        words = line.split()
        if len(words) >= 8 and words[3] == "TLS":
            found.append((int(words[2], 0), words[7]))
    found.sort(reverse=True)
    return found[:count]


def status(pid):
    """VmRSS and VmHWM of the process in bytes, and its number of threads."""
    got = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                got[key] = int(value.split()[0]) * KB
            elif key == "Threads":
                got[key] = int(value)
    return got


class Engine:
    def __init__(self, cmd):
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def wait(self, word):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            if line.startswith(word):
                return line

    def ready(self):
        self.send("isready")
        self.wait("readyok")

    def close(self):
        self.send("quit")
        self.p.wait(timeout=10)


def table_mb(asked, low=8, high=1024):
    """The size the engine gives a table asked for `asked` MB: clamped, a power of two."""
    mb = min(max(asked, low), high)
    return 1 << (mb.bit_length() - 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default="build/release/quolm")
    ap.add_argument("--threads", default="1,4,8")
    ap.add_argument("--hash", default=f"{DEFAULT_HASH_MB},256")
    ap.add_argument("--seconds", type=float, default=2.0)
    ap.add_argument("--cores", default=None, help="run the engine on these cores alone (taskset -c)")
    ap.add_argument("--limit", type=float, default=1.05)
    a = ap.parse_args()
    cmd = (["taskset", "-c", a.cores] if a.cores else []) + [a.engine]

    record = tls_size(a.engine)
    e = Engine(cmd)
    e.ready()
    time.sleep(0.5)
    start = status(e.p.pid)["VmRSS"]
    e.close()
    fixed = start - (DEFAULT_HASH_MB + DEFAULT_PAWN_HASH_MB) * MB - record
    pawn = DEFAULT_PAWN_HASH_MB * MB

    print(f"load average before: {os.getloadavg()[0]:.1f}")
    members = ", ".join(f"{name} {size / KB:.0f} KB" for size, name in tls_members(a.engine))
    print(f"record of a thread: {record / KB:.0f} KB ({members})")
    print(f"fixed size: {fixed / KB:.0f} KB (resident after start-up {start / KB:.0f} KB, "
          f"less the tables of {DEFAULT_HASH_MB} + {DEFAULT_PAWN_HASH_MB} MB and the main thread's record)")
    print()
    print("| threads | Hash MB | tables KB | records KB | expected KB | VmRSS KB | ratio | VmHWM KB | ratio |")
    print("|---|---|---|---|---|---|---|---|---|")
    worst = 0.0
    counts = [int(t) for t in a.threads.split(",")]

    def search(e, hash_mb, n):
        e.send(f"setoption name Hash value {hash_mb}")
        e.send(f"setoption name Threads value {n}")
        e.ready()
        e.send("position startpos")
        e.send("go infinite")
        time.sleep(a.seconds)
        got = status(e.p.pid)
        e.send("stop")
        e.wait("bestmove")
        if got["Threads"] < n:
            raise SystemExit(f"the engine ran {got['Threads']} threads, not {n}")
        return got

    def row(label, hash_mb, n, got):
        nonlocal worst
        tables = table_mb(hash_mb) * MB + pawn
        expected = fixed + tables + n * record
        rss, hwm = got["VmRSS"] / expected, got["VmHWM"] / expected
        worst = max(worst, rss)
        print(f"| {label} | {hash_mb} | {tables // KB} | {n * record // KB} | {expected // KB} | "
              f"{got['VmRSS'] // KB} | {rss:.3f} | {got['VmHWM'] // KB} | {hwm:.3f} |", flush=True)

    for hash_mb in (int(h) for h in a.hash.split(",")):
        for n in counts:
            e = Engine(cmd)
            row(str(n), hash_mb, n, search(e, hash_mb, n))
            e.close()
        if len(counts) > 1:
            e = Engine(cmd)
            search(e, hash_mb, max(counts))
            row(f"{min(counts)} after {max(counts)}", hash_mb, min(counts), search(e, hash_mb, min(counts)))
            e.close()
    print(f"load average after: {os.getloadavg()[0]:.1f}")
    return 0 if worst <= a.limit else 1


if __name__ == "__main__":
    sys.exit(main())

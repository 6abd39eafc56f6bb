#!/usr/bin/env python3
"""How fast a searching engine gets through a flood of input.

    tools/flood_timing.py ENGINE [COUNT]

Starts an infinite UCI search, sends COUNT (default 2000) "isready" and a
"stop" in one write half a second in, and prints the seconds from that write
to the last "readyok" and to the "bestmove".
"""
import os
import select
import subprocess
import sys
import tempfile
import time


def main():
    engine = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    with tempfile.TemporaryDirectory() as work:
        proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, cwd=work, bufsize=0)
        proc.stdin.write(b"uci\nposition startpos\ngo infinite\n")
        time.sleep(0.5)
        sent = time.monotonic()
        proc.stdin.write(b"isready\n" * count + b"stop\n")
        ready, ready_at, best_at, buf = 0, None, None, b""
        fd = proc.stdout.fileno()
        while best_at is None and time.monotonic() - sent < 120:
            if not select.select([fd], [], [], 1)[0]:
                continue
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            buf += chunk
            *lines, buf = buf.split(b"\n")
            for line in lines:
                if line == b"readyok":
                    ready += 1
                    if ready == count:
                        ready_at = time.monotonic() - sent
                elif line.startswith(b"bestmove"):
                    best_at = time.monotonic() - sent
        proc.stdin.write(b"quit\n")
        proc.wait(timeout=10)
    print(f"{ready} of {count} readyok, the last after "
          f"{'-' if ready_at is None else f'{ready_at:.3f}'} s; bestmove after "
          f"{'-' if best_at is None else f'{best_at:.3f}'} s")
    return 0 if ready == count and best_at is not None else 1


if __name__ == "__main__":
    sys.exit(main())

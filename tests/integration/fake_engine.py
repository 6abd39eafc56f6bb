#!/usr/bin/env python3
"""A deliberately faulty UCI engine for testing the match runner: it relays
everything to a real engine (Stockfish) and misbehaves in one chosen way from
the N-th "go" on.

  fake_engine.py MODE [N]

Modes: none, illegal, slow, crash, hang, early-ponder, ignore-stop, garbage,
noready, badponder, badinfo, stderr, badexit, unasked, upper (promotion
letters in upper case).
"""

import os
import subprocess
import sys
import threading
import time

mode = sys.argv[1] if len(sys.argv) > 1 else "none"
trigger = int(sys.argv[2]) if len(sys.argv) > 2 else 3

real = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, bufsize=0)
lock = threading.Lock()
state = {"go": 0, "pondering": False, "wtime": 0, "btime": 0, "white": True, "muted": False}


def out(text):
    with lock:
        os.write(1, (text + "\n").encode())


def active():
    return state["go"] >= trigger


def relay():
    buf = b""
    while True:
        chunk = os.read(real.stdout.fileno(), 65536)
        if not chunk:
            return
        buf += chunk
        *rows, buf = buf.split(b"\n")
        for raw in rows:
            line = raw.decode()
            if state["muted"]:
                continue
            if mode == "upper" and active():
                line = " ".join(t[:4] + t[4].upper() if len(t) == 5 and t[4] in "qrbn" and t[:4].isalnum() else t
                                for t in line.split(" "))
            if line.startswith("bestmove") and active():
                if mode == "illegal":
                    line = "bestmove a1a1"
                elif mode == "badponder":
                    line = line.split()[0] + " " + line.split()[1] + " ponder a1a1"
                elif mode == "garbage":
                    out("hello there")
                elif mode == "badinfo":
                    out("info depth x nodes 5")
            out(line)
            if line.startswith("bestmove") and active() and mode == "unasked":
                out("bestmove e2e4")


def to_real(line):
    real.stdin.write((line + "\n").encode())


threading.Thread(target=relay, daemon=True).start()
for raw in sys.stdin:
    line = raw.strip()
    words = line.split()
    if not words:
        continue
    if words[0] == "quit":
        to_real("quit")
        real.wait()
        sys.exit(7 if mode == "badexit" else 0)
    if words[0] == "isready" and mode == "noready" and active():
        continue
    if words[0] == "go":
        state["go"] += 1
        state["pondering"] = "ponder" in words
        if not active():
            to_real(line)
            continue
        if mode == "crash":
            os._exit(3)
        if mode == "hang":
            state["muted"] = True
            for _ in sys.stdin:
                pass
            time.sleep(3600)
        if mode == "stderr":
            sys.stderr.write("something went wrong\n")
            sys.stderr.flush()
        if mode == "slow" and not state["pondering"]:
            clock = int(words[words.index("wtime") + 1]) if "wtime" in words else 1000
            other = int(words[words.index("btime") + 1]) if "btime" in words else 1000
            time.sleep(max(clock, other) / 1000.0 + 0.3)
        if mode == "early-ponder" and state["pondering"]:
            to_real(line.replace(" ponder", "").split(" wtime")[0] + " depth 1")
            continue
    if words[0] == "stop" and mode == "ignore-stop" and active() and state["pondering"]:
        state["muted"] = True
        continue
    to_real(line)

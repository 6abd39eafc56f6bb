#!/usr/bin/env python3
"""Drives an engine through the PolyGlot adapter as an xboard interface would.
PolyGlot talks UCI to the engine and xboard to us; every move it relays must be
legal (Stockfish referees), it must answer ping, "?" (move now), takebacks,
setboard and pondering ("hard"), and the session must end cleanly on quit.

  polyglot_session.py ENGINE [--polyglot PATH] [--verbose]
"""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from matchlib.chessrules import START_FEN  # noqa: E402
from matchlib.referee import Referee  # noqa: E402


class SessionError(Exception):
    pass


class Adapter:
    def __init__(self, polyglot, ini, workdir, verbose):
        self.verbose = verbose
        self.started = time.monotonic()
        self.proc = subprocess.Popen([polyglot, ini], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, cwd=workdir, bufsize=0)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                self.lines.put(None)
                return
            buf += chunk
            *rows, buf = buf.split(b"\n")
            for row in rows:
                line = row.decode("utf-8", "replace").rstrip("\r")
                self.seen.append(line)
                if self.verbose:
                    print("%7.3f < %s" % (time.monotonic() - self.started, line))
                self.lines.put(line)

    def send(self, text):
        if self.verbose:
            print("%7.3f > %s" % (time.monotonic() - self.started, text))
        self.proc.stdin.write((text + "\n").encode())

    def expect(self, test, timeout, what):
        """Reads lines until test(line) holds; returns that line."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise SessionError("timed out after %gs waiting for %s" % (timeout, what))
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise SessionError("adapter exited (status %s) waiting for %s" % (self.proc.poll(), what))
            check_line(line)
            if test(line):
                return line


def check_line(line):
    lowered = line.lower()
    for word in ("illegal", "error", "tellusererror"):
        if word in lowered:
            raise SessionError("adapter reports a problem: %r" % line)


def engine_pids(pid):
    """Child processes of the adapter (the engine it started)."""
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(x) for x in f.read().split()]
    except OSError:
        pass
    return found


def process_gone(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] in ("Z", "X")
    except OSError:
        return True


class Session:
    def __init__(self, adapter, referee):
        self.io = adapter
        self.ref = referee
        self.fen = START_FEN
        self.moves = []
        self.relayed = 0

    def position(self):
        return self.ref.query(self.fen, self.moves)

    def our_move(self, preferred):
        legal = self.position().legal
        for mv in preferred:
            if mv in legal:
                return mv
        return sorted(legal)[0]

    def play_user(self, move):
        assert move in self.position().legal
        self.moves.append(move)
        self.io.send("usermove " + move)

    def engine_reply(self, timeout):
        line = self.io.expect(lambda l: l.startswith("move "), timeout, "the engine's move")
        move = line.split()[1]
        info = self.position()
        if move not in info.legal:
            raise SessionError("relayed move %s is illegal in %s" % (move, info.fen))
        self.moves.append(move)
        self.relayed += 1
        return move

    def ping(self, n):
        self.io.send("ping %d" % n)
        self.io.expect(lambda l: l == "pong %d" % n, 30, "pong %d" % n)


def run(args):
    engine = os.path.abspath(args.engine)
    workdir = tempfile.mkdtemp(prefix="quolm-polyglot-")
    ini = os.path.join(workdir, "session.ini")
    with open(ini, "w") as f:
        f.write("[PolyGlot]\nEngineCommand = %s\nEngineDir = %s\nLog = false\nBook = false\n[Engine]\n"
                % (engine, workdir))
    referee = Referee()
    io = Adapter(args.polyglot, ini, workdir, args.verbose)
    s = Session(io, referee)
    try:
        io.send("xboard")
        io.send("protover 2")
        io.expect(lambda l: l.startswith("feature") and "done=1" in l, 30, "feature done=1")
        children = engine_pids(io.proc.pid)
        if not children:
            raise SessionError("the adapter started no engine")

        # A game from the start: the engine answers as black under a clock.
        io.send("new")
        io.send("level 40 0:10 0")
        io.send("post")
        io.send("easy")
        s.ping(1)
        for preferred in (["e2e4"], ["g1f3"], ["f1c4", "f1b5", "d2d4"], ["e1g1", "d2d3"]):
            io.send("time 1000")
            io.send("otim 1000")
            s.play_user(s.our_move(preferred))
            s.engine_reply(30)

        # Take back the last two plies and go another way.
        io.send("remove")
        del s.moves[-2:]
        s.ping(2)
        io.send("time 1000")
        io.send("otim 1000")
        s.play_user(s.our_move(["b1c3", "c2c3", "h2h3"]))
        s.engine_reply(30)

        # Pondering: with "hard" the adapter lets the engine think on our time.
        io.send("hard")
        for preferred in (["d2d3", "a2a3"], ["c1e3", "h2h3"], ["a2a3", "b2b3"]):
            io.send("time 1000")
            io.send("otim 1000")
            s.play_user(s.our_move(preferred))
            s.engine_reply(30)
            time.sleep(0.3)  # let a ponder search run before our next move
        io.send("easy")

        # Fixed time per move, then "?" to make it move at once.
        s.ping(3)
        io.send("st 30")
        s.play_user(s.our_move(["h2h4", "g2g3"]))
        time.sleep(0.5)
        started = time.monotonic()
        io.send("?")
        s.engine_reply(10)
        if time.monotonic() - started > 5:
            raise SessionError("'?' took %.1fs to produce a move" % (time.monotonic() - started))

        # The engine to move after "force" and "go": it takes the side to move.
        io.send("force")
        s.play_user(s.our_move(["a2a4", "b2b4"]))
        io.send("st 1")
        io.send("go")
        s.engine_reply(30)

        # A set-up position: white mates in one.
        io.send("force")
        s.ping(4)
        s.fen = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
        s.moves = []
        io.send("setboard " + s.fen)
        io.send("st 2")
        io.send("go")
        mate = s.engine_reply(30)
        if mate != "d1d8":
            raise SessionError("engine played %s instead of the mate d1d8" % mate)
        io.send("result 1-0 {White mates}")
        s.ping(5)

        io.send("quit")
        try:
            status = io.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise SessionError("adapter still running 15s after quit")
        if status != 0:
            raise SessionError("adapter exit status %d" % status)
        deadline = time.monotonic() + 10
        while not all(process_gone(pid) for pid in children):
            if time.monotonic() > deadline:
                raise SessionError("engine process %s still running after quit" % children)
            time.sleep(0.05)
        for line in io.seen:
            check_line(line)
        print("polyglot session: %d engine moves relayed, all legal; clean quit" % s.relayed)
        return 0
    except SessionError as exc:
        print("polyglot session FAILED: %s" % exc)
        print("last adapter lines:\n  " + "\n  ".join(io.seen[-30:]))
        return 1
    finally:
        if io.proc.poll() is None:
            io.proc.kill()
        referee.close()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("engine")
    p.add_argument("--polyglot", default="/usr/games/polyglot")
    p.add_argument("--verbose", action="store_true")
    return run(p.parse_args())


if __name__ == "__main__":
    sys.exit(main())

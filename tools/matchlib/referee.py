"""Legality referee: a Stockfish process asked for the legal moves ("go perft 1")
and the FEN and checkers ("d") of each position, and for move counts to a depth.
In Chess960 it writes castling as the king taking its own rook and the FEN's
castling field as the rooks' files."""

import os
import queue
import subprocess
import threading

DEFAULT_REFEREE = "/usr/games/stockfish"


class RefereeError(Exception):
    pass


class PositionInfo:
    __slots__ = ("fen", "legal", "checkers")

    def __init__(self, fen, legal, checkers):
        self.fen = fen
        self.legal = legal
        self.checkers = checkers

    @property
    def in_check(self):
        return bool(self.checkers)


class Referee:
    def __init__(self, command=DEFAULT_REFEREE, timeout=30.0, chess960=False):
        self.timeout = timeout
        self.proc = subprocess.Popen(
            [command],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            bufsize=0,
            cwd=os.path.dirname(command) or None,
        )
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self._send("uci")
        self._until(lambda l: l == "uciok")
        self.chess960 = chess960
        if chess960:
            self._send("setoption name UCI_Chess960 value true")
        self.cache = {}

    def _read(self):
        buf = b""
        fd = self.proc.stdout.fileno()
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.lines.put(None)
                return
            buf += chunk
            *rows, buf = buf.split(b"\n")
            for row in rows:
                self.lines.put(row.decode("utf-8", "replace").rstrip("\r"))

    def _send(self, text):
        try:
            self.proc.stdin.write((text + "\n").encode())
        except OSError as exc:
            raise RefereeError("referee pipe closed: %s" % exc)

    def _until(self, stop):
        seen = []
        while True:
            try:
                line = self.lines.get(timeout=self.timeout)
            except queue.Empty:
                raise RefereeError("referee did not answer")
            if line is None:
                raise RefereeError("referee exited")
            seen.append(line)
            if stop(line):
                return seen

    def query(self, fen, moves=()):
        """Position reached from fen by the coordinate moves (all legal)."""
        key = (fen, tuple(moves))
        hit = self.cache.get(key)
        if hit is not None:
            return hit
        command = "position fen " + fen
        if moves:
            command += " moves " + " ".join(moves)
        self._send(command)
        self._send("d")
        self._send("go perft 1")
        rows = self._until(lambda l: l.startswith("Nodes searched"))
        new_fen, checkers, legal = None, [], []
        for row in rows:
            if row.startswith("Fen: "):
                new_fen = row[5:].strip()
            elif row.startswith("Checkers:"):
                checkers = row[9:].split()
            elif ": " in row and not row.startswith(("Key", "Nodes")):
                head, _, count = row.partition(": ")
                if count.strip() == "1" and 4 <= len(head) <= 5:
                    legal.append(head)
        if new_fen is None:
            raise RefereeError("referee printed no FEN for %s" % command)
        info = PositionInfo(new_fen, legal, checkers)
        if len(self.cache) > 4096:
            self.cache.clear()
        self.cache[key] = info
        return info

    def perft(self, fen, depth, timeout=None):
        """The number of leaf nodes of the legal move tree `depth` plies below fen."""
        self._send("position fen " + fen)
        self._send("go perft %d" % depth)
        saved = self.timeout
        self.timeout = timeout or saved
        try:
            rows = self._until(lambda l: l.startswith("Nodes searched"))
        finally:
            self.timeout = saved
        return int(rows[-1].split(":")[1])

    def close(self):
        try:
            self._send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=5)
        except (OSError, RefereeError, subprocess.TimeoutExpired):
            self.proc.kill()

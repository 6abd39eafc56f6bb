#!/usr/bin/env python3
"""A table of hostile and careless inputs, each fed to the real engine.

    hostile_inputs.py ENGINE REFEREE [--sanitized] [--only WORD] [--list]

Every case runs the engine in a fresh working directory (with the files the
case puts there: broken books, EPD files, a FIFO, ...), feeds it the case's
input on standard input, and checks:
  - that it ends within the case's time limit with the expected exit status;
  - that standard error holds no sanitizer report;
  - that every "bestmove" (and its "ponder" move) is legal in the position the
    case says the engine was searching, as the referee engine (a UCI engine
    asked "go perft 1") lists the legal moves;
  - that the engine still answers afterwards: an "isready" (UCI) or a
    "getfen" (console) sent after the hostile input gets its answer;
  - whatever else the case asks (lines that must or must not appear, a line
    within some seconds of another).
--sanitized (the sanitizer build) skips the cases under an address-space
limit, which the sanitizers cannot run under, and allows three times the time.
"""
import os
import random
import re
import resource
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from matchlib.referee import Referee, RefereeError  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KINGS = "4k3/8/8/8/8/8/8/4K3 w - - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
START_KEY = 0x463B96181691FC9C
SANITIZER = re.compile(r"Sanitizer|runtime error:")
MIB = 1 << 20


def polyglot_move(text):
    """The PolyGlot encoding of a coordinate move (no promotion)."""
    ff, fr, tf, tr = (ord(text[0]) - 97, int(text[1]) - 1, ord(text[2]) - 97, int(text[3]) - 1)
    return (fr * 8 + ff) << 6 | (tr * 8 + tf)


def entry(key, move, weight=1, learn=0):
    return struct.pack(">QHHI", key, move, weight, learn)


class Fifo:
    pass


class Directory:
    pass


class Symlink:
    def __init__(self, target):
        self.target = target


class Sparse:
    """A file of `size` zero bytes (a hole) with `tail` written after them."""

    def __init__(self, size, tail):
        self.size, self.tail = size, tail


class Case:
    def __init__(self, name, text=b"", *, console=False, files=None, stdout="pipe", limit_mb=None,
                 timeout=20, status=0, boards=(), partial=False, probe=True, expect=(), reject=(),
                 counts=None, within=None, check=None, args=()):
        self.name = name
        self.text = text  # bytes, or a function giving them (for the big ones)
        self.console = console
        self.files = files or {}
        self.stdout = stdout  # "pipe", "closed" or "full"
        self.limit_mb = limit_mb
        self.timeout = timeout
        self.status = status
        # One entry per "bestmove": (fen, moves), or a list of such where the
        # engine may choose how to read the input.
        self.boards = list(boards)
        self.partial = partial  # a search may end without a bestmove (quit, end of input)
        self.probe = probe and stdout == "pipe"
        self.expect = expect
        self.reject = reject
        self.counts = counts or {}
        self.within = within  # (regex, regex, seconds): the second line that soon after the first
        self.check = check
        self.args = args


class Result:
    def __init__(self):
        self.status = None
        self.hung = False
        self.lines = []  # (seconds since start, text)
        self.stderr = b""
        self.seconds = 0.0
        self.limit = 0.0


def make_files(work, files):
    for name, content in files.items():
        path = os.path.join(work, name)
        if isinstance(content, Fifo):
            os.mkfifo(path)
        elif isinstance(content, Directory):
            os.mkdir(path)
        elif isinstance(content, Symlink):
            os.symlink(content.target, path)
        elif isinstance(content, Sparse):
            with open(path, "wb") as f:
                f.truncate(content.size)
                f.seek(content.size)
                f.write(content.tail)
        else:
            with open(path, "wb") as f:
                f.write(content() if callable(content) else content)


def run_engine(engine, case, scale):
    result = Result()
    text = case.text() if callable(case.text) else case.text
    if not case.console:
        text = b"uci\n" + text
    # The probe goes in once the engine is idle: after the searches the case
    # expects have answered (UCI), or once the output has been quiet a while
    # (the console drops what arrives during its searches).
    probe = (b"\ngetfen\nquit\n" if case.console else b"\nisready\nquit\n") if case.probe else b""
    answered = threading.Condition()
    progress = {"best": 0, "last": time.monotonic()}
    with tempfile.TemporaryDirectory() as work:
        make_files(work, case.files)
        out_target = subprocess.PIPE
        full = None
        if case.stdout == "full":
            full = open("/dev/full", "wb")
            out_target = full
        limit = case.limit_mb

        def prepare():
            os.setsid()
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_AS, (limit * MIB, limit * MIB))
            if case.stdout == "closed":
                os.close(1)

        start = time.monotonic()
        proc = subprocess.Popen([engine, *case.args], stdin=subprocess.PIPE, stdout=out_target,
                                stderr=subprocess.PIPE, cwd=work, preexec_fn=prepare)
        if full:
            full.close()

        def write(data):
            view = memoryview(data)
            while view:
                n = os.write(proc.stdin.fileno(), view[:65536])
                view = view[n:]

        def idle():
            if case.console or case.partial:
                return time.monotonic() - progress["last"] > 0.3 * scale
            return progress["best"] >= len(case.boards)

        def feed():
            try:
                write(text)
                if probe:
                    deadline = time.monotonic() + case.timeout * scale / 2
                    with answered:
                        while not idle() and proc.poll() is None and time.monotonic() < deadline:
                            answered.wait(0.05)
                    write(probe)
            except OSError:
                pass
            try:
                proc.stdin.close()
            except OSError:
                pass

        def read_out():
            buf = b""
            fd = proc.stdout.fileno()
            while True:
                chunk = os.read(fd, 1 << 16)
                if not chunk:
                    break
                now = time.monotonic() - start
                buf += chunk
                *rows, buf = buf.split(b"\n")
                result.lines.extend((now, r.decode("utf-8", "replace")) for r in rows)
                with answered:
                    progress["best"] += sum(1 for r in rows if r.startswith(b"bestmove"))
                    progress["last"] = time.monotonic()
                    answered.notify_all()
            if buf:
                result.lines.append((time.monotonic() - start, buf.decode("utf-8", "replace")))

        def read_err():
            result.stderr = proc.stderr.read()

        threads = [threading.Thread(target=feed, daemon=True), threading.Thread(target=read_err, daemon=True)]
        if proc.stdout is not None:
            threads.append(threading.Thread(target=read_out, daemon=True))
        for t in threads:
            t.start()
        try:
            result.limit = case.timeout * scale
            result.status = proc.wait(timeout=result.limit)
        except subprocess.TimeoutExpired:
            result.hung = True
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        for t in threads[1:]:
            t.join(timeout=10)
        result.seconds = time.monotonic() - start
    return result


def legal_in(referee, lock, board, move):
    fen, moves = board
    with lock:
        info = referee.query(fen, moves)
    return move in info.legal if move != "0000" else not info.legal, info


def judge(case, result, referee, lock):
    """The faults found in one run, as a list of texts."""
    faults = []
    if result.hung:
        return [f"no end within {result.limit:.0f} s (killed)"]
    statuses = case.status if isinstance(case.status, tuple) else (case.status,)
    if result.status not in statuses:
        faults.append(f"exit status {result.status}, expected {case.status}")
    err = result.stderr.decode("utf-8", "replace")
    if SANITIZER.search(err):
        faults.append("sanitizer report: " + err.strip().splitlines()[0][:200])
    lines = [text for _, text in result.lines]
    best = [line.split() for line in lines if line.startswith("bestmove")]
    if case.console:
        best = [["bestmove"] + line.split()[1:] for line in lines if line.startswith("move ")] if case.boards else []
    if case.partial:
        if len(best) > len(case.boards):
            faults.append(f"{len(best)} bestmove lines, at most {len(case.boards)} expected")
    elif case.stdout == "pipe" and (case.boards or not case.console) and len(best) != len(case.boards):
        faults.append(f"{len(best)} bestmove lines, {len(case.boards)} expected")
    for words, board in zip(best, case.boards):
        choices = board if isinstance(board, list) else [board]
        move = words[1] if len(words) > 1 else ""
        ponder = words[3] if len(words) > 3 and words[2] == "ponder" else None
        ok = False
        for fen, moves in choices:
            legal, _ = legal_in(referee, lock, (fen, moves), move)
            if legal and ponder is not None and move != "0000":
                legal, _ = legal_in(referee, lock, (fen, list(moves) + [move]), ponder)
            ok = ok or legal
        if not ok:
            faults.append(f"'{' '.join(words)}' is not legal in {choices[0][0]} moves {' '.join(choices[0][1])}")
    if case.probe:
        tail = [line for line in lines if line.strip()]
        last = tail[-1] if tail else ""
        wanted = re.compile(r"^\S+/\S+ [wb] " if case.console else r"^readyok$")
        if not wanted.search(last):
            faults.append(f"no answer after the input: the last line is '{last[:80]}'")
    text = "\n".join(lines)
    for pattern in case.expect:
        if not re.search(pattern, text, re.M):
            faults.append(f"no line matches /{pattern}/")
    for pattern in case.reject:
        found = re.search(pattern, text, re.M)
        if found:
            faults.append(f"a line matches /{pattern}/: '{found.group(0)[:80]}'")
    for pattern, n in case.counts.items():
        seen = len(re.findall(pattern, text, re.M))
        if seen != n:
            faults.append(f"{seen} lines match /{pattern}/, {n} expected")
    if case.within:
        first, second, seconds = case.within
        t1 = next((t for t, line in result.lines if re.search(first, line)), None)
        t2 = next((t for t, line in result.lines if re.search(second, line) and t1 is not None and t >= t1), None)
        if t1 is None or t2 is None:
            faults.append(f"no /{first}/ followed by /{second}/")
        elif t2 - t1 > seconds:
            faults.append(f"/{second}/ came {t2 - t1:.2f} s after /{first}/, more than {seconds} s")
    if case.check:
        fault = case.check(lines)
        if fault:
            faults.append(fault)
    return faults


# ---------------------------------------------------------------- the table

def uci(name, text, boards=(), **kw):
    return Case(name, text, boards=boards, **kw)


def console(name, text, **kw):
    return Case(name, text, console=True, **kw)


def searches(count, board=(START, [])):
    return [board] * count


def cycle_moves(cycle, plies):
    return " ".join(cycle[i % len(cycle)] for i in range(plies)).encode()


def hash_size_at_least(mb):
    def check(lines):
        sizes = [int(m.group(1)) for line in lines for m in [re.match(r"^hash - (\d+) MB", line)] if m]
        if not sizes:
            return "no hash size reported"
        if sizes[-1] < mb:
            return f"the hash table shrank to {sizes[-1]} MB (had {mb} MB)"
        return None
    return check


def started_or_refused(lines):
    """The engine either played (and answered) or said that it lacks memory."""
    if any(line.startswith("move ") for line in lines):
        return None
    if any(line == "not enough memory for the hash tables." for line in lines):
        return None
    return "neither a move nor the word that memory is short"


def cases(sanitized):
    rng = random.Random(17)
    table = []
    add = table.append
    two_searches = b"position startpos\ngo depth 2\nposition startpos moves e2e4\ngo depth 2\n"
    two_boards = [(START, []), (START, ["e2e4"])]
    # The book answers only a game on a clock, so the second of these searches
    # consults it. It comes last: lines that arrive during a search that polls its
    # input are not kept for later.
    book_searches = b"position startpos moves e2e4\ngo depth 2\nposition startpos\ngo wtime 2000 btime 2000\n"
    book_boards = [(START, ["e2e4"]), (START, [])]
    one_epd = b'4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id "one";\n'

    # White space between tokens.
    add(uci("blanks before isready", b"  isready\n\tisready\n \t isready \t\n", counts={r"^readyok$": 4}))
    add(uci("two blanks in a move list", b"position startpos moves  e2e4 e7e5\ngo depth 2\n",
            [(START, ["e2e4", "e7e5"])]))
    add(uci("tabs between every token",
            b"\tposition\tstartpos\tmoves\te2e4\t\t\n\tgo\tdepth\t2\t\n", [(START, ["e2e4"])]))
    add(uci("blanks in a FEN and its moves",
            b"position  fen  " + KIWIPETE.replace(" ", "   ").encode() + b"  moves \t e1g1 \ngo   depth  2\n",
            [(KIWIPETE, ["e1g1"])]))
    add(uci("blanks in setoption and go",
            b"setoption  name \t Hash  value  16 \n  go  wtime \t 500  btime  500 \n", [(START, [])]))

    # Floods during a search.
    flood = b"isready\n" * 2000
    add(uci("2000 isready and a stop during an infinite search",
            b"position startpos\ngo infinite\n" + flood + b"stop\n", [(START, [])],
            counts={r"^readyok$": 2001}, within=(r"^uciok$", r"^bestmove", 3.0)))
    add(uci("position and go after a flood and a stop",
            b"go infinite\n" + flood + b"stop\nposition startpos moves e2e4\ngo depth 2\n",
            two_boards[:1] + two_boards[1:], counts={r"^readyok$": 2001}))
    add(uci("ponderhit inside a flood",
            b"position startpos\ngo ponder wtime 1000 btime 1000\n" + b"isready\n" * 500 + b"ponderhit\n"
            + b"isready\n" * 500, [(START, [])], counts={r"^readyok$": 1001},
            within=(r"^uciok$", r"^bestmove", 3.0)))
    add(uci("junk flood during a search",
            b"go infinite\n" + b"".join(bytes(rng.randrange(1, 256) for _ in range(rng.randrange(1, 200))).replace(
                b"\n", b" ") + b"\n" for _ in range(3000)) + b"stop\n", [(START, [])]))
    add(uci("position and setoption flood during a search",
            b"go infinite\n" + b"position startpos moves e2e4\nsetoption name Hash value 1024\n" * 2000
            + b"stop\ngo depth 1\n", searches(2)))
    add(uci("stop flood", b"go depth 3\n" + b"stop\n" * 5000 + b"go depth 2\n", searches(2)))

    # Broken FENs, each with moves: the boards the engine may be left with.
    after_e4 = (START, ["e2e4"])
    for fen, choices in [
        ("8/8/8 w - - 0 1", [after_e4]),
        ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", [after_e4]),
        ("8/8/8/8/8/8/8/8 w - - 0 1", [after_e4]),
        ("", [after_e4]),
        ("4k3/8/8/8/8/8/8/4K3 w KQkq e3 0 1", [(KINGS, [])]),
        ("kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1", [after_e4]),
        ("4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra words", [(KINGS, [])]),
        ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 999999999999 -99999999999", [after_e4]),
        ("99999999/8/8/8/8/8/8/8 w - - 0 1", [after_e4]),
        ("4k3/8/8/8/8/8/8/4K3/8/8/8/8 b - - 0 1", [after_e4]),
        ("P3k3/8/8/8/8/8/8/4K3 w - - 0 1", [after_e4, ("P3k3/8/8/8/8/8/8/4K3 w - - 0 1", [])]),
        ("4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", [("4k3/8/8/8/8/8/8/4K2R w K - 0 1", [])]),
    ]:
        line = b"position fen " + fen.encode() + b" moves e2e4 e1e2\ngo depth 2\n"
        add(uci("broken FEN " + (fen[:40] or "(empty)"), line, [choices]))

    # Bad tokens in a move list.
    for moves, board in [
        ("e2e4 xx e7e5", ["e2e4"]),
        ("e2e4 e7e5 e1e3 g1f3", ["e2e4", "e7e5"]),
        ("e2e4 e2e4", ["e2e4"]),
        ("e7e5 e2e4", []),
        ("a7a8q", []),
        ("e2e4 " + "e" * 5000 + " e7e5", ["e2e4"]),
        ("e2e4 e7e5e7e5e7e5e7e5 g1f3", ["e2e4"]),
        ("e2e4 e7 e5 g1f3", ["e2e4"]),
        ("e2e4 i9i9 e7e5", ["e2e4"]),
        ("e2e4 -1 e7e5", ["e2e4"]),
        ("0000 e2e4", []),
    ]:
        add(uci("bad token in moves " + moves[:30], b"position startpos moves " + moves.encode() + b"\ngo depth 2\n",
                [(START, board)]))

    # Move lists of 150,000 plies.
    add(uci("150000 plies of knight moves",
            lambda: b"position startpos moves " + cycle_moves(["g1f3", "g8f6", "f3g1", "f6g8"], 150000)
            + b"\ngo depth 2\n", [(START, [])]))
    add(uci("150000 plies of king moves",
            lambda: b"position fen " + KINGS.encode() + b" moves "
            + cycle_moves(["e1e2", "e8e7", "e2e1", "e7e8"], 150000) + b"\ngo depth 3\n", [(KINGS, [])]))

    # Huge, negative and non-numeric go values (a stop after the ones that may run long).
    for go in ["wtime -5000 btime -5000", "wtime 0 btime 0", "wtime abc btime xyz", "movetime -1",
               "movetime 0", "movetime abc", "depth -3", "depth 0\nstop", "depth abc\nstop",
               "depth 99999999999\nstop", "wtime 99999999999 btime 99999999999\nstop",
               "movestogo -1 wtime 1000 btime 1000", "movestogo 0 wtime 1000 btime 1000",
               "movestogo 99999999999 wtime 1000 btime 1000", "winc -99999 binc -99999 wtime 100 btime 100",
               "wtime 2147483647 btime 2147483647 movestogo 1\nstop", "movetime 99999999999\nstop",
               "wtime -2147483648 btime -2147483648 winc -2147483648", "nodes 1000", "mate 3\nstop",
               "infinite\nstop", "ponder\nstop", "searchmoves e2e4 wtime 100 btime 100"]:
        add(uci("go " + go.split("\n")[0], b"position startpos\ngo " + go.encode() + b"\n", [(START, [])]))

    # quit and the end of input during every kind of search.
    for go in ["infinite", "ponder wtime 100000 btime 100000", "depth 40", "movetime 100000",
               "wtime 300000 btime 300000", "wtime 100000 btime 100000 movestogo 1"]:
        for end in (b"quit\n", b""):
            add(uci(("quit" if end else "end of input") + " during go " + go,
                    b"position fen " + KIWIPETE.encode() + b"\ngo " + go.encode() + b"\n" + end,
                    [(KIWIPETE, [])], partial=True, probe=False, timeout=10))
        add(uci("quit during a finished go " + go.split()[0] + " without moves",
                b"position fen " + STALEMATE.encode() + b"\ngo " + go.encode() + b"\nisready\nquit\n",
                [(STALEMATE, [])], partial=True, probe=False, timeout=10))
    for text in [b"st 1\ngo\nquit\n", b"st 1\ngo\n", b"sd 3\ngo\n", b"epdtime 1\nepd two.epd\nquit\n", b"epdtime 1\nepd two.epd\n",
                 b"perft 4\nquit\n", b"perft 4\n", b"epdtest perft.epd\n"]:
        add(console("console " + text.decode().replace("\n", "; "), text, probe=False, timeout=15,
                    files={"two.epd": one_epd * 2,
                           "perft.epd": START.encode() + b" ;D1 20 ;D2 400 ;D3 8902\n"}))

    # Long lines, NUL bytes and invalid UTF-8.
    add(uci("a 1 MiB line", lambda: b"x" * MIB + b"\nisready\n", counts={r"^readyok$": 2}))
    add(uci("a 10 MiB line", lambda: b"y" * (10 * MIB) + b"\nisready\n", counts={r"^readyok$": 2}))
    add(uci("a 10 MiB line that ends the input", lambda: b"z" * (10 * MIB), probe=False))
    add(uci("a move list over the line limit",
            lambda: b"position startpos moves e2e4 " + b"x" * (2 * MIB) + b"\ngo depth 2\n", [(START, [])]))
    add(uci("a 1 MB move list of one move and repeats",
            lambda: b"position startpos moves " + b"e2e4 " * 200000 + b"\ngo depth 2\n", [(START, ["e2e4"])]))
    add(uci("a 10 MiB line during a search",
            lambda: b"go infinite\n" + b"w" * (10 * MIB) + b"\nstop\n", [(START, [])]))
    add(console("a 1 MiB console line", lambda: b"x" * MIB + b"\n"))
    add(uci("NUL bytes", b"isready\x00junk\n\x00isready\n\x00\x00\x00\nposition startpos moves e2e4\x00e7e5\n"
            b"go depth 2\x00\n", [(START, ["e2e4"])], counts={r"^readyok$": 2}))
    add(uci("invalid UTF-8", b"\xff\xfe\xfd\n\xc0\xafisready\nposition startpos moves e2e4\xc0\xafe7e5\n"
            b"setoption name Hash value \xff64\ngo depth 2\n\xed\xa0\x80\n", [[(START, []), after_e4]],
            counts={r"^readyok$": 1}))
    add(uci("NUL after go depth", b"go depth \x002\nstop\n", [(START, [])]))
    add(uci("random binary input", bytes(rng.randrange(256) for _ in range(20000)).replace(b"quit", b"QUIT")
            + b"\nstop\n", partial=True, boards=searches(40)))
    add(console("NUL and invalid UTF-8 on the console",
                b"\x00getfen\n\xff\xfe\xfd\nsetboard \xff\xfe\xc0\xaf\n" + b"\x00" * 1000 + b"\n"))

    # Broken books: each opened at start-up and probed on two searches.
    startpos_entries = [entry(START_KEY, m) for m in [0, 0xFFFF, polyglot_move("a1a8"), polyglot_move("e2e5"),
                                                      polyglot_move("e1h1") | 7 << 12, polyglot_move("e7e5")]]
    books = {
        "empty": b"",
        "one byte": b"\x01",
        "fifteen bytes": entry(START_KEY, polyglot_move("e2e4"))[:15],
        "an entry and a byte": entry(START_KEY, polyglot_move("e2e4")) + b"\x00",
        "all 0xFF": b"\xff" * 1600,
        "all zero": b"\x00" * 1600,
        "random bytes": bytes(rng.randrange(256) for _ in range(16000)),
        "unsorted keys": b"".join(entry(rng.getrandbits(64), rng.getrandbits(16), rng.getrandbits(16))
                                  for _ in range(1000)) + b"".join(startpos_entries),
        "illegal moves for the start": b"".join(startpos_entries),
        "zero weights": entry(START_KEY, polyglot_move("e2e4"), 0) + entry(START_KEY, polyglot_move("d2d4"), 0),
        "huge weights": entry(START_KEY, polyglot_move("e2e4"), 0xFFFF) * 70000,
        "a directory": Directory(),
        "a FIFO": Fifo(),  # opening it must not wait for a writer
        "a link to /dev/zero": Symlink("/dev/zero"),
        "a link to /dev/null": Symlink("/dev/null"),
        "a dangling link": Symlink("no-such-book"),
    }
    for name, content in books.items():
        wait = 5 if isinstance(content, Fifo) else 10
        add(uci("book: " + name, book_searches, book_boards, files={"book.bin": content}, timeout=wait))
        add(uci("book: " + name + ", turned off and on",
                b"setoption name OwnBook value false\nsetoption name OwnBook value true\n" + book_searches,
                book_boards, files={"book.bin": content}, timeout=wait))
    add(uci("book: a million illegal entries for one position",
            b"position startpos\ngo wtime 1000 btime 1000\n", [(START, [])],
            files={"book.bin": lambda: entry(START_KEY, polyglot_move("a1a8")) * 1000000},
            within=(r"^uciok$", r"^bestmove", 0.4 * (3 if sanitized else 1)), timeout=20))
    add(uci("book: 2 GiB and more", b"position startpos\ngo wtime 10000 btime 10000\n", [(START, [])],
            files={"book.bin": Sparse(1 << 31, entry(START_KEY, polyglot_move("e2e4")))},
            expect=[r"^bestmove e2e4"]))
    add(console("a FIFO book at start-up on the console", b"new\n", files={"book.bin": Fifo()}, timeout=5))

    # EPD files.
    epd_files = {
        "missing": None, "a directory": Directory(), "a FIFO with no writer": Fifo(),
        "binary": bytes(rng.randrange(256) for _ in range(32768)).replace(b"w", b"x").replace(b"b", b"x"),
        "empty": b"", "junk lines": b"junk\n\x00\xff\n;;;\n" * 100,
        "a 100 KiB line": b"4k3/8/8/8/8/8/4P3/4K3 w - - bm e3; id \"" + b"q" * 102400 + b"\";\n" + one_epd,
        "64 MiB without a line feed": Sparse(64 * MIB, b"\n" + one_epd),
    }
    for name, content in epd_files.items():
        for command in (b"epd", b"epdtest"):
            files = {} if content is None else {"suite.epd": content}
            add(console(f"{command.decode()} of a file: {name}",
                        b"epdtime 1\nsd 1\n" + command + b" suite.epd\n", files=files,
                        timeout=5 if isinstance(content, Fifo) else 15))
    for command in (b"epd", b"epdtest"):
        add(console(f"{command.decode()} of /dev/zero", b"epdtime 1\nsd 1\n" + command + b" /dev/zero\n",
                    timeout=15))
        add(console(f"{command.decode()} of /", b"epdtime 1\n" + command + b" /\n"))

    # Address-space limits (not under the sanitizers).
    if not sanitized:
        for command in (b"epd", b"epdtest"):
            add(console(f"{command.decode()} of /dev/zero under 1 GB", b"sd 1\n" + command + b" /dev/zero\n",
                        limit_mb=1024, timeout=30))
        add(console("hash 1024 under 80 MB keeps the table", b"hash 1024\nsd 1\nepdtime 1\nepd one.epd\n",
                    limit_mb=80, files={"one.epd": one_epd}, check=hash_size_at_least(32)))
        add(uci("setoption Hash 1024 under 100 MB", b"setoption name Hash value 1024\nisready\n"
                b"position startpos\ngo depth 3\n", [(START, [])], limit_mb=100))
        for mb in range(30, 74, 2):
            add(console(f"start-up under {mb} MB", b"sd 1\ngo\n", limit_mb=mb, status=(0, 1), probe=False,
                        check=started_or_refused))

    # Closed and full standard output.
    session = b"position startpos\ngo depth 3\nisready\ngo movetime 50\nposition startpos moves e2e4\ngo depth 2\n"
    for where in ("closed", "full"):
        add(uci(f"UCI with stdout {where}", session + b"quit\n", stdout=where))
        add(console(f"console with stdout {where}", b"perft 3\ngetfen\nhelp\nsd 2\ngo\nquit\n", stdout=where))
    return table


def startup_is_monotonic(results):
    """Once the engine starts under some limit it starts under every larger one."""
    started = [(int(re.search(r"(\d+) MB", c.name).group(1)), r.status == 0 and any(
        l.startswith("move ") for _, l in r.lines)) for c, r in results if c.name.startswith("start-up under")]
    if not started:
        return None
    first = next((mb for mb, ok in sorted(started) if ok), None)
    if first is None:
        return "the engine started under no limit up to 72 MB"
    failed = [mb for mb, ok in sorted(started) if mb > first and not ok]
    if failed:
        return f"the engine starts under {first} MB but not under {', '.join(map(str, failed))} MB"
    return None


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    engine, referee_path = os.path.abspath(args[0]), os.path.abspath(args[1])
    sanitized = "--sanitized" in args
    only = args[args.index("--only") + 1] if "--only" in args else None
    table = [c for c in cases(sanitized) if only is None or only in c.name]
    if "--list" in args:
        for c in table:
            print(c.name)
        return 0
    scale = 3 if sanitized else 1
    referee = Referee(referee_path)
    lock = threading.Lock()
    started = time.monotonic()
    failures = 0
    results = []
    with ThreadPoolExecutor(max_workers=4) as pool:
        runs = [(c, pool.submit(run_engine, engine, c, scale)) for c in table]
        for case, future in runs:
            result = future.result()
            results.append((case, result))
            try:
                faults = judge(case, result, referee, lock)
            except RefereeError as exc:
                faults = [f"referee: {exc}"]
            if "--times" in args:
                print(f"{result.seconds:7.2f} s  {case.name}")
            if faults:
                failures += 1
                print(f"FAILED {case.name} ({result.seconds:.2f} s): " + "; ".join(faults))
    fault = startup_is_monotonic(results)
    if fault:
        failures += 1
        print("FAILED start-up under address-space limits: " + fault)
    referee.close()
    print(f"hostile inputs: {len(table)} cases, {len(table) - failures} passed, {failures} failed, "
          f"{time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

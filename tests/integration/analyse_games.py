#!/usr/bin/env python3
"""The game analysis as a user runs it from the shell:

    analyse_games.py ENGINE PGN_EXTRACT RSVG_CONVERT GAMES.pgn

1. The games of GAMES.pgn (a mate blunder, a set-up endgame with Black to
   move, a Chess960 game) analysed to a small depth, with -o and --svg: status
   0, one message on standard error, and an output that pgn-extract reads
   without a word and with the same moves as the input. Every move has its
   evaluation comment; the blunder into the mate is marked "??" and followed by
   the better line; the input's own comments stand where they were, before the
   evaluations.
2. Each game's SVG graph rendered by rsvg-convert to a PNG, decoded here: at
   each position's column the curve stands at the height its evaluation gives
   (clipped at 6 pawns), and a mark of the blunder's colour sits on the curve
   after the blunder.
3. A file with every fault at once (a BOM, CRLF lines, an unclosed comment, an
   illegal move, a FEN refused, binary junk, a variation left open, a tag left
   open) among good games: each faulty game named with its number and line,
   the good ones analysed, the faulty ones up to their fault (with a comment
   that names it), read back by pgn-extract without a word, status 1.
4. On a terminal the progress bar is drawn on standard error; -o naming the
   file read is refused; an unknown argument gets the usage and status 2.
"""
import os
import pty
import re
import struct
import subprocess
import sys
import tempfile
import zlib

TIMEOUT = 240
# The graph's frame (src/frontend/analysis/eval_graph.h).
LEFT, RIGHT, TOP, BOTTOM, LIMIT = 50, 780, 30, 290, 600
CURVE = (0x1F, 0x5F, 0xBF)
BLUNDER = (0xD6, 0x20, 0x20)
# The marks (?!, ?, ??), drawn over the curve.
MARKS = ((0xE6, 0xB8, 0x00), (0xFF, 0x80, 0x00), BLUNDER)
MATE_SCORE = 10000


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"PNG kind not read here: depth {depth} colour {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def evaluations(movetext):
    """The main line's evaluation comments, as White's scores in centipawns (mates as +-MATE)."""
    depth, values = 0, []
    for token in re.findall(r"\{[^}]*\}|\(|\)", movetext):
        if token == "(":
            depth += 1
        elif token == ")":
            depth -= 1
        elif depth == 0:
            text = token[1:-1]
            m = re.fullmatch(r"([+-]?)(\d+)\.(\d\d)/\d+", text)
            if m:
                v = int(m.group(2)) * 100 + int(m.group(3))
                values.append(-v if m.group(1) == "-" else v)
            elif re.fullmatch(r"#(-?)\d+/\d+", text):
                values.append(-MATE_SCORE if text[1] == "-" else MATE_SCORE)
            elif text == "checkmate":
                values.append(None)  # the side to move is mated: decided by who moved last
            elif text == "stalemate":
                values.append(0)
    return values


def graph_y(score):
    score = max(-LIMIT, min(LIMIT, score))
    return (TOP + BOTTOM) / 2 - score * ((BOTTOM - TOP) / 2) / LIMIT


def curve_heights(rows, x, colours):
    return [y for y in range(len(rows)) if any(near(rows[y][xx], c) for xx in (x - 1, x, x + 1) for c in colours)]


def marked_positions(movetext):
    """The positions (1 after the first move) that follow a marked move of the main line."""
    depth, k, marked = 0, 0, set()
    for token in re.findall(r"\{[^}]*\}|\(|\)|[^\s(){}]+", movetext):
        if token == "(":
            depth += 1
        elif token == ")":
            depth -= 1
        elif depth == 0 and not token.startswith("{") and not re.fullmatch(r"\d+\.+", token) \
                and token not in ("1-0", "0-1", "1/2-1/2", "*"):
            k += 1
            if token.endswith("?") or token.endswith("?!"):
                marked.add(k)
    return marked


def main_lines(pgn_extract, path):
    out = subprocess.run([pgn_extract, "-s", "--nocomments", "--novars", "--nonags", "-Wsan", path],
                         capture_output=True, text=True, timeout=TIMEOUT)
    moves = [" ".join(l for l in g.splitlines() if l and not l.startswith("["))
             for g in re.split(r"\n(?=\[Event )", out.stdout) if g.strip()]
    return out, moves


def run_on_terminal_stderr(args):
    controller, terminal = pty.openpty()
    proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=terminal)
    os.close(terminal)
    err = b""
    try:
        while True:
            try:
                chunk = os.read(controller, 4096)
            except OSError:
                break
            if not chunk:
                break
            err += chunk
        out = proc.communicate(timeout=TIMEOUT)[0]
    finally:
        os.close(controller)
    return proc.returncode, out, err


FAULTS = (
    "\ufeff[Event \"good 1\"]\r\n[Result \"*\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n\r\n"
    "[Event \"open comment\"]\n\n1. d4 { not closed\nd5\n\n"
    "[Event \"good 2\"]\n\n1. c4 e5 2. Nc3 *\n\n"
    "[Event \"illegal\"]\n\n1. e4 e5\n2. Ke3 *\n\n"
    "[Event \"bad FEN\"]\n[SetUp \"1\"]\n[FEN \"9/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*\n\n"
    "[Event \"junk\"]\n\n1. e4 \x01\x02\x7f e5 *\n\n"
    "[Event \"open variation\"]\n\n1. e4 (1. d4 d5 *\n\n"
    "[Event \"open tag\n[Site \"s\"]\n\n1. e4 *\n\n"
    "[Event \"good 3\"]\n\n1. f4 *\n"
)
FAULT_MESSAGES = [
    "analyse: game 2 (line 8): comment not closed",
    "analyse: game 4 (line 18): illegal move 2. Ke3",
    "analyse: game 5 (line 22): FEN tag refused: 9/8/8/8/8/8/8/8 w - - 0 1",
    "analyse: game 6 (line 28): unexpected byte 0x01",
    "analyse: game 7 (line 32): variation not closed",
    "analyse: game 8 (line 34): tag Event: value not closed",
    "analyse: 3 games analysed, 6 with a fault, 4 of them analysed up to it",
]
# The games written from the file of faults, with their main lines as
# pgn-extract reads them back: the faulty ones up to the fault.
FAULT_GAMES = [("good 1", "1. e4 e5 2. Nf3 *"), ("open comment", "1. d4 *"), ("good 2", "1. c4 e5 2. Nc3 *"),
               ("illegal", "1. e4 e5 *"), ("junk", "1. e4 *"), ("open variation", "1. e4 *"), ("good 3", "1. f4 *")]


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    engine, pgn_extract, rsvg, games = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        out_pgn = os.path.join(work, "annotated.pgn")
        svg_dir = os.path.join(work, "graphs")
        run = subprocess.run([engine, "analyse", games, "--depth", "5", "-o", out_pgn, "--svg", svg_dir],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=TIMEOUT)
        if run.returncode != 0 or run.stdout or run.stderr != "analyse: 3 games analysed, 0 with a fault\n":
            failures.append(f"analyse: status {run.returncode}, stdout {run.stdout!r}, stderr {run.stderr!r}")
        text = open(out_pgn).read() if os.path.exists(out_pgn) else ""

        # Read back by pgn-extract: no message, the same main lines.
        back, moves_out = main_lines(pgn_extract, out_pgn)
        _, moves_in = main_lines(pgn_extract, games)
        if back.returncode != 0 or back.stderr:
            failures.append(f"pgn-extract on the output: status {back.returncode}, {back.stderr!r}")
        if moves_out != moves_in or len(moves_in) != 3:
            failures.append(f"pgn-extract reads other moves: {moves_out!r} against {moves_in!r}")

        games_out = [g for g in re.split(r"\n(?=\[Event )", text) if g.strip()]
        if len(games_out) != 3:
            failures.append(f"{len(games_out)} games written")
        plies = [len(m.split()) - 1 - len(re.findall(r"\d+\.", m)) for m in moves_in]
        for number, (game, n) in enumerate(zip(games_out, plies), 1):
            movetext = game.split("\n\n", 1)[1]
            values = evaluations(movetext)
            if len(values) != n:
                failures.append(f"game {number}: {len(values)} evaluations for {n} moves")
                continue
            if number == 1:
                if "Nf6?? {the losing move} {#1/5} (3... " not in " ".join(movetext.split()):
                    failures.append(f"game 1: the blunder is not marked with the mate and a better line: {movetext!r}")
                if "Black: average centipawn loss" not in movetext or "1 blunder (??)" not in " ".join(movetext.split()):
                    failures.append("game 1: no summary with Black's blunder")
            if number == 2 and not re.match(r"\{A pawn race\} \{White: average .*\} 50\.\.\. f5 \{[^}]*\} "
                                            r"51\. b4[?!]* \{both run\} \{[+-]?\d+\.\d\d/\d+\} ",
                                            " ".join(movetext.split())):
                failures.append(f"game 2: the game's own comments are not where they were: {movetext!r}")
            # The graph: the evaluation before the first move is not in the PGN;
            # positions 1..n are (a mate on the board counts for the side that gave it).
            first_side = 1 if number == 2 else 0
            scores = []
            for k, v in enumerate(values, 1):
                if v is None:
                    v = MATE_SCORE if (first_side + k) % 2 == 1 else -MATE_SCORE
                scores.append(v)
            svg = os.path.join(svg_dir, f"game-{number:04d}.svg")
            png = os.path.join(work, f"game-{number}.png")
            r = subprocess.run([rsvg, "-o", png, svg], capture_output=True, text=True, timeout=TIMEOUT)
            if r.returncode != 0:
                failures.append(f"rsvg-convert {svg}: {r.stderr}")
                continue
            width, height, rows = read_png(png)
            if (width, height) != (800, 320):
                failures.append(f"game {number}: image of {width}x{height}")
                continue
            marked = marked_positions(movetext)
            for k, score in enumerate(scores, 1):
                x = round(LEFT + (RIGHT - LEFT) * k / n)
                x = min(x, RIGHT - 1)
                # A mark hides the curve where it stands.
                ys = curve_heights(rows, x, MARKS if k in marked else (CURVE,))
                want = graph_y(score)
                if not ys or min(abs(y - want) for y in ys) > 3:
                    failures.append(f"game {number}, position {k}: the curve at x={x} is at {ys}, "
                                    f"expected about {want:.1f} for {score}")
            if number == 1:
                x, y = round(LEFT + (RIGHT - LEFT) * 6 / n), round(graph_y(MATE_SCORE))
                if not near(rows[y][x], BLUNDER):
                    failures.append(f"game 1: no blunder mark at ({x}, {y}): {rows[y][x]}")

        # Faults among good games.
        faulty = os.path.join(work, "faults.pgn")
        open(faulty, "wb").write(FAULTS.encode("utf-8").replace(b"\x7f", b"\xff"))
        faults_out = os.path.join(work, "faults-annotated.pgn")
        run = subprocess.run([engine, "analyse", faulty, "--depth", "2", "-o", faults_out], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=TIMEOUT, errors="replace")
        text = open(faults_out, encoding="utf-8", errors="replace").read() if os.path.exists(faults_out) else ""
        events = re.findall(r'^\[Event "([^"]*)"\]', text, re.M)
        if run.returncode != 1 or run.stderr.splitlines() != FAULT_MESSAGES or events != [e for e, _ in FAULT_GAMES]:
            failures.append(f"faults: status {run.returncode}, games {events}, messages {run.stderr!r}")
        back, moves_out = main_lines(pgn_extract, faults_out)
        if back.returncode != 0 or back.stderr or moves_out != [m for _, m in FAULT_GAMES]:
            failures.append(f"faults: pgn-extract reads {moves_out!r}, status {back.returncode}, {back.stderr!r}")
        flat = " ".join(text.split())
        for note in ("{not analysed from here on, line 8: comment not closed} *",
                     "{not analysed from here on, line 18: illegal move 2. Ke3} *"):
            if note not in flat:
                failures.append(f"faults: no {note!r} in {flat!r}")

        # The progress bar, on a terminal only; it leaves the games alone.
        code, out, err = run_on_terminal_stderr([engine, "analyse", games, "--depth", "3"])
        if code != 0 or b"\rgame 1 [" not in err or b"\rgame 3 [" not in err or b"8/8 positions" not in err \
                or b"\r\x1b[K" not in err or b"[Event \"Club night\"]" not in out or b"positions" in out:
            failures.append(f"progress bar: status {code}, stderr {err[:300]!r}")

        same = subprocess.run([engine, "analyse", games, "-o", games], capture_output=True, text=True,
                              timeout=TIMEOUT)
        if same.returncode != 1 or "is the file read" not in same.stderr:
            failures.append(f"-o on the file read: status {same.returncode}, {same.stderr!r}")
        bad = subprocess.run([engine, "analyse", games, "--depth", "x"], capture_output=True, text=True,
                             timeout=TIMEOUT)
        if bad.returncode != 2 or not bad.stderr.startswith("quolm analyse: --depth takes plies") \
                or "usage: quolm" not in bad.stderr or bad.stdout:
            failures.append(f"--depth x: status {bad.returncode}, {bad.stderr!r}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("analyse: games, read back, graphs rendered, faults and progress as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

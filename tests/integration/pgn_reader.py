#!/usr/bin/env python3
"""The console's PGN read back by an independent PGN reader (pgn-extract).

    pgn_reader.py ENGINE PGN_EXTRACT

Plays games at the console (mates, stalemate, repetition, the fifty-move
rule, insufficient material, set-up positions with either side to move,
castling, en passant, promotion, moves that need their origin written, a
game cut short by "undo", and a move the engine plays), appending each with
"pgn games.pgn" to one file. Then pgn-extract must read every game without
an error and give back, in coordinates, exactly the moves played; it must
find nothing to correct in the Result tags (--fixresulttags); its own filters
for mate, stalemate, repetition and the fifty-move rule must pick the games
that end so; and the SAN it writes itself must be the engine's, move for move.
"""
import os
import re
import subprocess
import sys
import tempfile

# (console lines, the moves in coordinates, the result, how it ends)
GAMES = [
    (["new", "f3", "e5", "g4", "Qh4#"], "f2f3 e7e5 g2g4 d8h4", "0-1", "checkmate"),
    (["new", "e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3",
      "d6", "c3", "O-O", "h3", "Nb8", "d4", "Nbd7", "c4", "c5", "dxc5", "undo", "undo"],
     "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6b8 "
     "d2d4 b8d7 c3c4", "*", None),
    (["setboard 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "Qf7"], "f1f7", "1/2-1/2", "stalemate"),
    (["new", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"],
     "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "1/2-1/2", "repetition"),
    (["setboard 8/8/8/4k3/8/8/3r4/4K3 b - - 5 40", "Ke4", "Kxd2"], "e5e4 e1d2", "1/2-1/2", None),
    (["setboard 8/8/8/4k3/8/8/8/R3K3 w - - 99 80", "Ra2"], "a1a2", "1/2-1/2", "fifty"),
    (["setboard 4k3/P7/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "Kd8", "a8=Q"], "e5d6 e8d8 a7a8Q", "*", None),
    (["setboard r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", "O-O"], "e8c8 e1g1", "*", None),
    (["setboard 1k6/8/8/1N6/8/8/8/N1N1K3 w - - 0 1", "Ncb3", "Kb7", "N5d4"], "c1b3 b8b7 b5d4", "*", None),
    (["setboard 1k6/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1b2"], "a1b2", "1-0", "checkmate"),
    (["setboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "force off", "sd 2", "go", "force"],
     "d1d8", "1-0", "checkmate"),
]

SAN_TOKEN = re.compile(r"^(\d+\.(\.\.)?|\*|1-0|0-1|1/2-1/2)$")


def read_games(text):
    """(tags, movetext tokens) of each game in PGN text."""
    games = []
    tags, moves = {}, []
    for line in text.splitlines():
        if line.startswith("["):
            if moves:
                games.append((tags, moves))
                tags, moves = {}, []
            match = re.match(r'^\[(\w+) "(.*)"\]$', line)
            if match:
                tags[match.group(1)] = match.group(2)
        elif line.strip():
            moves += line.split()
    if tags or moves:
        games.append((tags, moves))
    return games


def extract(pgn_extract, args, path):
    proc = subprocess.run([pgn_extract, "-s"] + args + [path], capture_output=True, text=True, timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    engine, pgn_extract = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        script = ["force"]
        for lines, _, _, _ in GAMES:
            script += lines + ["pgn games.pgn"]
        script.append("quit")
        proc = subprocess.run([engine], input="\n".join(script) + "\n", capture_output=True, text=True,
                              cwd=work, timeout=120)
        if proc.returncode != 0 or proc.stderr:
            failures.append(f"engine: exit {proc.returncode}, stderr {proc.stderr!r}")
        saved = proc.stdout.count("game appended to games.pgn\n")
        if saved != len(GAMES):
            failures.append(f"{saved} games appended, expected {len(GAMES)}")
        path = os.path.join(work, "games.pgn")
        ours = read_games(open(path).read()) if os.path.exists(path) else []
        if len(ours) != len(GAMES):
            failures.append(f"the file holds {len(ours)} games, expected {len(GAMES)}")

        code, out, err = extract(pgn_extract, ["-Wuci", "--fixresulttags"], path)
        theirs = read_games(out)
        if code != 0 or err.strip():
            failures.append(f"pgn-extract: exit {code}, messages {err!r}")
        if len(theirs) != len(GAMES):
            failures.append(f"pgn-extract read {len(theirs)} games, expected {len(GAMES)}")
        for i, ((_, uci, result, _), (tags, tokens)) in enumerate(zip(GAMES, theirs)):
            if " ".join(tokens) != (uci + " " + result).strip():
                failures.append(f"game {i + 1}: pgn-extract read {' '.join(tokens)!r}, "
                                f"expected {uci} {result}")
            if tags.get("Result") != result:
                failures.append(f"game {i + 1}: Result tag {tags.get('Result')!r} after --fixresulttags, "
                                f"expected {result}")

        for i, ((_, _, _, _), (tags, _)) in enumerate(zip(GAMES, ours)):
            names = (tags.get("White"), tags.get("Black"))
            expected = ("Quolm", "Player") if i == len(GAMES) - 1 else ("Player", "Player")
            if names != expected:
                failures.append(f"game {i + 1}: White and Black {names}, expected {expected}")

        for end in ("checkmate", "stalemate", "repetition", "fifty"):
            _, out, _ = extract(pgn_extract, ["--" + end], path)
            found = [tags.get("FEN", "") + " " + " ".join(t for t in tokens if not SAN_TOKEN.match(t))
                     for tags, tokens in read_games(out)]
            wanted = [(ours[i][0].get("FEN", "") + " " +
                       " ".join(t for t in ours[i][1] if not SAN_TOKEN.match(t)))
                      for i, game in enumerate(GAMES) if game[3] == end and i < len(ours)]
            if found != wanted:
                failures.append(f"--{end} picked {found}, expected {wanted}")

        _, out, _ = extract(pgn_extract, ["-Wsan"], path)
        for i, ((_, mine), (_, written)) in enumerate(zip(ours, read_games(out))):
            if mine != written:
                failures.append(f"game {i + 1}: SAN {' '.join(mine)!r}, pgn-extract writes {' '.join(written)!r}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"{len(GAMES)} games read back by pgn-extract: ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fits the win/draw/loss model of src/eval/wdl_model.h on games the engine
played against itself, and prints the constants to put there.

    tools/wdl_fit.py GAMES.pgn [--pgn-extract PATH]

The games carry the engine's evaluation after each of its moves as a comment
"{+0.35/12 0.104s}" (from the mover's side, as match runners such as fastchess
write them). pgn-extract adds the position after each move, from which the
material is counted (pawn 1, knight and bishop 3, rook 5, queen 9, both
sides). Every move with such an evaluation that is no mate score gives one
sample: the score x, the material m and the game's result for the mover.

The model: P(win) = s((x - a) / b), P(loss) = s((-x - a) / b), P(draw) the
rest, with s the logistic function, a = A0 + A1 * m / 78 and
b = B0 + B1 * m / 78 (centipawns). The four constants maximise the likelihood
of the results (Nelder-Mead on the mean log-likelihood).

How the games of the engine's model were played: fastchess, Quolm against
itself, 3 s + 0.03 s a game, OwnBook off, the openings of book/openings.txt in
random order each played with both colours, five games at a time on five cores;
1081 games, 135344 evaluated moves (mean log-likelihood -0.740 per move, where
a model that knows nothing scores -1.099).
"""
import argparse
import math
import re
import subprocess
import sys

EVAL = re.compile(r"^([+-]?\d+\.\d+)/\d+")
WEIGHT = {"p": 1, "n": 3, "b": 3, "r": 5, "q": 9}
RESULT_SCORE = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}


def material(fen):
    board = fen.split()[0]
    return sum(WEIGHT.get(c.lower(), 0) for c in board)


def samples(pgn_text):
    """(x, m, outcome for the mover: 1 win, 0.5 draw, 0 loss) for every evaluated move."""
    out = []
    for game in re.split(r"\n(?=\[Event )", pgn_text):
        result = re.search(r'\[Result "([^"]*)"\]', game)
        if not result or result.group(1) not in RESULT_SCORE:
            continue
        white_score = RESULT_SCORE[result.group(1)]
        body = game.split("\n\n", 1)[1] if "\n\n" in game else ""
        body = " ".join(body.split())
        # Move, its evaluation comment, its FEN comment.
        tokens = re.findall(r"\{([^}]*)\}|(\S+)", body)
        ply_side = None
        pending = None
        for comment, word in tokens:
            if word:
                if re.match(r"^\d+\.$", word):
                    ply_side = 0
                elif re.match(r"^\d+\.\.\.$", word):
                    ply_side = 1
                elif word in RESULT_SCORE or word == "*":
                    pass
                else:
                    pending = {"side": ply_side, "eval": None}
                    ply_side = 1 if ply_side == 0 else 0
                continue
            text = comment.strip()
            if pending is None:
                continue
            m = EVAL.match(text)
            if m and pending["eval"] is None:
                pending["eval"] = round(float(m.group(1)) * 100)
            elif "/" in text and len(text.split()) >= 4 and pending["eval"] is not None:
                mover_score = white_score if pending["side"] == 0 else 1 - white_score
                out.append((pending["eval"], material(text), mover_score))
                pending = None
    return out


def logistic(t):
    if t < -40:
        return 0.0
    if t > 40:
        return 1.0
    return 1 / (1 + math.exp(-t))


def log_likelihood(params, data):
    a0, a1, b0, b1 = params
    total = 0.0
    for x, m, y in data:
        a = a0 + a1 * m / 78
        b = b0 + b1 * m / 78
        if a < 0 or b <= 1:
            return -1e9
        w = logistic((x - a) / b)
        l = logistic((-x - a) / b)
        d = max(1e-12, 1 - w - l)
        p = w if y == 1.0 else (l if y == 0.0 else d)
        total += math.log(max(p, 1e-12))
    return total / len(data)


def nelder_mead(f, start, step, iterations=600):
    n = len(start)
    simplex = [list(start)]
    for i in range(n):
        p = list(start)
        p[i] += step[i]
        simplex.append(p)
    values = [f(p) for p in simplex]
    for _ in range(iterations):
        order = sorted(range(n + 1), key=lambda i: -values[i])
        simplex = [simplex[i] for i in order]
        values = [values[i] for i in order]
        centroid = [sum(p[j] for p in simplex[:-1]) / n for j in range(n)]
        worst = simplex[-1]
        reflected = [centroid[j] + (centroid[j] - worst[j]) for j in range(n)]
        fr = f(reflected)
        if fr > values[0]:
            expanded = [centroid[j] + 2 * (centroid[j] - worst[j]) for j in range(n)]
            fe = f(expanded)
            simplex[-1], values[-1] = (expanded, fe) if fe > fr else (reflected, fr)
        elif fr > values[-2]:
            simplex[-1], values[-1] = reflected, fr
        else:
            contracted = [centroid[j] + 0.5 * (worst[j] - centroid[j]) for j in range(n)]
            fc = f(contracted)
            if fc > values[-1]:
                simplex[-1], values[-1] = contracted, fc
            else:
                best = simplex[0]
                simplex = [best] + [[best[j] + 0.5 * (p[j] - best[j]) for j in range(n)] for p in simplex[1:]]
                values = [values[0]] + [f(p) for p in simplex[1:]]
    i = max(range(n + 1), key=lambda k: values[k])
    return simplex[i], values[i]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("pgn")
    p.add_argument("--pgn-extract", default="/usr/games/pgn-extract")
    args = p.parse_args()
    text = subprocess.run([args.pgn_extract, "--fencomments", "-s", args.pgn], capture_output=True,
                          text=True, errors="replace", check=True).stdout
    data = [s for s in samples(text) if abs(s[0]) < 2000]
    games = len(re.findall(r"^\[Event ", text, re.M))
    outcomes = {1.0: 0, 0.5: 0, 0.0: 0}
    for _, _, y in data:
        outcomes[y] += 1
    print(f"{games} games, {len(data)} evaluated moves (mover won {outcomes[1.0]}, drew {outcomes[0.5]}, "
          f"lost {outcomes[0.0]})")
    best, value = nelder_mead(lambda q: log_likelihood(q, data), [60, 40, 90, 60], [20, 20, 20, 20])
    a0, a1, b0, b1 = (round(v) for v in best)
    print(f"mean log-likelihood {value:.4f} (a model that knows nothing: {math.log(1 / 3):.4f})")
    print(f"constexpr i32 WDL_A0 = {a0};\nconstexpr i32 WDL_A1 = {a1};\n"
          f"constexpr i32 WDL_B0 = {b0};\nconstexpr i32 WDL_B1 = {b1};")
    # How well the fitted model predicts, by bands of the score.
    print("score band      samples  win  draw loss  (observed)  win  draw loss  (model)")
    for lo in range(-600, 600, 100):
        band = [s for s in data if lo <= s[0] < lo + 100]
        if not band:
            continue
        ow = sum(1 for s in band if s[2] == 1.0) / len(band)
        ol = sum(1 for s in band if s[2] == 0.0) / len(band)
        mw = sum(logistic((s[0] - a0 - a1 * s[1] / 78) / (b0 + b1 * s[1] / 78)) for s in band) / len(band)
        ml = sum(logistic((-s[0] - a0 - a1 * s[1] / 78) / (b0 + b1 * s[1] / 78)) for s in band) / len(band)
        print(f"{lo:+5d}..{lo + 100:+5d} {len(band):9d}  {ow:.2f} {1 - ow - ol:.2f} {ol:.2f}"
              f"              {mw:.2f} {1 - mw - ml:.2f} {ml:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

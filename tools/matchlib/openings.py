"""Start positions for a match: lines of an openings file (a FEN, or coordinate
moves from the initial position), optionally followed by random legal plies."""

from .chessrules import START_FEN


class Opening:
    __slots__ = ("fen", "moves")

    def __init__(self, fen, moves):
        self.fen = fen
        self.moves = moves


def read_openings(path, referee):
    """Reads and checks an openings file; raises ValueError on a bad line."""
    result = []
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            tokens = line.split()
            if "/" in tokens[0]:
                fields = tokens[:6]
                if len(fields) < 4:
                    raise ValueError("%s:%d: FEN needs at least four fields" % (path, number))
                # EPD lines carry operations after the fourth field.
                if len(fields) < 6 or not fields[4].isdigit() or not fields[5].isdigit():
                    fields = fields[:4] + ["0", "1"]
                fen = " ".join(fields)
                info = referee.query(fen)
                if not info.legal:
                    raise ValueError("%s:%d: position has no legal move" % (path, number))
                result.append(Opening(info.fen, []))
            else:
                info = referee.query(START_FEN)
                for mv in tokens:
                    if mv not in info.legal:
                        raise ValueError("%s:%d: illegal move %s" % (path, number, mv))
                    info = referee.query(info.fen, [mv])
                if not info.legal:
                    raise ValueError("%s:%d: the line ends the game" % (path, number))
                result.append(Opening(START_FEN, tokens))
    if not result:
        raise ValueError("%s: no openings" % path)
    return result


def extend_randomly(referee, opening, plies, rng):
    """The opening followed by `plies` random legal moves that leave a
    position with legal moves; deterministic for a given rng state."""
    if plies <= 0:
        return opening
    for _ in range(50):
        info = referee.query(opening.fen, opening.moves)
        moves = list(opening.moves)
        for _ in range(plies):
            if not info.legal:
                break
            mv = rng.choice(sorted(info.legal))
            moves.append(mv)
            info = referee.query(info.fen, [mv])
        if info.legal and len(moves) == len(opening.moves) + plies:
            return Opening(opening.fen, moves)
    return opening

"""Syntax of the lines a UCI engine sends to its interface."""

from .chessrules import MOVE_RE

INT_FIELDS = {
    "depth": 0,
    "seldepth": 0,
    "time": 0,
    "nodes": 0,
    "multipv": 1,
    "currmovenumber": 1,
    "hashfull": 0,
    "nps": 0,
    "tbhits": 0,
    "sbhits": 0,
    "cpuload": 0,
}
RANGES = {"hashfull": 1000, "cpuload": 1000}
MOVE_LIST_FIELDS = ("pv", "refutation", "currline")
ENGINE_WORDS = ("id", "uciok", "readyok", "bestmove", "copyprotection", "registration", "info", "option")


def _is_int(text):
    return text.lstrip("-").isdigit() and text.count("-") <= 1


class Info:
    __slots__ = ("depth", "score", "pv")

    def __init__(self):
        self.depth = None
        self.score = None  # ("cp", n) or ("mate", n)
        self.pv = []


def parse_info(line):
    """Returns (Info, None) or (None, reason) for a line beginning with 'info'."""
    tokens = line.split()
    info = Info()
    i = 1
    n = len(tokens)
    if n == 1:
        return None, "empty info line"
    while i < n:
        key = tokens[i]
        i += 1
        if key in INT_FIELDS:
            if i >= n or not _is_int(tokens[i]):
                return None, "'%s' without a number" % key
            value = int(tokens[i])
            i += 1
            if value < INT_FIELDS[key] or value > RANGES.get(key, value):
                return None, "'%s %d' out of range" % (key, value)
            if key == "depth":
                info.depth = value
        elif key == "score":
            if i + 1 >= n or tokens[i] not in ("cp", "mate") or not _is_int(tokens[i + 1]):
                return None, "malformed score"
            info.score = (tokens[i], int(tokens[i + 1]))
            i += 2
            if i < n and tokens[i] in ("lowerbound", "upperbound"):
                i += 1
        elif key == "wdl":
            if i + 2 >= n or not all(_is_int(t) for t in tokens[i : i + 3]):
                return None, "malformed wdl"
            i += 3
        elif key == "currmove":
            if i >= n or not MOVE_RE.match(tokens[i]):
                return None, "'currmove' without a move"
            i += 1
        elif key in MOVE_LIST_FIELDS:
            if key == "currline" and i < n and tokens[i].isdigit():
                i += 1
            start = i
            while i < n and MOVE_RE.match(tokens[i]):
                i += 1
            if key == "pv":
                if i == start:
                    return None, "'pv' without moves"
                info.pv = tokens[start:i]
        elif key == "string":
            break
        else:
            return None, "unknown token '%s'" % key
    return info, None


def parse_bestmove(line):
    """Returns (move, ponder, error). move may be None when unreadable."""
    tokens = line.split()
    if tokens[0] != "bestmove" or len(tokens) < 2:
        return None, None, "bestmove without a move"
    move = tokens[1]
    ponder = None
    error = None
    if len(tokens) >= 3:
        if tokens[2] != "ponder" or len(tokens) != 4:
            error = "malformed bestmove line"
        else:
            ponder = tokens[3]
            if not MOVE_RE.match(ponder):
                error = "malformed ponder move '%s'" % ponder
                ponder = None
    return move, ponder, error

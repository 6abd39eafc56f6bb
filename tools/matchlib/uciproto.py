"""Syntax of the lines a UCI engine sends to its interface."""

import re


# Moves as engines actually write them: UCI wants a lower-case promotion letter,
# but interfaces such as PolyGlot take an upper-case one too. Such moves are
# accepted and reported.
ANY_CASE_MOVE_RE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbnQRBN]?$")


def is_move(token):
    return ANY_CASE_MOVE_RE.match(token) is not None


def upper_promotion(token):
    return len(token) == 5 and token[4].isupper()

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
    __slots__ = ("depth", "score", "pv", "upper_case")

    def __init__(self):
        self.depth = None
        self.score = None  # ("cp", n) or ("mate", n)
        self.pv = []  # lower case
        self.upper_case = None  # first move written with an upper-case promotion letter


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
            if i >= n or not is_move(tokens[i]):
                return None, "'currmove' without a move"
            if upper_promotion(tokens[i]):
                info.upper_case = info.upper_case or tokens[i]
            i += 1
        elif key in MOVE_LIST_FIELDS:
            if key == "currline" and i < n and tokens[i].isdigit():
                i += 1
            start = i
            while i < n and is_move(tokens[i]):
                if upper_promotion(tokens[i]):
                    info.upper_case = info.upper_case or tokens[i]
                i += 1
            if key == "pv":
                if i == start:
                    return None, "'pv' without moves"
                info.pv = [t.lower() for t in tokens[start:i]]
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
            if not is_move(ponder):
                error = "malformed ponder move '%s'" % ponder
                ponder = None
    return move, ponder, error


OPTION_TYPES = ("check", "spin", "combo", "button", "string")


def parse_option(line):
    """Returns (name, None) or (None, reason) for an 'option' line."""
    words = line.split()
    if len(words) < 4 or words[1] != "name" or "type" not in words[3:]:
        return None, "option line without name and type"
    at = words.index("type", 3)
    name = " ".join(words[2:at])
    if at + 1 >= len(words) or words[at + 1] not in OPTION_TYPES:
        return None, "option %r of unknown type" % name
    kind = words[at + 1]
    fields = {}
    rest = words[at + 2 :]
    i = 0
    while i < len(rest):
        key = rest[i]
        if key not in ("default", "min", "max", "var"):
            return None, "option %r: unexpected word %r" % (name, key)
        value = rest[i + 1] if i + 1 < len(rest) else None
        if value in ("default", "min", "max", "var"):
            value = None
        if value is None and not (key == "default" and kind == "string"):
            return None, "option %r: %s without a value" % (name, key)
        fields.setdefault(key, []).append(value)
        i += 2 if value is not None else 1
    if kind == "check" and fields.get("default", [None])[0] not in ("true", "false"):
        return None, "check option %r needs default true or false" % name
    if kind == "spin":
        try:
            low, high, default = (int(fields[k][0]) for k in ("min", "max", "default"))
        except (KeyError, ValueError, TypeError):
            return None, "spin option %r needs integer default, min and max" % name
        if not low <= default <= high:
            return None, "spin option %r: default %d outside %d..%d" % (name, default, low, high)
    if kind == "combo" and fields.get("default", [None])[0] not in fields.get("var", []):
        return None, "combo option %r: default is none of its values" % name
    return name, None

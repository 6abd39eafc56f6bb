"""PGN text of a finished game."""

import time

from . import chessrules


def _tag(name, value):
    return '[%s "%s"]\n' % (name, str(value).replace("\\", "\\\\").replace('"', '\\"'))


def game_text(record):
    """record: a game.GameRecord."""
    out = []
    out.append(_tag("Event", record.event))
    out.append(_tag("Site", record.site))
    out.append(_tag("Date", time.strftime("%Y.%m.%d", time.localtime(record.started))))
    out.append(_tag("Round", record.round))
    out.append(_tag("White", record.white))
    out.append(_tag("Black", record.black))
    out.append(_tag("Result", record.result))
    chess960 = getattr(record, "variant", "standard") == "chess960"
    if chess960:
        out.append(_tag("Variant", "Chess960"))
    if chess960 or record.start_fen != chessrules.START_FEN:
        out.append(_tag("SetUp", "1"))
        out.append(_tag("FEN", record.start_fen))
    out.append(_tag("TimeControl", record.time_control))
    out.append(_tag("PlyCount", len(record.plies)))
    out.append(_tag("Termination", record.termination))
    out.append("\n")
    words = []
    for index, ply in enumerate(record.plies):
        number = ply.fullmove
        if ply.side == "w":
            words.append("%d." % number)
        elif index == 0:
            words.append("%d..." % number)
        words.append(ply.san)
        if ply.comment:
            words.append("{%s}" % ply.comment)
    if record.reason:
        words.append("{%s}" % record.reason)
    words.append(record.result)
    line = ""
    for word in words:
        if line and len(line) + 1 + len(word) > 79:
            out.append(line + "\n")
            line = word
        else:
            line = word if not line else line + " " + word
    if line:
        out.append(line + "\n")
    out.append("\n")
    return "".join(out)

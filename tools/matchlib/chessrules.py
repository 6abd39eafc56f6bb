"""Board facts the referee does not print: the piece on a square, SAN text,
dead positions and the repetition key. The legal move list itself always
comes from the referee engine, so nothing here generates moves."""

import re

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

MOVE_RE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")


def board_of(fen):
    """Maps squares like 'e4' to piece letters (upper case white)."""
    placement = fen.split()[0]
    board = {}
    rank = 8
    for row in placement.split("/"):
        file = 0
        for ch in row:
            if ch.isdigit():
                file += int(ch)
            else:
                board["abcdefgh"[file] + str(rank)] = ch
                file += 1
        rank -= 1
    return board


def side_to_move(fen):
    return fen.split()[1]


def halfmove_clock(fen):
    fields = fen.split()
    return int(fields[4]) if len(fields) > 4 else 0


def fullmove_number(fen):
    fields = fen.split()
    return int(fields[5]) if len(fields) > 5 else 1


def repetition_key(fen, legal):
    """Placement, side, castling and an en-passant square only when a legal
    capture onto it exists, so positions compare as the repetition rule wants."""
    fields = fen.split()
    ep = fields[3]
    if ep != "-":
        board = board_of(fen)
        if not any(m[2:4] == ep and board.get(m[:2], "").lower() == "p" for m in legal):
            ep = "-"
    return " ".join(fields[:3] + [ep])


def _square_colour(square):
    return ("abcdefgh".index(square[0]) + int(square[1])) % 2


def insufficient_material(fen):
    """True when no sequence of legal moves can mate: K v K, K+minor v K,
    and kings with bishops only, all on squares of one colour."""
    board = board_of(fen)
    others = [(sq, p) for sq, p in board.items() if p.lower() != "k"]
    if not others:
        return True
    if any(p.lower() in "qrp" for _, p in others):
        return False
    if len(others) == 1:
        return True
    if all(p.lower() == "b" for _, p in others):
        return len({_square_colour(sq) for sq, _ in others}) == 1
    return False


def has_mating_material(fen, colour):
    """Whether the side 'w' or 'b' has anything besides its king (used to
    decide a time forfeit against a lone king as a draw)."""
    board = board_of(fen)
    for p in board.values():
        if p.lower() != "k" and (p.isupper() == (colour == "w")):
            return True
    return False


def san(fen, move, legal, gives_check, mates):
    """SAN of a legal coordinate move in the position fen."""
    board = board_of(fen)
    src, dst, promo = move[:2], move[2:4], move[4:]
    piece = board[src]
    kind = piece.upper()
    target = board.get(dst, "")
    if kind == "K" and target.upper() == "R" and target.isupper() == piece.isupper():
        # Chess960 castling: the king takes its own rook
        text = "O-O" if dst[0] > src[0] else "O-O-O"
    elif kind == "K" and abs(ord(src[0]) - ord(dst[0])) == 2:
        text = "O-O" if dst[0] == "g" else "O-O-O"
    elif kind == "P":
        text = ""
        if src[0] != dst[0]:
            text = src[0] + "x"
        text += dst
        if promo:
            text += "=" + promo.upper()
    else:
        rivals = [
            m[:2]
            for m in legal
            if m[2:4] == dst and m[:2] != src and board.get(m[:2]) == piece
        ]
        text = kind
        if rivals:
            if all(r[0] != src[0] for r in rivals):
                text += src[0]
            elif all(r[1] != src[1] for r in rivals):
                text += src[1]
            else:
                text += src
        if dst in board:
            text += "x"
        text += dst
    if mates:
        text += "#"
    elif gives_check:
        text += "+"
    return text

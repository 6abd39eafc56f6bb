"""Chess960 start positions by their usual numbers (0 to 959, 518 being the
standard array), and the two spellings of a FEN's castling field: X-FEN
("KQkq" for the outermost rook on a side, the rook's file letter where another
rook of that colour stands further out) and Shredder-FEN (always the rook's
file letter, "HAha")."""

FILES = "abcdefgh"
COUNT = 960
STANDARD_NUMBER = 518

# Where the two knights stand among the five squares left after the bishops
# and the queen, for the knight digit 0..9 of a start number.
KNIGHT_PAIRS = ((0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4))


def back_rank(number):
    """White's first rank of start position `number`, a to h, e.g. 'RNBQKBNR' for 518."""
    if not 0 <= number < COUNT:
        raise ValueError("Chess960 start numbers run from 0 to %d: %r" % (COUNT - 1, number))
    rank = [None] * 8
    number, light = divmod(number, 4)
    rank[2 * light + 1] = "B"  # b1, d1, f1, h1 are light squares
    number, dark = divmod(number, 4)
    rank[2 * dark] = "B"
    number, queen = divmod(number, 6)
    empty = [f for f in range(8) if rank[f] is None]
    rank[empty[queen]] = "Q"
    empty = [f for f in range(8) if rank[f] is None]
    for index in KNIGHT_PAIRS[number]:
        rank[empty[index]] = "N"
    for piece, f in zip("RKR", [f for f in range(8) if rank[f] is None]):
        rank[f] = piece
    return "".join(rank)


def start_fen(number, shredder=False):
    """FEN of start position `number`; the castling field in X-FEN ("KQkq") or,
    with shredder, as the rooks' files."""
    white = back_rank(number)
    if shredder:
        rooks = [FILES[f] for f in range(7, -1, -1) if white[f] == "R"]
        castling = "".join(rooks).upper() + "".join(rooks)
    else:
        castling = "KQkq"
    return "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w %s - 0 1" % (white.lower(), white, castling)


def _back_rank_of(placement, white):
    rows = placement.split("/")
    row = rows[7] if white else rows[0]
    squares = []
    for ch in row:
        squares.extend([None] * int(ch) if ch.isdigit() else [ch])
    return squares


def _rights(fen):
    """The castling rights of a FEN as (white, rook file, kingside) triples, with
    the board's back ranks; either spelling of the field is read."""
    fields = fen.split()
    placement, castling = fields[0], fields[2]
    ranks = {True: _back_rank_of(placement, True), False: _back_rank_of(placement, False)}
    rights = []
    for ch in "" if castling == "-" else castling:
        white = ch.isupper()
        squares = ranks[white]
        king, rook = ("K", "R") if white else ("k", "r")
        if king not in squares:
            raise ValueError("castling right without a king on the back rank: %s" % fen)
        king_file = squares.index(king)
        if ch in "KQkq":
            outward = range(7, king_file, -1) if ch in "Kk" else range(0, king_file)
            files = [f for f in outward if squares[f] == rook]
            if not files:
                raise ValueError("castling right %s without its rook: %s" % (ch, fen))
            rook_file = files[0]
        else:
            rook_file = FILES.index(ch.lower())
            if squares[rook_file] != rook:
                raise ValueError("castling right %s without its rook: %s" % (ch, fen))
        rights.append((white, rook_file, rook_file > king_file))
    return rights, ranks


def _with_castling(fen, castling):
    fields = fen.split()
    fields[2] = castling or "-"
    return " ".join(fields)


def _ordered(rights):
    """White before Black, the king's side before the queen's."""
    return sorted(rights, key=lambda r: (not r[0], not r[2]))


def to_shredder(fen):
    rights, _ = _rights(fen)
    text = ""
    for white, rook_file, _ in _ordered(rights):
        text += FILES[rook_file].upper() if white else FILES[rook_file]
    return _with_castling(fen, text)


def to_xfen(fen):
    rights, ranks = _rights(fen)
    text = ""
    for white, rook_file, kingside in _ordered(rights):
        squares = ranks[white]
        rook = "R" if white else "r"
        further = range(rook_file + 1, 8) if kingside else range(0, rook_file)
        if any(squares[f] == rook for f in further):
            letter = FILES[rook_file]
        else:
            letter = "k" if kingside else "q"
        text += letter.upper() if white else letter
    return _with_castling(fen, text)


def castling_spelling(fen, shredder):
    return to_shredder(fen) if shredder else to_xfen(fen)

// Make and unmake of moves and null moves, and the undo stack kept short in a long game.
#include "board/makemove.h"

#include <cstring>

#include "board/attack.h"
#include "board/castle_general.h"
#include "board/castle_moves.h"
#include "board/move_word.h"
#include "board/position.h"
#include "board/zobrist.h"

namespace {

inline u64 bit(int sq) { return squareBit(sq); }

constexpr int MF_SPECIAL = MF_CASTLE | MF_PROMOTION | MF_EN_PASSANT;

// Forward step of a pawn by colour; an en-passant victim stands one step behind `to`.
constexpr int PAWN_STEP[2] = {16, -16};

// The full attack test on the king of colour s, kept out of line: make's
// common case needs only the short test below.
[[gnu::noinline]] bool kingAttacked(int s) { return isAttacked(kingSquare(s), s ^ 1); }

// After a move of colour s: is its king safe? A king move, an en-passant capture
// (two squares emptied) and any move made in check get the full attack test
// (the last two ask for it by fullTest). Otherwise the king was safe before,
// the move emptied only `from` and the pieces that attack without a ray are
// unchanged, so only an enemy slider on the line from the king through `from`
// can attack it now.
inline bool leavesKingSafe(int s, int p, int from, bool fullTest) {
    const int ks = kingSquare(s);
    if (fullTest || (p & 7) == KING) return !kingAttacked(s);
    const int d = direction[ks][from];
    if (d == 0) return true;
    int t = ks + d;
    while (cell(t) == EMPTY) t += d;
    const int c = cell(t);
    if ((c >> 3) != (s ^ 1)) return true;
    return (SLIDER_KIND[c] & LINE_KIND[d + 17]) == 0;
}

// A list node no square uses: the castling rook waits there while the king moves,
// since either may land where the other stood.
constexpr int PARKED_NODE = 8;

// Moves king and rook of a castling, both ways: the rook is parked while the king moves.
inline void placeCastlers(int kingFrom, int kingTo, int rookFrom, int rookTo, int s) {
    const u8 king = cell(kingFrom);
    const u8 rook = cell(rookFrom);
    listMove(rookFrom, PARKED_NODE);
    cell(rookFrom) = EMPTY;
    listMove(kingFrom, kingTo);
    cell(kingFrom) = EMPTY;
    cell(kingTo) = king;
    listMove(PARKED_NODE, rookTo);
    cell(rookTo) = rook;
    pos.occupied[s] = (pos.occupied[s] & ~(bit(kingFrom) | bit(rookFrom))) | bit(kingTo) | bit(rookTo);
}

// Whether an enemy of side s attacks any square from a to b on the back rank,
// with the castling king and rook lifted off the board (a rook behind the
// castling rook would attack through its square once it has left).
bool castlingPathAttacked(const GeneralCastle& c, int s) {
    const u8 king = cell(c.kingFrom);
    const u8 rook = cell(c.rookFrom);
    cell(c.kingFrom) = EMPTY;
    cell(c.rookFrom) = EMPTY;
    const int step = c.kingTo >= c.kingFrom ? 1 : -1;
    bool attacked = false;
    for (int sq = c.kingFrom;; sq += step) {
        attacked = attacked || isAttacked(sq, s ^ 1);
        if (sq == c.kingTo) break;
    }
    cell(c.rookFrom) = rook;
    cell(c.kingFrom) = king;
    return attacked;
}

// The steps every kind of make and unmake shares.

// Takes the ply, the history and the side to move back to before the last move
// made; returns that move's undo record.
inline const UndoRecord& stepBack() {
    --pos.ply;
    --pos.histCount;
    pos.xside ^= 1;
    pos.side ^= 1;
    return pos.history[pos.histCount];
}

// Opens the undo record of the move about to be made: the state before it.
inline UndoRecord& openUndoRecord(Move m, int moved, int captured, int checkState) {
    UndoRecord& r = pos.history[pos.histCount];
    r.move = m;
    r.epSquare = pos.epSquare;
    r.castle = pos.castle;
    r.moved = static_cast<u8>(moved);
    r.captured = static_cast<u8>(captured);
    r.fifty = pos.fifty;
    r.checkState = static_cast<i8>(checkState);
    r.hashKey = pos.hashKey;
    r.pawnKey = pos.pawnKey;
    return r;
}

// Puts back the state the undo record holds; the men are put back by the caller.
inline void restoreFromUndoRecord(const UndoRecord& r, int mover) {
    pos.epSquare = r.epSquare;
    pos.fifty = r.fifty;
    pos.checkState = r.checkState;
    pos.castle = r.castle;
    pos.moveNumber -= mover;
    pos.hashKey = r.hashKey;
    pos.pawnKey = r.pawnKey;
}

// The half-move clock after a move: 0 after a capture or a pawn move, else one
// more, staying at its limit instead of growing without bound.
inline i16 fiftyClockAfter(int clock, bool reset) {
    return static_cast<i16>(reset ? 0 : clock + (clock < FIFTY_LIMIT));
}

// The captured man's bookkeeping (list, occupancy, counts, material, pawn bits and
// pawn key) when it leaves square sq; its cell is left to the caller.
inline void liftCaptured(int captured, int sq, int enemy) {
    listRemove(sq);
    pos.occupied[enemy] ^= bit(sq);
    --pos.codeCount[captured];
    if ((captured & 7) == PAWN) {
        --pos.pawnCount;
        pos.pawnMaterial[enemy] -= 100;
        pos.pawnBits[enemy] ^= bit(sq);
        pos.pawnKey ^= zobristPiece(captured, sq);
    } else {
        pos.pieceMaterialSum -= PIECE_VALUE[captured];
        pos.pieceMaterial[enemy] -= PIECE_VALUE[captured];
        --pos.pieceCount[enemy];
    }
}

// The captured man back on square sq, its cell included (the pawn key comes back
// with the undo record).
inline void restoreCaptured(int captured, int sq, int enemy) {
    listInsert(captured, sq);
    cell(sq) = static_cast<u8>(captured);
    pos.occupied[enemy] ^= bit(sq);
    ++pos.codeCount[captured];
    if ((captured & 7) == PAWN) {
        ++pos.pawnCount;
        pos.pawnMaterial[enemy] += 100;
        pos.pawnBits[enemy] ^= bit(sq);
    } else {
        pos.pieceMaterialSum += PIECE_VALUE[captured];
        pos.pieceMaterial[enemy] += PIECE_VALUE[captured];
        ++pos.pieceCount[enemy];
    }
}

// The castling rights after a move from `from` to `to`; returns the change of the key.
inline u64 updateCastlingRights(int from, int to) {
    const int old = pos.castle;
    if (old == 0) return 0;
    const int keep = pos.castleKeep[from] & pos.castleKeep[to];
    if (keep == 0xFF) return 0;
    pos.castle = static_cast<u8>(old & keep);
    return zobristCastle(old) ^ zobristCastle(old & keep);
}

// Castling by the general rule: make refuses it when the king stands on, crosses
// or lands on an attacked square.
[[gnu::noinline]] bool makeGeneralCastle(Move m) {
    if (pos.histCount >= HISTORY_SIZE) return false;
    const int mover = pos.side;
    const int right = moveFlags(m) & 15;
    const GeneralCastle c = generalCastle(right, mover);
    const int inCheck = sideToMoveInCheck();
    if (inCheck || castlingPathAttacked(c, mover)) return false;

    openUndoRecord(m, cell(c.kingFrom), 0, inCheck);
    const int king = mover * 8 + KING;
    const int rook = mover * 8 + ROOK;
    placeCastlers(c.kingFrom, c.kingTo, c.rookFrom, c.rookTo, mover);
    const u64 rightsKey = updateCastlingRights(c.kingFrom, c.rookFrom);
    pos.hashKey ^= zobristPiece(king, c.kingFrom) ^ zobristPiece(king, c.kingTo) ^
                   zobristPiece(rook, c.rookFrom) ^ zobristPiece(rook, c.rookTo) ^ zobristEp(pos.epSquare) ^
                   rightsKey ^ zobristSide(BLACK);
    pos.epSquare = 0;
    pos.fifty = fiftyClockAfter(pos.fifty, false);
    pos.moveNumber += mover;
    pos.side = static_cast<i8>(mover ^ 1);
    pos.xside = static_cast<i8>(mover);
    ++pos.ply;
    ++pos.histCount;
    pos.checkState = -1;
    if (kingAttacked(mover)) {
        unmakeMove();
        return false;
    }
    return true;
}

[[gnu::noinline]] void unmakeGeneralCastle() {
    const UndoRecord& r = stepBack();
    const int mover = pos.side;
    const int right = moveFlags(r.move) & 15;
    const int back = mover == WHITE ? 0 : 112;
    const bool kingSide = kingSideRight(right);
    const int kingTo = back + (kingSide ? 6 : 2);
    const int rookTo = back + (kingSide ? 5 : 3);
    placeCastlers(kingTo, moveFrom(r.move), rookTo, pos.castleRook[castleIndex(right)], mover);
    restoreFromUndoRecord(r, mover);
}

// Every kind of move; makeMove sends castling, en passant and promotions here.
[[gnu::noinline]] bool makeAnyMove(Move m) {
    if (pos.histCount >= HISTORY_SIZE) return false;
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const int flags = moveFlags(m);
    const int mover = pos.side;
    const int enemy = mover ^ 1;

    const int inCheck = sideToMoveInCheck();

    u64 key = pos.hashKey;
    if (flags & MF_CASTLE) {
        if (pos.castleGeneral & flags & 15) return makeGeneralCastle(m);
        const CastleMove& c = CASTLE_MOVES[flags & 15];
        if (inCheck || isAttacked(c.cross1, enemy) || isAttacked(c.cross2, enemy)) return false;
        cell(c.rookTo) = cell(c.rookFrom);
        cell(c.rookFrom) = EMPTY;
        listMove(c.rookFrom, c.rookTo);
        pos.occupied[mover] ^= bit(c.rookFrom) | bit(c.rookTo);
        key ^= c.rookKey;
    }

    const int capturedSq = (flags & MF_EN_PASSANT) ? to - PAWN_STEP[mover] : to;
    const int captured = (flags & MF_CAPTURE) ? cell(capturedSq) : 0;
    const int piece = cell(from);
    openUndoRecord(m, piece, captured, inCheck);
    if (captured != 0) {
        liftCaptured(captured, capturedSq, enemy);
        cell(capturedSq) = EMPTY;
        key ^= zobristPiece(captured, capturedSq);
    }

    listMove(from, to);
    cell(to) = static_cast<u8>(piece);
    cell(from) = EMPTY;
    pos.occupied[mover] ^= bit(from) | bit(to);
    key ^= zobristPiece(piece, from) ^ zobristEp(pos.epSquare);

    const bool pawnMove = (piece & 7) == PAWN;
    int ep = 0;
    if (pawnMove) {
        if ((from ^ to) == 32) ep = (from + to) >> 1;  // a double step
        const int promoted = movePromoted(m);
        if (promoted != 0) {
            listRemove(to);
            listInsert(promoted, to);
            cell(to) = static_cast<u8>(promoted);
            --pos.pawnCount;
            pos.pawnMaterial[mover] -= 100;
            --pos.codeCount[piece];
            pos.pieceMaterialSum += PIECE_VALUE[promoted];
            pos.pieceMaterial[mover] += PIECE_VALUE[promoted];
            ++pos.pieceCount[mover];
            ++pos.codeCount[promoted];
            pos.pawnBits[mover] &= ~bit(from);
            key ^= zobristPiece(promoted, to);
            pos.pawnKey ^= zobristPiece(piece, from);
        } else {
            key ^= zobristPiece(piece, to);
            pos.pawnBits[mover] ^= bit(from) | bit(to);
            pos.pawnKey ^= zobristPiece(piece, from) ^ zobristPiece(piece, to);
        }
    } else {
        key ^= zobristPiece(piece, to);
    }
    pos.fifty = fiftyClockAfter(pos.fifty, pawnMove || captured != 0);
    pos.epSquare = static_cast<u8>(ep);
    key ^= zobristEp(ep);
    key ^= updateCastlingRights(from, to);

    pos.moveNumber += mover;
    pos.side = static_cast<i8>(enemy);
    pos.xside = static_cast<i8>(mover);
    ++pos.ply;
    ++pos.histCount;
    pos.hashKey = key ^ zobristSide(mover) ^ zobristSide(enemy);
    pos.checkState = -1;

    if (!leavesKingSafe(mover, piece, from, inCheck || (flags & MF_EN_PASSANT))) {
        unmakeMove();
        return false;
    }
    return true;
}

// Every kind of move; unmakeMove sends castling, en passant and promotions here.
[[gnu::noinline]] void unmakeAnyMove() {
    const UndoRecord& r = stepBack();
    const int mover = pos.side;
    const int enemy = mover ^ 1;
    const int from = moveFrom(r.move);
    const int to = moveTo(r.move);
    const int flags = moveFlags(r.move);

    if (flags & MF_CASTLE) {
        const CastleMove& c = CASTLE_MOVES[flags & 15];
        cell(c.rookFrom) = cell(c.rookTo);
        cell(c.rookTo) = EMPTY;
        listMove(c.rookTo, c.rookFrom);
        pos.occupied[mover] ^= bit(c.rookFrom) | bit(c.rookTo);
    }

    if (flags & MF_PROMOTION) {
        const int promoted = movePromoted(r.move);
        listRemove(to);
        listInsert(r.moved, from);
        pos.pieceMaterialSum -= PIECE_VALUE[promoted];
        pos.pieceMaterial[mover] -= PIECE_VALUE[promoted];
        --pos.pieceCount[mover];
        --pos.codeCount[promoted];
        ++pos.pawnCount;
        ++pos.codeCount[r.moved];
        pos.pawnMaterial[mover] += 100;
        pos.pawnBits[mover] |= bit(from);
    } else {
        listMove(to, from);
        if ((r.moved & 7) == PAWN) pos.pawnBits[mover] ^= bit(from) | bit(to);
    }
    cell(from) = r.moved;
    cell(to) = EMPTY;
    pos.occupied[mover] ^= bit(from) | bit(to);

    if (flags & MF_CAPTURE)
        restoreCaptured(r.captured, (flags & MF_EN_PASSANT) ? to - PAWN_STEP[mover] : to, enemy);
    restoreFromUndoRecord(r, mover);
}

}  // namespace

// The plain moves (neither castling, en passant nor a promotion) take this
// shorter path; the others go through makeAnyMove, out of line.
bool makeMove(Move m) {
    const int flags = moveFlags(m);
    if (flags & MF_SPECIAL) return makeAnyMove(m);
    const int n = pos.histCount;
    if (n >= HISTORY_SIZE) return false;
    sideToMoveInCheck();  // learns pos.checkState, which the record keeps
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const int mover = pos.side;
    const int piece = cell(from);
    const int captured = (flags & MF_CAPTURE) ? cell(to) : 0;
    const UndoRecord& r = openUndoRecord(m, piece, captured, pos.checkState);

    // Row 0 of the piece keys is zero: no capture (captured == 0) adds nothing.
    const u64 moveKey = zobristPiece(piece, from) ^ zobristPiece(piece, to);
    u64 key =
        pos.hashKey ^ zobristEp(pos.epSquare) ^ zobristSide(BLACK) ^ moveKey ^ zobristPiece(captured, to);
    int ep = 0;
    const bool pawnMove = (piece & 7) == PAWN;
    if (pawnMove && (from ^ to) == 32) ep = (from + to) >> 1;  // a double step
    pos.fifty = fiftyClockAfter(pos.fifty, pawnMove || captured != 0);
    pos.epSquare = static_cast<u8>(ep);
    key ^= zobristEp(ep);
    key ^= updateCastlingRights(from, to);
    pos.hashKey = key;
    pos.moveNumber += mover;
    pos.side = static_cast<i8>(mover ^ 1);
    pos.xside = static_cast<i8>(mover);
    ++pos.ply;
    pos.histCount = n + 1;
    pos.checkState = -1;

    if (captured != 0) liftCaptured(captured, to, mover ^ 1);
    listMove(from, to);
    cell(to) = static_cast<u8>(piece);
    cell(from) = EMPTY;
    const u64 fromTo = bit(from) | bit(to);
    pos.occupied[mover] ^= fromTo;
    if (pawnMove) {
        pos.pawnBits[mover] ^= fromTo;
        pos.pawnKey ^= moveKey;
    }

    if (!leavesKingSafe(mover, piece, from, r.checkState != 0)) {
        unmakeMove();
        return false;
    }
    return true;
}

bool unmakeMove() {
    const int n = pos.histCount - 1;
    if (n < 0) return false;
    const UndoRecord& r = pos.history[n];
    const Move m = r.move;
    const int flags = moveFlags(m);
    if (flags & MF_SPECIAL) {
        if ((flags & MF_CASTLE) && (pos.castleGeneral & flags & 15))
            unmakeGeneralCastle();
        else
            unmakeAnyMove();
        return true;
    }
    pos.histCount = n;
    --pos.ply;
    const int enemy = pos.side;
    const int mover = enemy ^ 1;
    pos.side = static_cast<i8>(mover);
    pos.xside = static_cast<i8>(enemy);
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const int piece = r.moved;

    listMove(to, from);
    cell(from) = static_cast<u8>(piece);
    const u64 fromTo = bit(from) | bit(to);
    pos.occupied[mover] ^= fromTo;
    if ((piece & 7) == PAWN) pos.pawnBits[mover] ^= fromTo;
    if (flags & MF_CAPTURE)
        restoreCaptured(r.captured, to, enemy);
    else
        cell(to) = EMPTY;
    restoreFromUndoRecord(r, mover);
    return true;
}

void makeNullMove(NullUndo& n) {
    n.side = pos.side;
    n.xside = pos.xside;
    n.epSquare = pos.epSquare;
    n.fifty = pos.fifty;
    n.castle = pos.castle;
    n.hashKey = pos.hashKey;
    n.checkState = pos.checkState;
    pos.checkState = -1;
    ++pos.ply;
    pos.hashKey ^= zobristSide(pos.side) ^ zobristSide(pos.xside) ^ zobristEp(pos.epSquare);
    pos.epSquare = 0;
    pos.fifty = 0;
    pos.side ^= 1;
    pos.xside ^= 1;
}

void unmakeNullMove(const NullUndo& n) {
    --pos.ply;
    pos.side = n.side;
    pos.xside = n.xside;
    pos.fifty = static_cast<i16>(n.fifty);
    pos.castle = n.castle;
    pos.epSquare = n.epSquare;
    pos.hashKey = n.hashKey;
    pos.checkState = n.checkState;
}

void compactHistory() {
    if (pos.histCount <= HISTORY_COMPACT_AT) return;
    int drop = 0;
    for (int i = pos.histCount - 1; i > 0; --i)
        if (irreversible(pos.history[i])) {
            drop = i;
            break;
        }
    if (pos.histCount - drop > HISTORY_COMPACT_AT) drop = pos.histCount - HISTORY_KEEP;
    std::memmove(pos.history, pos.history + drop,
                 sizeof(UndoRecord) * static_cast<size_t>(pos.histCount - drop));
    pos.histCount -= drop;
}

// A full consistency check of the global Position: board cells, piece lists,
// counters, pawn bitboards, keys and game state against each other. Used by
// the fuzz targets after every step and by the unit tests of the check itself.
#pragma once
#include <cstring>

#include "board/attack.h"
#include "board/position.h"
#include "board/types.h"

// Returns nullptr when the Position is consistent, else what is wrong.
inline const char* positionFault() {
    // Cells: the 64 squares hold a piece code or EMPTY, every other cell OFFBOARD.
    int count[16] = {};
    for (int i = 0; i < 256; ++i) {
        const int sq = i - BOARD_OFFSET;
        const u8 c = pos.board[i];
        if (sq < 0 || sq >= 128 || !isValidSquare(sq)) {
            if (c != OFFBOARD) return "a cell off the board does not hold OFFBOARD";
            continue;
        }
        if (c == EMPTY) continue;
        if (c >= 15 || (c & 7) == 0 || (c & 7) == 7) return "a square holds no piece code";
        ++count[c];
    }

    if (pos.side != WHITE && pos.side != BLACK) return "side is neither colour";
    if (pos.xside != (pos.side ^ 1)) return "xside is not the other colour";

    // Men: one king each, at most 8 pawns and 16 men, promoted pieces paid for by pawns.
    for (int c = 0; c < 2; ++c) {
        const int* n = count + c * 8;
        if (n[KING] != 1) return "a colour has not exactly one king";
        if (n[PAWN] > 8) return "a colour has more than 8 pawns";
        if (n[PAWN] + n[KNIGHT] + n[BISHOP] + n[ROOK] + n[QUEEN] + n[KING] > 16)
            return "a colour has more than 16 men";
        auto extra = [](int have, int start) { return have > start ? have - start : 0; };
        if (extra(n[KNIGHT], 2) + extra(n[BISHOP], 2) + extra(n[ROOK], 2) + extra(n[QUEEN], 1) > 8 - n[PAWN])
            return "more promoted pieces than missing pawns";
    }

    // Piece lists: head -> squares of that code -> the next head, links both ways.
    for (int code = 1; code < 15; ++code) {
        if ((code & 7) == 0 || (code & 7) == 7) continue;
        const int head = listHead(code);
        int prev = head;
        int node = pos.links[head][LINK_NEXT];
        int seen = 0;
        while (node < 120) {
            if (!isValidSquare(node)) return "a piece list holds an invalid square";
            if (cell(node) != code) return "a piece list holds a square of another piece";
            if (pos.links[node][LINK_PREV] != prev) return "a piece list has a broken back link";
            if (++seen > 16) return "a piece list is longer than the pieces on the board";
            prev = node;
            node = pos.links[node][LINK_NEXT];
        }
        if (seen != count[code]) return "a piece list misses pieces of the board";
        if (node != head + 1) return "a piece list does not end at the next head";
        if (node < 255 && pos.links[node][LINK_PREV] != prev) return "a list head has a broken back link";
    }
    for (int c = 0; c < 2; ++c) {
        const int k = kingSquare(c);
        if (k >= 120 || !isValidSquare(k) || cell(k) != c * 8 + KING) return "a king square is wrong";
    }

    // Counters and pawn bitboards, as setting up the board from scratch gives them.
    int pawnCount = 0, pieceSum = 0;
    int pawnMaterial[2] = {}, pieceMaterial[2] = {}, pieceCount[2] = {};
    u64 pawnBits[2] = {};
    for (int sq = 0; sq < 128; ++sq) {
        if (!isValidSquare(sq) || cell(sq) == EMPTY) continue;
        const int code = cell(sq);
        const int colour = code >> 3;
        if ((code & 7) == PAWN) {
            ++pawnCount;
            pawnMaterial[colour] += 100;
            pawnBits[colour] |= u64{1} << sq64(sq);
        } else if ((code & 7) != KING) {
            pieceSum += PIECE_VALUE[code];
            pieceMaterial[colour] += PIECE_VALUE[code];
            ++pieceCount[colour];
        }
    }
    if (pos.pawnCount != pawnCount) return "pawnCount is wrong";
    if (pos.pieceMaterialSum != pieceSum) return "pieceMaterialSum is wrong";
    for (int c = 0; c < 2; ++c) {
        if (pos.pawnMaterial[c] != pawnMaterial[c]) return "pawnMaterial is wrong";
        if (pos.pieceMaterial[c] != pieceMaterial[c]) return "pieceMaterial is wrong";
        if (pos.pieceCount[c] != pieceCount[c]) return "pieceCount is wrong";
        if (pos.pawnBits[c] != pawnBits[c]) return "pawnBits is wrong";
    }
    for (int code = 0; code < 16; ++code) {
        const int expected = (code & 7) == KING ? 0 : count[code];
        if (pos.codeCount[code] != expected) return "codeCount is wrong";
    }

    // (Both ranges before the keys, whose tables they index.)
    if (pos.castle > 15) return "castle holds bits that are no right";
    if (pos.epSquare != 0 && !isValidSquare(pos.epSquare)) return "epSquare is not a square";
    if (pos.hashKey != computeHashKey()) return "hashKey differs from the key of the board";
    if (pos.pawnKey != computePawnKey()) return "pawnKey differs from the key of the pawns";

    // Castling rights only with the king on its back rank and the right's rook
    // on its square, on the right's side of the king.
    constexpr u8 RIGHTS[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
    for (int i = 0; i < 4; ++i) {
        if (!(pos.castle & RIGHTS[i])) continue;
        const int colour = i / 2;
        const int back = colour == WHITE ? 0 : 112;
        const int rook = pos.castleRook[i];
        int king = -1;
        for (int file = 0; file < 8; ++file)
            if (cell(back + file) == colour * 8 + KING) king = back + file;
        const bool rookSide = kingSideRight(RIGHTS[i]) ? rook > king : rook < king;
        if (king < 0 || rook < back || rook > back + 7 || cell(rook) != colour * 8 + ROOK || !rookSide)
            return "a castling right without its king or rook at home";
    }

    // En passant: the square just passed over, empty, the enemy pawn in front of it.
    if (pos.epSquare != 0) {
        const int ep = pos.epSquare;
        const bool fits = pos.side == WHITE
                              ? rankOf(ep) == 5 && cell(ep) == EMPTY && cell(ep - 16) == BLACK * 8 + PAWN
                              : rankOf(ep) == 2 && cell(ep) == EMPTY && cell(ep + 16) == WHITE * 8 + PAWN;
        if (!fits) return "epSquare has no pawn that just passed it";
    }

    if (pos.histCount < 0 || pos.histCount > HISTORY_SIZE) return "histCount out of range";

    // The side that just moved is not in check.
    ensureAttackTables();
    if (isInCheck(pos.xside)) return "the side not to move is in check";
    return nullptr;
}

// The parts of the Position a command may not change when it refuses its input
// (or only reads the position): everything but the order of the piece lists.
struct PositionSnapshot {
    u8 board[256];
    u8 epSquare, castle;
    i8 side, xside;
    i16 fifty;
    i32 moveNumber, ply, histCount;
    u64 hashKey, pawnKey;
    UndoRecord history[HISTORY_SIZE];
};

inline void takeSnapshot(PositionSnapshot& s) {
    std::memcpy(s.board, pos.board, sizeof s.board);
    s.epSquare = pos.epSquare;
    s.castle = pos.castle;
    s.side = pos.side;
    s.xside = pos.xside;
    s.fifty = pos.fifty;
    s.moveNumber = pos.moveNumber;
    s.ply = pos.ply;
    s.histCount = pos.histCount;
    s.hashKey = pos.hashKey;
    s.pawnKey = pos.pawnKey;
    for (int i = 0; i < pos.histCount && i < HISTORY_SIZE; ++i) s.history[i] = pos.history[i];
}

inline bool sameUndo(const UndoRecord& a, const UndoRecord& b) {
    return a.move == b.move && a.epSquare == b.epSquare && a.castle == b.castle && a.moved == b.moved &&
           a.captured == b.captured && a.fifty == b.fifty && a.hashKey == b.hashKey && a.pawnKey == b.pawnKey;
}

// True when the Position still is the one of the snapshot.
inline bool matchesSnapshot(const PositionSnapshot& s) {
    if (std::memcmp(s.board, pos.board, sizeof s.board) != 0) return false;
    if (s.epSquare != pos.epSquare || s.castle != pos.castle || s.side != pos.side || s.xside != pos.xside ||
        s.fifty != pos.fifty || s.moveNumber != pos.moveNumber || s.ply != pos.ply ||
        s.histCount != pos.histCount || s.hashKey != pos.hashKey || s.pawnKey != pos.pawnKey)
        return false;
    for (int i = 0; i < pos.histCount && i < HISTORY_SIZE; ++i)
        if (!sameUndo(s.history[i], pos.history[i])) return false;
    return true;
}

// The one Position record: 0x88 mailbox board, linked piece lists, game state,
// Zobrist keys, undo stack and the running counters the evaluation reads.
#pragma once
#include "board/types.h"

// Colours, kinds and piece codes (code = colour * 8 + kind).
constexpr int WHITE = 0;
constexpr int BLACK = 1;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;
constexpr u8 EMPTY = 32;
constexpr u8 OFFBOARD = 255;

// Castling rights, the same bit values as the castling flags of a Move.
constexpr u8 CASTLE_WK = 1;
constexpr u8 CASTLE_WQ = 2;
constexpr u8 CASTLE_BK = 4;
constexpr u8 CASTLE_BQ = 8;
// Index 0..3 of a single castling right.
constexpr int castleIndex(int right) {
    return right == CASTLE_WK ? 0 : right == CASTLE_WQ ? 1 : right == CASTLE_BK ? 2 : 3;
}
// Whether a single right castles towards the h-file.
constexpr bool kingSideRight(int right) { return (right & (CASTLE_WK | CASTLE_BK)) != 0; }
// The standard rook square of each right, by castleIndex.
constexpr u8 STANDARD_CASTLE_ROOK[4] = {7, 0, 119, 112};

constexpr int PIECE_VALUE[16] = {0, 100, 321, 325, 500, 950, 0, 0, 0, 100, 321, 325, 500, 950, 0, 0};

// Squares are rank * 16 + file.
constexpr Square sqOf(int file, int rank) { return rank * 16 + file; }
constexpr bool isValidSquare(Square sq) { return (sq & 0x88) == 0; }
constexpr int fileOf(Square sq) { return sq & 7; }
constexpr int rankOf(Square sq) { return sq >> 4; }

// sq64 maps a valid 0x88 square to rank * 8 + file, and invalid squares to 0.
struct Sq64Table {
    int v[128];
};
constexpr Sq64Table makeSq64() {
    Sq64Table t{};
    for (int s = 0; s < 128; ++s) t.v[s] = (s & 0x88) ? 0 : (s >> 4) * 8 + (s & 7);
    return t;
}
inline constexpr Sq64Table SQ64 = makeSq64();
constexpr int sq64(Square sq) { return SQ64.v[sq]; }

// u64{1} << sq64(sq) by table: the bit of a square in the 64-square bitboards.
struct SquareBitTable {
    u64 v[128];
};
constexpr SquareBitTable makeSquareBits() {
    SquareBitTable t{};
    for (int s = 0; s < 128; ++s) t.v[s] = u64{1} << SQ64.v[s];
    return t;
}
inline constexpr SquareBitTable SQUARE_BIT = makeSquareBits();
constexpr u64 squareBit(Square sq) { return SQUARE_BIT.v[sq]; }

constexpr int HISTORY_SIZE = 1024;
// The half-move clock is kept exactly up to this value and stays at it beyond:
// long past the fifty-move mark, where only "at least 100" still matters.
constexpr int FIFTY_LIMIT = 9999;
// The half-move clock at which the game is drawn by the fifty-move rule.
constexpr int FIFTY_MOVE_PLIES = 100;
// Offset of square 0 in the board array: every step of at most 33 from a valid
// square, and every slider step, stays inside the 256 cells.
constexpr int BOARD_OFFSET = 48;

struct UndoRecord {
    Move move;
    u8 epSquare;
    u8 castle;
    u8 moved;
    u8 captured;
    i16 fifty;      // the half-move clock before the move, so unmake restores it exactly
    i8 checkState;  // Position.checkState before the move
    u64 hashKey;
    u64 pawnKey;
};

struct Position {
    u8 board[256];
    u8 links[256][2];  // [node][0] = prev, [node][1] = next
    u8 epSquare;
    i8 side;
    i8 xside;
    u8 castle;
    i16 fifty;  // 0..FIFTY_LIMIT
    i32 ply;
    u64 hashKey;
    u64 pawnKey;
    i32 histCount;
    UndoRecord history[HISTORY_SIZE];
    u8 pawnCount;
    i32 pieceMaterialSum;
    i32 pawnMaterial[2];
    i32 pieceMaterial[2];
    u8 pieceCount[2];
    u8 codeCount[16];
    u64 pawnBits[2];
    u64 occupied[2];  // squares of each colour's men, pawns and king included (bit rank * 8 + file)
    // Whether the side to move is in check: -1 not known yet, 0 no, 1 yes. make
    // learns it once per position and then tests each move of that position only
    // for what the move itself can uncover; every writer of the Position resets it.
    i8 checkState;
    // Apart from ply and histCount, which make and unmake change at the same
    // time: the compiler would otherwise pack the three updates into one vector.
    i32 moveNumber;
    // The square of the rook of each castling right (by castleIndex), set when the
    // position is read: the corners in standard chess, anywhere on the back rank
    // in Chess960. It stays after the right is gone.
    u8 castleRook[4];
    // The rights whose king or rook does not stand on its standard square: these
    // castle by the general rule, written as the king taking its own rook.
    u8 castleGeneral;
    // The rights a move from or to each square keeps (0xFF: it touches none).
    u8 castleKeep[128];
};

// The Position a thread works on: each thread has its own.
extern constinit thread_local Position pos;

// A capture or a pawn move: no position before it can come back.
inline bool irreversible(const UndoRecord& r) { return r.captured != 0 || (r.moved & 7) == PAWN; }

// Whether the current position stands earlier in the game or the line that led
// to it (one repetition is enough). The positions before the last capture or pawn
// move are not looked at: none of them can come back. (A null move is no entry of
// the history, so the scan goes on across it.)
inline bool repeatsEarlier() {
    const u64 key = pos.hashKey;
    for (int i = pos.histCount - 1; i >= 0; --i) {
        const UndoRecord& r = pos.history[i];
        if (irreversible(r)) return false;
        if (r.hashKey == key) return true;
    }
    return false;
}

// Cell of a square (the square may be any number from -48 to 207).
inline u8& cell(Square sq) { return pos.board[BOARD_OFFSET + sq]; }

constexpr int LINK_PREV = 0;
constexpr int LINK_NEXT = 1;
constexpr int FIRST_HEAD = 241;
constexpr int listHead(int code) { return 255 - code; }
inline int nodeNext(int node) { return pos.links[node][LINK_NEXT]; }
inline int nodePrev(int node) { return pos.links[node][LINK_PREV]; }
// First square of the list of a piece code; a value of 120 or more ends a walk.
inline int listFirst(int code) { return pos.links[listHead(code)][LINK_NEXT]; }
inline Square kingSquare(int colour) { return listFirst(colour * 8 + KING); }

inline void listInsert(int code, Square sq) {
    const int head = listHead(code);
    const int n = pos.links[head][LINK_NEXT];
    pos.links[sq][LINK_NEXT] = static_cast<u8>(n);
    pos.links[n][LINK_PREV] = static_cast<u8>(sq);
    pos.links[sq][LINK_PREV] = static_cast<u8>(head);
    pos.links[head][LINK_NEXT] = static_cast<u8>(sq);
}

inline void listRemove(Square sq) {
    const int p = pos.links[sq][LINK_PREV];
    const int n = pos.links[sq][LINK_NEXT];
    pos.links[p][LINK_NEXT] = static_cast<u8>(n);
    pos.links[n][LINK_PREV] = static_cast<u8>(p);
}

inline void listMove(Square from, Square to) {
    pos.links[to][LINK_PREV] = pos.links[from][LINK_PREV];
    pos.links[to][LINK_NEXT] = pos.links[from][LINK_NEXT];
    pos.links[pos.links[to][LINK_NEXT]][LINK_PREV] = static_cast<u8>(to);
    pos.links[pos.links[to][LINK_PREV]][LINK_NEXT] = static_cast<u8>(to);
}

// Reset to an empty board (all squares EMPTY, side and xside -1).
void clearPosition();
// Derive piece lists, counters, pawn bitboards, both keys and the castling
// tables from board, side, castle, castleRook and epSquare.
void indexBoard();
// Keys computed from scratch, for checks and tests.
u64 computeHashKey();
u64 computePawnKey();

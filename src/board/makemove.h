// Make and unmake of moves and null moves: make is the legality filter of the
// generated moves (moves/legal_move.h matches moves from text against them).
#pragma once
#include "board/move_word.h"
#include "board/position.h"
#include "board/types.h"
#include "board/zobrist.h"

struct NullUndo {
    i8 side;
    i8 xside;
    u8 epSquare;
    i32 fifty;
    u8 castle;
    u64 hashKey;
    i8 checkState;
};

// Plays the move, or refuses it (false, nothing changed) when it leaves the
// mover's king attacked or castles out of, through or into check.
bool makeMove(Move move);
bool unmakeMove();

// The hash key the position will have once `move` is made, for fetching the
// table entries of the child ahead of the make: exact for quiet moves and plain
// captures that touch no castling right; castling, en passant, promotions and
// double steps may differ, which costs only a useless fetch.
inline u64 keyAfter(Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int p = cell(from);
    // Row 0 of the piece keys is zero: an empty target (EMPTY & 15) adds nothing.
    return pos.hashKey ^ zobristPiece(p, from) ^ zobristPiece(p, to) ^ zobristPiece(cell(to) & 15, to) ^
           zobristEp(pos.epSquare) ^ zobristSide(BLACK);
}
void makeNullMove(NullUndo& n);
void unmakeNullMove(const NullUndo& n);

// The undo stack is compacted once it holds more than this many entries, so a
// game of any length leaves room for the deepest search line.
constexpr int HISTORY_COMPACT_AT = HISTORY_SIZE - 256;
// Entries kept when there is no capture or pawn move to cut at.
constexpr int HISTORY_KEEP = HISTORY_SIZE / 2;
// Drops the entries before the last capture or pawn move (positions before it
// can't repeat); if that is not enough, the oldest entries. "undo" can't go back
// past the dropped entries.
void compactHistory();

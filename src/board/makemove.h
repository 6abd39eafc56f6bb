// Make and unmake of moves and null moves: make is the legality filter of the
// generated moves (moves/legal_move.h matches moves from text against them).
#pragma once
#include "board/position.h"
#include "board/types.h"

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

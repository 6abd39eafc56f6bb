// Make and unmake of moves and null moves, and the legality filter for moves from text.
#pragma once
#include "board/types.h"

struct NullUndo {
    i8 side;
    i8 xside;
    u8 epSquare;
    i32 fifty;
    u8 castle;
    u64 hashKey;
};

bool makeMove(u32 move);
bool unmakeMove();
void makeNullMove(NullUndo& n);
void unmakeNullMove(const NullUndo& n);
// Plays a move of which only from, to and promoted are known, after matching it
// against the generated moves. Also keeps the undo stack from overflowing in a
// long game.
bool playMoveIfLegal(u32 move);

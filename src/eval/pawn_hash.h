// The pawn-structure hash table.
#pragma once
#include "board/types.h"

struct PawnHashEntry {
    i32 whiteScore;
    i32 blackScore;
    u64 key;
};

extern PawnHashEntry* pawnTable;

// Clamps to 8..128 MB. Never leaves the table null once one was had: when the
// size can't be had it falls back to smaller sizes, then keeps the old table.
bool pawnHashAllocate(int megabytes);
void pawnHashFree();
void pawnHashClear();

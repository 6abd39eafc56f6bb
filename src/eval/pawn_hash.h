// The pawn-structure hash table.
#pragma once
#include "board/types.h"

struct PawnHashEntry {
    i32 whiteScore;
    i32 blackScore;
    u64 key;
};

extern PawnHashEntry* pawnTable;

constexpr int PAWN_HASH_MIN_MB = 8;
constexpr int PAWN_HASH_MAX_MB = 128;

// Clamps to 8..128 MB and rounds down to a power of two. The new table is taken
// before the old one is released; when the size can't be had it tries halves
// down to 8 MB, and when even that fails it keeps the old table and returns
// false. settings.pawnHashBytes and pawnHashMask always describe the table held.
bool pawnHashAllocate(int megabytes);
void pawnHashFree();
void pawnHashClear();

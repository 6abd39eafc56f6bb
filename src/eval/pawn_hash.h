// The pawn-structure hash table.
#pragma once
#include "board/memory.h"
#include "board/position.h"
#include "board/types.h"
#include "eval/pawns.h"

// One entry: the two colours' structure sums packed into one word, and the pawn
// key xor-ed with that word. The search's threads share the table and read and
// write each word whole (relaxed atomics): a reader that meets an entry half
// written by another thread rebuilds a key that is not its own and computes the
// sums itself, so no thread ever takes another structure's sums.
struct PawnHashEntry {
    u64 scores;
    u64 check;  // pawn key ^ scores
};

// What an entry says: its sums and the key they belong to.
struct PawnHashRead {
    PawnScores scores;
    u64 key;
};
PawnHashRead pawnHashRead(PawnHashEntry& e);
void pawnHashWrite(PawnHashEntry& e, u64 key, PawnScores scores);

extern PawnHashEntry* pawnTable;
// The size of the table in bytes, and the mask that gives a pawn key's entry;
// both 0 while there is no table.
extern i64 pawnHashBytes;
extern i64 pawnHashMask;

constexpr int PAWN_HASH_MIN_MB = 8;
constexpr int PAWN_HASH_MAX_MB = 128;

// Clamps to 8..128 MB and rounds down to a power of two. When the size can't be
// had it tries halves down to 8 MB, never below the size the table had while
// that can still be had (see replaceTableBlock). True when a new, cleared table
// was taken; false when the old table stays as it was or, should not even 8 MB
// be left, when there is none. pawnHashBytes and pawnHashMask always
// describe the table held (0 for none).
bool pawnHashAllocate(int megabytes);
void pawnHashFree();
void pawnHashClear();

// The structure sums of both colours, from the pawn hash or computed and stored there.
PawnScores pawnStructureScores();

// Starts loading the entry that pawnStructureScores() will read, so that the
// evaluation can do its other work while the entry comes from memory.
[[gnu::always_inline]] inline void pawnHashPrefetch() {
    __builtin_prefetch(pawnTable + (pos.pawnKey & static_cast<u64>(pawnHashMask)));
}

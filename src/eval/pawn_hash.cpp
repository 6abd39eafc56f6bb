/*
 * Answers pawn-structure scores from a direct-mapped table and computes them only on a miss. A
 * probe masks the pawn key to one entry, unpacks it and compares keys; a miss overwrites whatever
 * was there. The table pointer, size and mask are plain globals that change together, so resizing
 * or freeing must not overlap a probe.
 */
#include "eval/pawn_hash.h"

#include <atomic>

#include "board/memory.h"
#include "board/position.h"
#include "eval/pawns.h"
#include "eval/table_block.h"

PawnHashEntry* pawnTable = nullptr;
// The size engineInit asks for at start-up.
i64 pawnHashBytes = 16 * MB;
i64 pawnHashMask = 16 * MB / 16 - 1;

static_assert(std::atomic_ref<u64>::is_always_lock_free, "a table word must be read and written whole");

PawnHashRead pawnHashRead(PawnHashEntry& e) {
    const u64 scores = std::atomic_ref<u64>(e.scores).load(std::memory_order_relaxed);
    // Undoes the xor of the write: (key ^ scores) ^ scores is key again, provided both words come
    // from the same write.
    const u64 key = std::atomic_ref<u64>(e.check).load(std::memory_order_relaxed) ^ scores;
    return {{static_cast<i32>(static_cast<u32>(scores)), static_cast<i32>(static_cast<u32>(scores >> 32))},
            key};
}

void pawnHashWrite(PawnHashEntry& e, u64 key, PawnScores scores) {
    // Through u32 first, as a negative white sum would otherwise sign-extend over black's half: -1
    // must fill only the low 32 bits.
    const u64 word = static_cast<u64>(static_cast<u32>(scores.white)) |
                     static_cast<u64>(static_cast<u32>(scores.black)) << 32;
    std::atomic_ref<u64>(e.scores).store(word, std::memory_order_relaxed);
    std::atomic_ref<u64>(e.check).store(key ^ word, std::memory_order_relaxed);
}

bool pawnHashAllocate(int megabytes) {
    const TableChange change =
        tableResize(pawnTable, pawnHashBytes, megabytes, PAWN_HASH_MIN_MB, PAWN_HASH_MAX_MB);
    if (change == TableChange::Kept) return false;  // the old table stays as it was
    // The mask needs a power-of-two entry count: 8 MB of 16-byte entries is 524288, mask 524287.
    pawnHashMask =
        change == TableChange::Fresh ? pawnHashBytes / static_cast<i64>(sizeof(PawnHashEntry)) - 1 : 0;
    return change == TableChange::Fresh;
}

void pawnHashFree() {
    tableFree(pawnTable, pawnHashBytes);
    pawnHashMask = 0;
}

void pawnHashClear() { tableClear(pawnTable, pawnHashBytes); }

PawnScores pawnStructureScores() {
    // Only a failed allocation at start-up leaves no table; then nothing is cached.
    if (pawnTable == nullptr) return computePawnStructure();
    PawnHashEntry& e = pawnTable[static_cast<std::size_t>(pos.pawnKey & static_cast<u64>(pawnHashMask))];
    const PawnHashRead stored = pawnHashRead(e);
    // An all-zero entry reads as key 0 with both sums 0, so it counts as a hit for pawnKey 0.
    if (stored.key == pos.pawnKey) return stored.scores;
    const PawnScores sums = computePawnStructure();
    pawnHashWrite(e, pos.pawnKey, sums);
    return sums;
}

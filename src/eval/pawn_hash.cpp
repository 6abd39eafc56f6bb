#include "eval/pawn_hash.h"

#include <bit>

#include "board/position.h"
#include "eval/aligned_block.h"
#include "eval/pawns.h"
#include "frontend/settings.h"

PawnHashEntry* pawnTable = nullptr;

bool pawnHashAllocate(int megabytes) {
    if (megabytes < PAWN_HASH_MIN_MB) megabytes = PAWN_HASH_MIN_MB;
    if (megabytes > PAWN_HASH_MAX_MB) megabytes = PAWN_HASH_MAX_MB;
    for (int mb = static_cast<int>(std::bit_floor(static_cast<unsigned>(megabytes))); mb >= PAWN_HASH_MIN_MB;
         mb /= 2) {
        const i64 bytes = static_cast<i64>(mb) << 20;
        void* block = alignedAlloc(static_cast<std::size_t>(bytes));
        if (block == nullptr) continue;
        alignedRelease(pawnTable);
        pawnTable = static_cast<PawnHashEntry*>(block);
        settings.pawnHashBytes = bytes;
        settings.pawnHashMask = bytes / static_cast<i64>(sizeof(PawnHashEntry)) - 1;
        pawnHashClear();
        return true;
    }
    return false;
}

void pawnHashFree() {
    alignedRelease(pawnTable);
    pawnTable = nullptr;
    settings.pawnHashBytes = 0;
    settings.pawnHashMask = 0;
}

void pawnHashClear() { alignedZero(pawnTable, static_cast<std::size_t>(settings.pawnHashBytes)); }

PawnScores pawnStructureScores() {
    // Only a failed allocation at start-up leaves no table; then nothing is cached.
    if (pawnTable == nullptr) return computePawnStructure();
    PawnHashEntry& e =
        pawnTable[static_cast<std::size_t>(pos.pawnKey & static_cast<u64>(settings.pawnHashMask))];
    if (e.key == pos.pawnKey) return {e.whiteScore, e.blackScore};
    const PawnScores sums = computePawnStructure();
    e.key = pos.pawnKey;
    e.whiteScore = sums.white;
    e.blackScore = sums.black;
    return sums;
}

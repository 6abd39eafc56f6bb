#include "eval/pawn_hash.h"

#include "board/position.h"
#include "board/settings.h"
#include "eval/pawns.h"
#include "eval/table_block.h"

PawnHashEntry* pawnTable = nullptr;

bool pawnHashAllocate(int megabytes) {
    const TableBlock got =
        resizeTableBlock(pawnTable, settings.pawnHashBytes, megabytes, PAWN_HASH_MIN_MB, PAWN_HASH_MAX_MB);
    if (got.kept) return false;  // the old table stays as it was
    pawnTable = static_cast<PawnHashEntry*>(got.block);
    if (pawnTable == nullptr) {
        settings.pawnHashBytes = 0;
        settings.pawnHashMask = 0;
        return false;
    }
    const i64 bytes = got.megabytes * MB;
    settings.pawnHashBytes = bytes;
    settings.pawnHashMask = bytes / static_cast<i64>(sizeof(PawnHashEntry)) - 1;
    pawnHashClear();
    return true;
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

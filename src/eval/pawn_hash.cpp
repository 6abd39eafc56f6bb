#include "eval/pawn_hash.h"

#include <bit>

#include "board/position.h"
#include "board/settings.h"
#include "eval/pawns.h"
#include "eval/table_block.h"

PawnHashEntry* pawnTable = nullptr;

bool pawnHashAllocate(int megabytes) {
    if (megabytes < PAWN_HASH_MIN_MB) megabytes = PAWN_HASH_MIN_MB;
    if (megabytes > PAWN_HASH_MAX_MB) megabytes = PAWN_HASH_MAX_MB;
    const int heldMb = pawnTable != nullptr ? static_cast<int>(settings.pawnHashBytes / MB) : 0;
    const TableBlock got = replaceTableBlock(
        pawnTable, heldMb, static_cast<int>(std::bit_floor(static_cast<unsigned>(megabytes))),
        PAWN_HASH_MIN_MB);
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

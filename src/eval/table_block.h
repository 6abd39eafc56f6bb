// The hash tables' memory: 64-byte aligned blocks, and the sizing of a table's
// block. The table gets the largest power-of-two size up to the one asked for
// that memory allows, and a size that can't be had never leaves it smaller than
// it was when its old size can still be had.
#pragma once
#include <cstddef>

#include "board/memory.h"
#include "board/types.h"

void* alignedAlloc(std::size_t bytes);
void alignedRelease(void* block);
void alignedZero(void* block, std::size_t bytes);

// Where blocks come from; the tables use the 64-byte aligned blocks.
struct BlockMemory {
    void* (*take)(std::size_t bytes);
    void (*release)(void* block);
};
inline constexpr BlockMemory ALIGNED_MEMORY{alignedAlloc, alignedRelease};

struct TableBlock {
    void* block;    // null when not even the smallest size could be had
    int megabytes;  // the block's size, 0 without one
    bool kept;      // the old block itself, untouched (a new block may have its address)
};

// Replaces the block `held` of heldMb MB (null and 0 for none) with one of
// wantMb MB, a power of two no smaller than minMb. When wantMb can't be had
// beside the old block, the old block is released and wantMb tried again,
// then its halves down to minMb. When even that could give no more than the
// old size (with the old block held, memory was short of half of it), the old
// block is kept as it is and returned: its contents stay.
//
// The result is a new block, which the caller clears, or the old block itself
// (kept) when nothing changed.
TableBlock replaceTableBlock(void* held, int heldMb, int wantMb, int minMb,
                             const BlockMemory& memory = ALIGNED_MEMORY);

// What a table's resize did: its old block kept as it was, its block lost (no
// size could be had: no table now), or a fresh, cleared block in its place.
enum class TableChange { Kept, Lost, Fresh };

// The life of a hash table whose owner publishes it as `table` (null for none)
// of `bytes` bytes: resizeTableBlock to megabytes, and on a change the new block
// and size published (null and 0 when lost); a fresh block is cleared.
template <class Entry>
TableChange tableResize(Entry*& table, i64& bytes, int megabytes, int minMb, int maxMb);
// Releases the table's block: no table, 0 bytes.
template <class Entry>
void tableFree(Entry*& table, i64& bytes);
// Zeroes every byte of the table (none when there is no table).
template <class Entry>
void tableClear(Entry* table, i64 bytes) {
    alignedZero(table, static_cast<std::size_t>(bytes));
}

// A table's resize request: megabytes clamped to minMb..maxMb and rounded down to
// a power of two (only those sizes let an index mask reach every entry), then
// replaceTableBlock of the table's block held (null for none) of heldBytes bytes.
TableBlock resizeTableBlock(void* held, i64 heldBytes, int megabytes, int minMb, int maxMb);

template <class Entry>
TableChange tableResize(Entry*& table, i64& bytes, int megabytes, int minMb, int maxMb) {
    const TableBlock got = resizeTableBlock(table, bytes, megabytes, minMb, maxMb);
    if (got.kept) return TableChange::Kept;
    table = static_cast<Entry*>(got.block);
    bytes = table != nullptr ? got.megabytes * MB : 0;
    if (table == nullptr) return TableChange::Lost;
    tableClear(table, bytes);
    return TableChange::Fresh;
}

template <class Entry>
void tableFree(Entry*& table, i64& bytes) {
    alignedRelease(table);
    table = nullptr;
    bytes = 0;
}

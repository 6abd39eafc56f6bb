#include "eval/table_block.h"

#include "board/settings.h"

namespace {

// The largest of wantMb, wantMb / 2, ... down to minMb that can be had.
TableBlock largestBlock(int wantMb, int minMb, const BlockMemory& memory) {
    for (int mb = wantMb; mb >= minMb && mb > 0; mb /= 2) {
        void* block = memory.take(static_cast<std::size_t>(mb * MB));
        if (block != nullptr) return {block, mb, false};
    }
    return {nullptr, 0, false};
}

}  // namespace

TableBlock replaceTableBlock(void* held, int heldMb, int wantMb, int minMb, const BlockMemory& memory) {
    // First beside the old block, so that the table is never missing.
    const TableBlock beside = largestBlock(wantMb, minMb, memory);
    if (held == nullptr || beside.megabytes == wantMb) {
        memory.release(held);
        return beside;
    }
    // Free memory was short of twice what could be had beside the old block.
    // When that is less than the old size, releasing the old block leaves
    // room for no more than the old size again: keep the old block.
    if (wantMb >= heldMb && beside.megabytes < heldMb) {
        memory.release(beside.block);
        return {held, heldMb, true};
    }
    // The old block's memory with what is free may hold more (or, when a
    // smaller size was asked for, the size asked for).
    memory.release(beside.block);
    memory.release(held);
    return largestBlock(wantMb, minMb, memory);
}

#include "eval/table_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/memory.h"
#include "board/types.h"

// Layout: the block starts at the multiple of 64 at or below raw + 71, and the
// 8 bytes just before it hold the address the allocator returned. The block
// start is at least raw + 8 and its end at most raw + 71 + bytes.
namespace {
constexpr std::size_t ALIGN_SLACK = 71;
constexpr std::uintptr_t ALIGN_MASK = 63;

// The hash tables are probed at random: in 2 MB pages (where the system allows
// them) a probe seldom misses the address translation cache as well. Only the
// whole small pages inside the block are named; the advice changes nothing else.
constexpr std::uintptr_t SMALL_PAGE = 4096;

void adviseLargePages(char* block, std::size_t bytes) {
    if (bytes < LARGE_PAGE) return;
    const std::uintptr_t first =
        (reinterpret_cast<std::uintptr_t>(block) + SMALL_PAGE - 1) & ~(SMALL_PAGE - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(SMALL_PAGE - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* rawOf(void* block) {
    u64 raw = 0;
    std::memcpy(&raw, static_cast<char*>(block) - 8, sizeof raw);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(raw));
}
}  // namespace

void* alignedAlloc(std::size_t bytes) {
    if (bytes > SIZE_MAX - ALIGN_SLACK) return nullptr;
    void* raw = std::malloc(bytes + ALIGN_SLACK);
    if (raw == nullptr) return nullptr;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(raw) + ALIGN_SLACK) & ~ALIGN_MASK;
    char* block = static_cast<char*>(raw) + (start - reinterpret_cast<std::uintptr_t>(raw));
    const u64 stored = reinterpret_cast<std::uintptr_t>(raw);
    std::memcpy(block - 8, &stored, sizeof stored);
    adviseLargePages(block, bytes);
    return block;
}

void alignedRelease(void* block) {
    if (block != nullptr) std::free(rawOf(block));
}

// Zeroes the block itself; the stored address before it stays as it is.
void alignedZero(void* block, std::size_t bytes) {
    if (block != nullptr) std::memset(block, 0, bytes);
}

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

TableBlock resizeTableBlock(void* held, i64 heldBytes, int megabytes, int minMb, int maxMb) {
    const unsigned clamped = static_cast<unsigned>(std::clamp(megabytes, minMb, maxMb));
    const int heldMb = held != nullptr ? static_cast<int>(heldBytes / MB) : 0;
    return replaceTableBlock(held, heldMb, static_cast<int>(std::bit_floor(clamped)), minMb);
}

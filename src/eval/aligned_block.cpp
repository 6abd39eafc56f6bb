#include "eval/aligned_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/types.h"

// Layout: the block starts at the multiple of 64 at or below raw + 71, and the
// 8 bytes just before it hold the address the allocator returned. The block
// start is at least raw + 8 and its end at most raw + 71 + bytes.
namespace {
constexpr std::size_t ALIGN_SLACK = 71;
constexpr std::uintptr_t ALIGN_MASK = 63;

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
    return block;
}

void alignedRelease(void* block) {
    if (block != nullptr) std::free(rawOf(block));
}

// Zeroes the block itself; the stored address before it stays as it is.
void alignedZero(void* block, std::size_t bytes) {
    if (block != nullptr) std::memset(block, 0, bytes);
}

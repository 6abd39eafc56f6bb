/*
 * Checks the aligned allocator through its memory layout: each block sits on a 64-byte boundary,
 * with the raw address kept in the 8 bytes below it for the release to use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "board/types.h"
#include "eval/table_block.h"

namespace {

TEST(AlignedBlock, AlignedWithTheRawAddressBeforeIt) {
    for (std::size_t bytes : {std::size_t{1}, std::size_t{64}, std::size_t{1000}, std::size_t{1} << 20}) {
        void* block = alignedAlloc(bytes);
        ASSERT_NE(block, nullptr);
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        EXPECT_EQ(address % 64, 0u);
        u64 raw = 0;
        std::memcpy(&raw, static_cast<char*>(block) - 8, sizeof raw);
        // The block starts 8 to 71 bytes after the raw address.
        EXPECT_GE(address - raw, 8u);
        EXPECT_LE(address - raw, 71u);
        std::memset(block, 0xA5, bytes);  // the whole block is usable
        alignedRelease(block);
    }
}

TEST(AlignedBlock, ZeroClearsTheBlockAndKeepsItReleasable) {
    const std::size_t bytes = 4096;
    auto* block = static_cast<unsigned char*>(alignedAlloc(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, bytes);
    // Zeroing has to stop at the block's start, since clearing the 8 bytes below it would lose the
    // address that the release needs.
    alignedZero(block, bytes);
    for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], 0) << i;
    alignedRelease(block);  // the stored raw address survived
}

TEST(AlignedBlock, NullIsIgnoredAndHugeSizesFail) {
    alignedRelease(nullptr);
    alignedZero(nullptr, 100);
    EXPECT_EQ(alignedAlloc(SIZE_MAX), nullptr);
    // The smallest size that wraps when 71 bytes are added: SIZE_MAX - 70 + 71 comes to 0.
    EXPECT_EQ(alignedAlloc(SIZE_MAX - 70), nullptr);
}

}  // namespace

#include "eval/table_block.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MB = std::size_t{1} << 20;

// Memory of a fixed size: a block is had when it fits beside the blocks held.
// The blocks are tokens; no memory of their size is taken. As a real allocator
// may, a new block gets the address of the block released last.
struct FakeMemory {
    std::size_t budget = 0;
    std::size_t used = 0;
    std::map<void*, std::size_t> blocks;
    std::vector<void*> released;
    int takes = 0;
};
FakeMemory fake;

void* fakeTake(std::size_t bytes) {
    ++fake.takes;
    if (fake.used + bytes > fake.budget) return nullptr;
    void* block = nullptr;
    if (fake.released.empty()) {
        block = new char;
    } else {
        block = fake.released.back();
        fake.released.pop_back();
    }
    fake.blocks[block] = bytes;
    fake.used += bytes;
    return block;
}

void fakeRelease(void* block) {
    if (block == nullptr) return;
    const auto it = fake.blocks.find(block);
    ASSERT_NE(it, fake.blocks.end()) << "a block released twice or never taken";
    fake.used -= it->second;
    fake.blocks.erase(it);
    fake.released.push_back(block);
}

constexpr BlockMemory FAKE_MEMORY{fakeTake, fakeRelease};

// Starts with a block of heldMb held (none for 0) in memory of budgetMb.
void* start(int budgetMb, int heldMb) {
    for (auto& [block, bytes] : fake.blocks) delete static_cast<char*>(block);
    for (void* block : fake.released) delete static_cast<char*>(block);
    fake = FakeMemory{};
    fake.budget = static_cast<std::size_t>(budgetMb) * MB;
    void* held = heldMb > 0 ? fakeTake(static_cast<std::size_t>(heldMb) * MB) : nullptr;
    if (heldMb > 0) {
        EXPECT_NE(held, nullptr);
    }
    fake.takes = 0;
    return held;
}

// The largest of want, want / 2, ... down to min that fits in the whole budget.
int bestPossible(int budgetMb, int wantMb, int minMb) {
    for (int mb = wantMb; mb >= minMb; mb /= 2)
        if (mb <= budgetMb) return mb;
    return 0;
}

struct Case {
    int budget;  // all the memory there is, in MB, the held block included
    int held;    // 0 for none
    int want;
    int got;    // 0 for no block
    bool kept;  // the old block itself stays
};

const Case CASES[] = {
    // The size asked for fits beside the old block.
    {200, 32, 128, 128, false},
    {100, 32, 64, 64, false},
    // It fits only once the old block is released; no smaller size is taken first.
    {80, 32, 64, 64, false},
    // Beside the old block only less than asked fits, but no less than the old size.
    {96, 32, 1024, 64, false},
    // Beside the old block only less than the old size fits, and releasing it
    // could give no more than the old size again: the old block stays.
    {56, 32, 1024, 32, true},
    {40, 32, 64, 32, true},
    {32, 32, 64, 32, true},
    {32, 32, 32, 32, true},
    {12, 8, 64, 8, true},
    // The old size fits beside the old block: released, the two hold more.
    {70, 32, 1024, 64, false},
    {20, 8, 128, 16, false},
    // A smaller size asked for is had even when only the old block's memory holds it.
    {60, 32, 16, 16, false},
    {40, 32, 16, 16, false},
    {32, 32, 8, 8, false},
    // No old block: the largest size that fits, or none below the smallest.
    {20, 0, 32, 16, false},
    {1024, 0, 1024, 1024, false},
    {7, 0, 32, 0, false},
};

TEST(TableBlock, ReplacementKeepsTheLargestSizeThatCanBeHad) {
    for (const Case& c : CASES) {
        void* held = start(c.budget, c.held);
        const TableBlock got = replaceTableBlock(held, c.held, c.want, 8, FAKE_MEMORY);
        const std::string what = "budget " + std::to_string(c.budget) + " held " + std::to_string(c.held) +
                                 " want " + std::to_string(c.want);
        EXPECT_EQ(got.megabytes, c.got) << what;
        EXPECT_EQ(got.kept, c.kept) << what;
        if (c.kept) {
            EXPECT_EQ(got.block, held) << what;
        }
        // Exactly the result's block is held afterwards: the old one is released
        // unless kept, and no block taken on the way is lost.
        if (got.block == nullptr) {
            EXPECT_TRUE(fake.blocks.empty()) << what;
        } else {
            ASSERT_EQ(fake.blocks.size(), 1u) << what;
            EXPECT_EQ(fake.blocks.begin()->first, got.block) << what;
            EXPECT_EQ(fake.blocks.begin()->second, static_cast<std::size_t>(c.got) * MB) << what;
        }
    }
}

TEST(TableBlock, EveryBudgetGivesTheBestSizeAndNeverLessThanTheOldOne) {
    for (int held : {0, 8, 16, 32, 64, 128}) {
        for (int want = 8; want <= 1024; want *= 2) {
            for (int budget = held; budget <= 1200; ++budget) {
                void* old = start(budget, held);
                const TableBlock got = replaceTableBlock(old, held, want, 8, FAKE_MEMORY);
                const std::string what = "budget " + std::to_string(budget) + " held " +
                                         std::to_string(held) + " want " + std::to_string(want);
                ASSERT_EQ(got.megabytes, bestPossible(budget, want, 8)) << what;
                if (want >= held) {
                    ASSERT_GE(got.megabytes, held) << what;
                }
                ASSERT_EQ(fake.blocks.size(), got.block != nullptr ? 1u : 0u) << what;
                // The block held when the old size is what it ends with: kept,
                // its contents with it, rather than taken again.
                if (held > 0 && got.megabytes == held && want > held) {
                    ASSERT_TRUE(got.kept) << what;
                    ASSERT_EQ(got.block, old) << what;
                }
                if (got.kept) {
                    ASSERT_EQ(got.megabytes, held) << what;
                }
            }
        }
    }
    start(0, 0);
}

TEST(TableBlock, SizeAskedForTakenAtOnceWhenItFits) {
    void* held = start(100, 32);
    const TableBlock got = replaceTableBlock(held, 32, 64, 8, FAKE_MEMORY);
    EXPECT_EQ(got.megabytes, 64);
    EXPECT_EQ(fake.takes, 1);  // no release and retake on the way
    start(0, 0);
}

TEST(TableBlock, RealBlocksAreAlignedAndUsable) {
    const TableBlock first = replaceTableBlock(nullptr, 0, 8, 8);
    ASSERT_NE(first.block, nullptr);
    EXPECT_EQ(first.megabytes, 8);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.block) % 64, 0u);
    static_cast<char*>(first.block)[8 * MB - 1] = 1;
    const TableBlock second = replaceTableBlock(first.block, 8, 16, 8);
    ASSERT_NE(second.block, nullptr);
    EXPECT_EQ(second.megabytes, 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second.block) % 64, 0u);
    static_cast<char*>(second.block)[16 * MB - 1] = 1;
    alignedRelease(second.block);
}

}  // namespace

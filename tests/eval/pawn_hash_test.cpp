#include "eval/pawn_hash.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "eval/eval_setup.h"
#include "eval/pawns.h"

namespace {

class PawnHash : public EvalTest {};

TEST_F(PawnHash, SizesAreClampedAndRoundedDown) {
    struct Case {
        int asked;
        int megabytes;
    };
    const Case cases[] = {{4, 8},   {-5, 8},   {0, 8},     {8, 8},     {16, 16},    {24, 16},
                          {31, 16}, {100, 64}, {128, 128}, {129, 128}, {1000, 128}, {16, 16}};
    for (const Case& c : cases) {
        ASSERT_TRUE(pawnHashAllocate(c.asked)) << c.asked;
        EXPECT_EQ(pawnHashBytes, c.megabytes * MB) << c.asked;
        EXPECT_EQ(pawnHashMask, c.megabytes * MB / 16 - 1) << c.asked;
        ASSERT_NE(pawnTable, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pawnTable) % 64, 0u);
        // Every entry is reachable through the mask, and the table starts cleared.
        const PawnHashRead last = pawnHashRead(pawnTable[pawnHashMask]);
        EXPECT_EQ(last.key, 0u);
        EXPECT_EQ(last.scores.white, 0);
        EXPECT_EQ(pawnHashRead(pawnTable[0]).key, 0u);
    }
    EXPECT_EQ(sizeof(PawnHashEntry), 16u);
}

TEST_F(PawnHash, HitReturnsWhatTheMissComputed) {
    load("r1bqkb1r/pp1p1ppp/2n2n2/2p1p3/2P1P3/2N2N2/PP1P1PPP/R1BQKB1R w KQkq - 0 5");
    pawnHashClear();
    const PawnScores computed = computePawnStructure();
    const PawnScores miss = pawnStructureScores();
    EXPECT_EQ(miss.white, computed.white);
    EXPECT_EQ(miss.black, computed.black);
    PawnHashEntry& e = pawnTable[pos.pawnKey & static_cast<u64>(pawnHashMask)];
    EXPECT_EQ(pawnHashRead(e).key, pos.pawnKey);
    EXPECT_EQ(pawnHashRead(e).scores.white, computed.white);
    EXPECT_EQ(pawnHashRead(e).scores.black, computed.black);
    const PawnScores hit = pawnStructureScores();
    EXPECT_EQ(hit.white, computed.white);
    EXPECT_EQ(hit.black, computed.black);
    // The hit really reads the entry.
    pawnHashWrite(e, pos.pawnKey, {1234, computed.black});
    EXPECT_EQ(pawnStructureScores().white, 1234);
    // Another pawn structure in the same entry is a miss and overwrites it.
    pawnHashWrite(e, pos.pawnKey ^ 1, {1234, computed.black});
    EXPECT_EQ(pawnStructureScores().white, computed.white);
    EXPECT_EQ(pawnHashRead(e).key, pos.pawnKey);
    // A half-written entry (the scores of one write, the key word of another)
    // reads as no entry of this structure.
    e.scores ^= 1;
    EXPECT_NE(pawnHashRead(e).key, pos.pawnKey);
    EXPECT_EQ(pawnStructureScores().white, computed.white);
}

TEST_F(PawnHash, PawnlessPositionHitsTheClearedEntryZero) {
    load("r3k3/8/8/8/8/8/8/4K2R w - - 0 1");
    ASSERT_EQ(pos.pawnKey, 0u);
    pawnHashClear();
    const PawnScores s = pawnStructureScores();
    EXPECT_EQ(s.white, 0);
    EXPECT_EQ(s.black, 0);
    pawnHashWrite(pawnTable[0], 0, {0, 77});  // a hit of entry 0, not a computation
    EXPECT_EQ(pawnStructureScores().black, 77);
    pawnHashClear();
}

TEST_F(PawnHash, FreeAndAllocateAgain) {
    pawnHashFree();
    EXPECT_EQ(pawnTable, nullptr);
    pawnHashFree();  // releasing nothing twice is harmless
    // Without a table the structure is computed every time.
    load("4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(pawnStructureScores().white, -22 - 6);
    ASSERT_TRUE(pawnHashAllocate(8));
    EXPECT_NE(pawnTable, nullptr);
    EXPECT_EQ(pawnStructureScores().white, -28);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(pawnHashAllocate(i % 2 ? 16 : 8));
}

// The address space in use now, in bytes.
rlim_t addressSpaceInUse() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f == nullptr || std::fscanf(f, "%lu", &pages) != 1) std::abort();
    std::fclose(f);
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Leaves only `headroom` bytes of new address space to this process. Large
// blocks are first made to come from fresh mappings, and free heap memory is
// given back, so that nothing already mapped can serve them.
void capAddressSpace(rlim_t headroom) {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    malloc_trim(0);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) std::abort();
    limit.rlim_cur = addressSpaceInUse() + headroom;
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::abort();
}

int check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what);
    return ok ? 0 : 1;
}

// Asked for 128 MB with room for 12 MB beside an 8 MB table: 8 MB more can be
// had beside it, so the old table's memory and the free room together hold 16 MB.
void fallBackToSmallerTable() {
    int failures = check(pawnHashAllocate(8), "8 MB before the cap");
    capAddressSpace(12 * MB);
    failures += check(pawnHashAllocate(128), "128 MB falls back and succeeds");
    failures += check(pawnHashBytes == 16 * MB, "16 MB held");
    failures += check(pawnHashMask == 16 * MB / 16 - 1, "mask of 16 MB");
    failures += check(pawnTable != nullptr && pawnHashRead(pawnTable[pawnHashMask]).key == 0, "table usable");
    std::_Exit(failures);
}

// Asked for 128 MB with room for 12 MB beside a 16 MB table: less than 16 MB
// more can be had, so nothing larger than the old table fits even without it.
// The old table stays as it was rather than shrinking to 8 MB.
void keepSizeOfOldTable() {
    int failures = check(pawnHashAllocate(16), "16 MB before the cap");
    PawnHashEntry* old = pawnTable;
    pawnHashWrite(old[7], 42, {1, 2});
    capAddressSpace(12 * MB);
    failures += check(!pawnHashAllocate(128), "128 MB refused");
    failures += check(pawnTable == old && pawnHashRead(old[7]).key == 42, "old table and contents kept");
    failures += check(pawnHashBytes == 16 * MB, "16 MB held");
    failures += check(pawnHashMask == 16 * MB / 16 - 1, "mask of 16 MB");
    std::_Exit(failures);
}

// Not even 8 MB to be had: the old table stays, untouched, and the call says so.
void keepOldTable() {
    int failures = check(pawnHashAllocate(8), "8 MB before the cap");
    PawnHashEntry* old = pawnTable;
    pawnHashWrite(old[5], 99, {3, 4});
    capAddressSpace(4 * MB);
    failures += check(!pawnHashAllocate(64), "64 MB refused");
    failures += check(!pawnHashAllocate(8), "8 MB refused");
    failures += check(pawnTable == old, "same table");
    failures += check(pawnHashRead(old[5]).key == 99, "contents kept");
    failures +=
        check(pawnHashBytes == 8 * MB && pawnHashMask == 8 * MB / 16 - 1, "sizes describe the old table");
    failures += check(setPosition("4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1"), "position set");
    failures += check(pawnStructureScores().white == -28, "evaluation still runs");
    std::_Exit(failures);
}

// Each child runs in a fresh process, so that no free memory left by earlier
// tests can serve the blocks. Under AddressSanitizer a failed allocation must
// return null rather than end the process, and a released block must go back at
// once rather than wait in the quarantine; the options go to the child only.
void runInFreshChild(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = std::getenv("ASAN_OPTIONS");
    const std::string saved = old ? old : "";
    setenv("ASAN_OPTIONS",
           (saved + (saved.empty() ? "" : ":") + "allocator_may_return_null=1:quarantine_size_mb=0").c_str(),
           1);
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
    if (old) {
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    } else {
        unsetenv("ASAN_OPTIONS");
    }
}

TEST_F(PawnHash, AllocationFailureFallsBack) { runInFreshChild(fallBackToSmallerTable); }

TEST_F(PawnHash, AllocationFailureKeepsTheOldTable) { runInFreshChild(keepOldTable); }

TEST_F(PawnHash, RefusedSizeNeverLeavesLessThanBefore) { runInFreshChild(keepSizeOfOldTable); }

}  // namespace

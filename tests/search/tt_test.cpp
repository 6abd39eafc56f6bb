#include "search/tt.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "search_setup.h"

namespace {

class Tt : public SearchTest {
protected:
    // Keys that share one bucket: equal bits 2..22, different high bits.
    static u64 key(int i) { return 0x5a5a0ULL | static_cast<u64>(i + 1) << 40; }
    static void storeAt(int i, int depth, int score, int bound, u32 move) {
        pos.hashKey = key(i);
        ttStore(depth, score, bound, move);
    }
    // Entry i of the bucket of the keys, as it reads now.
    static TTEntry bucket(int i) {
        return ttEntryAt(static_cast<i64>(key(0) & static_cast<u64>(hashEntryMask)) + i);
    }
};

TEST_F(Tt, SizesAndMasks) {
    struct Case {
        int megabytes;
        i64 bytes;
        i64 mask;
    };
    const Case cases[] = {
        {4, 8LL << 20, 524284},    {0, 8LL << 20, 524284},    {-5, 8LL << 20, 524284},
        {32, 32LL << 20, 2097148}, {48, 32LL << 20, 2097148}, {100, 64LL << 20, 4194300},
        {8, 8LL << 20, 524284},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ttAllocate(c.megabytes)) << c.megabytes;
        EXPECT_EQ(hashBytes, c.bytes) << c.megabytes;
        EXPECT_EQ(hashEntryMask, c.mask) << c.megabytes;
        EXPECT_EQ(ttGeneration, 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ttTable) % 64, 0u);
        // The last entry is reachable and usable.
        pos.hashKey = ~0ULL;
        ttStore(8, 1, BOUND_EXACT, 0x1234);
        EXPECT_EQ(ttEntryAt(c.mask).key, ~0ULL) << "first entry of the last bucket";
        EXPECT_EQ(ttBestMove(), 0x1234u);
    }
}

TEST_F(Tt, AllocationClearsTheTable) {
    storeAt(0, 8, 5, BOUND_EXACT, 77);
    ttNewSearch();
    ASSERT_TRUE(ttAllocate(8));
    pos.hashKey = key(0);
    EXPECT_FALSE(ttFind());
    EXPECT_EQ(ttGeneration, 1);
}

TEST_F(Tt, StoreAndFindRoundTrip) {
    storeAt(0, 12, -345, BOUND_LOWER, 0x3414);
    pos.hashKey = key(0);
    const std::optional<TTEntry> e = ttFind();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->depth, 12);
    EXPECT_EQ(e->flags & 15, BOUND_LOWER);
    EXPECT_EQ(e->flags >> 4, ttGeneration);
    EXPECT_EQ(e->score, -345);
    EXPECT_EQ(e->move, 0x3414u);
    EXPECT_EQ(ss.ttStores, 1u);
    pos.hashKey = key(1);
    EXPECT_FALSE(ttFind());
    EXPECT_EQ(ttBestMove(), 0u);
}

TEST_F(Tt, CurrentEntriesGiveWayToTheShallowestFirstOfEquals) {
    const int depths[4] = {12, 8, 8, 20};
    for (int i = 0; i < 4; ++i) storeAt(i, depths[i], 0, BOUND_EXACT, 100 + i);
    storeAt(4, 16, 0, BOUND_EXACT, 200);
    EXPECT_EQ(bucket(1).key, key(4));
    EXPECT_EQ(bucket(0).key, key(0));
    EXPECT_EQ(bucket(2).key, key(2));
    EXPECT_EQ(bucket(3).key, key(3));
}

TEST_F(Tt, StaleEntryIsReplacedEvenWhenDeeper) {
    storeAt(0, 4, 0, BOUND_EXACT, 1);
    storeAt(1, 40, 0, BOUND_EXACT, 2);
    storeAt(2, 4, 0, BOUND_EXACT, 3);
    storeAt(3, 4, 0, BOUND_EXACT, 4);
    // Rewrite all but entry 1 in a new search, so only entry 1 is stale.
    ttNewSearch();
    storeAt(0, 4, 0, BOUND_EXACT, 1);
    storeAt(2, 4, 0, BOUND_EXACT, 3);
    storeAt(3, 4, 0, BOUND_EXACT, 4);
    storeAt(4, 8, 0, BOUND_EXACT, 5);
    EXPECT_EQ(bucket(1).key, key(4));
    EXPECT_EQ(bucket(1).depth, 8);
}

TEST_F(Tt, ShallowestStaleEntryAmongSeveral) {
    const int depths[4] = {20, 12, 8, 8};
    for (int i = 0; i < 4; ++i) storeAt(i, depths[i], 0, BOUND_EXACT, 1);
    ttNewSearch();
    storeAt(2, 24, 0, BOUND_EXACT, 1);  // entry 2 current again, and deep
    storeAt(4, 8, 0, BOUND_EXACT, 1);
    EXPECT_EQ(bucket(3).key, key(4));
}

TEST_F(Tt, SamePositionAlwaysOverwritesAndKeepsTheMoveOnZero) {
    storeAt(0, 40, 50, BOUND_LOWER, 0x2211);
    storeAt(0, 4, -7, BOUND_UPPER, 0);
    pos.hashKey = key(0);
    const std::optional<TTEntry> e = ttFind();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->depth, 4);
    EXPECT_EQ(e->score, -7);
    EXPECT_EQ(e->flags & 15, BOUND_UPPER);
    EXPECT_EQ(e->move, 0x2211u);
    // A store with move 0 into an entry taken from another position keeps that move.
    for (int i = 1; i < 4; ++i) storeAt(i, 60, 0, BOUND_EXACT, 9);
    storeAt(5, 8, 0, BOUND_UPPER, 0);
    pos.hashKey = key(5);
    ASSERT_TRUE(ttFind());
    EXPECT_EQ(ttBestMove(), 0x2211u);
}

// Storing again exactly what the position's entry holds writes nothing (the
// line stays shared with the other cores): with the bucket's page read-only the
// repeat goes through, a store that changes the entry would fault.
TEST_F(Tt, RepeatedStoreWritesNothing) {
    storeAt(0, 8, 30, BOUND_EXACT, 0x2211);
    storeAt(1, 9, 31, BOUND_LOWER, 0x3322);
    EXPECT_EXIT(
        {
            const long page = sysconf(_SC_PAGESIZE);
            TTSlot* slot = ttTable + (key(0) & static_cast<u64>(hashEntryMask));
            auto* start = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(slot) & ~(page - 1));
            if (mprotect(start, static_cast<std::size_t>(page), PROT_READ) != 0) std::_Exit(2);
            storeAt(1, 9, 31, BOUND_LOWER, 0x3322);
            storeAt(0, 8, 30, BOUND_EXACT, 0);  // move 0 keeps the stored move: the same entry
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    storeAt(0, 8, 30, BOUND_EXACT, 0);
    pos.hashKey = key(0);
    ASSERT_TRUE(ttFind());
    EXPECT_EQ(ttBestMove(), 0x2211u);
}

TEST_F(Tt, GenerationWrapsAfterFifteenSearches) {
    EXPECT_EQ(ttGeneration, 1);
    for (int i = 0; i < 14; ++i) ttNewSearch();
    EXPECT_EQ(ttGeneration, 15);
    ttNewSearch();
    EXPECT_EQ(ttGeneration, 1);
    // Entries of generation g count as current again 15 searches later.
    const int depths[4] = {12, 8, 40, 20};
    for (int i = 0; i < 4; ++i) storeAt(i, depths[i], 0, BOUND_EXACT, 1);
    for (int i = 0; i < 15; ++i) ttNewSearch();
    storeAt(4, 8, 0, BOUND_EXACT, 1);
    EXPECT_EQ(bucket(1).key, key(4)) << "shallowest of four current entries";
    ttNewSearch();
    for (int i = 0; i < 3; ++i) storeAt(i == 1 ? 4 : i, 60, 0, BOUND_EXACT, 1);
    storeAt(5, 8, 0, BOUND_EXACT, 1);
    EXPECT_EQ(bucket(3).key, key(5)) << "the one stale entry";
}

TEST_F(Tt, NewSearchResetsTheStoreCount) {
    storeAt(0, 8, 0, BOUND_EXACT, 1);
    storeAt(0, 8, 0, BOUND_EXACT, 1);
    EXPECT_EQ(ss.ttStores, 2u);
    ttNewSearch();
    EXPECT_EQ(ss.ttStores, 0u);
}

TEST_F(Tt, HashfullIsTheShareOfTheSampleWrittenThisSearch) {
    ASSERT_TRUE(ttAllocate(8));
    EXPECT_EQ(ttHashfullPermill(), 0) << "an empty table";
    // Stores into the first entries of the table: the keys of buckets 0, 1, 2, ...
    auto storeInBucket = [](u64 bucket, int depth) {
        pos.hashKey = (bucket << 2) | (u64{1} << 50);
        ttStore(depth, 0, BOUND_EXACT, 1);
    };
    for (u64 b = 0; b < 125; ++b) storeInBucket(b, 8);  // 125 of the 1000 sampled entries
    EXPECT_EQ(ttHashfullPermill(), 125);
    EXPECT_EQ(ttHashfull(), 125.0);
    // Entries past the sample do not count, however many.
    for (u64 b = 250; b < 20000; ++b) storeInBucket(b, 8);
    EXPECT_EQ(ttHashfullPermill(), 125);
    // Storing again into the same entries counts them once.
    for (u64 b = 0; b < 125; ++b) storeInBucket(b, 12);
    EXPECT_EQ(ttHashfullPermill(), 125);
    // A new search: what earlier searches wrote is no longer counted.
    ttNewSearch();
    EXPECT_EQ(ttHashfullPermill(), 0);
    for (u64 b = 0; b < 500; ++b)
        for (int i = 0; i < 4; ++i) {
            pos.hashKey = (b << 2) | (static_cast<u64>(i + 1) << 50);
            ttStore(8, 0, BOUND_EXACT, 1);
        }
    EXPECT_EQ(ttHashfullPermill(), 1000) << "every sampled entry written";
}

TEST_F(Tt, HashfullStaysWithinRangeInALongSearch) {
    ASSERT_TRUE(ttAllocate(8));
    // Far more stores than entries: the old count of stores would pass 1000.
    for (u64 i = 0; i < 3000000; ++i) {
        pos.hashKey = i * 0x9E3779B97F4A7C15ULL;
        ttStore(8, 0, BOUND_EXACT, 1);
    }
    const int h = ttHashfullPermill();
    EXPECT_GE(h, 900);
    EXPECT_LE(h, 1000);
}

// Runs body in a child process with the address space limited to the current
// size plus extraBytes; the child's exit status 0 means body's checks passed.
template <typename F>
int inLimitedChild(long extraBytes, F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit lim;
        lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + extraBytes;
        setrlimit(RLIMIT_AS, &lim);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

TEST_F(Tt, FailedAllocationFallsBackToSmallerSizes) {
    if (sanitized()) GTEST_SKIP() << "the sanitizer's shadow memory defeats an address-space limit";
    ASSERT_TRUE(ttAllocate(8));
    // Room for a 128 MB block but not for 1024, 512 or 256 MB.
    const int rc = inLimitedChild(200L << 20, [] {
        if (!ttAllocate(1024)) return false;
        if (hashBytes != (128LL << 20)) return false;
        if (hashEntryMask != ((128LL << 20) / 64 - 1) * 4) return false;
        if (ttTable == nullptr) return false;
        pos.hashKey = ~0ULL;
        ttStore(8, 1, BOUND_EXACT, 5);
        return ttBestMove() == 5u;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(Tt, AllocationThatCannotBeHadKeepsTheOldTable) {
    if (sanitized()) GTEST_SKIP() << "the sanitizer's shadow memory defeats an address-space limit";
    ASSERT_TRUE(ttAllocate(8));
    pos.hashKey = 0xabcdef00ULL;
    ttStore(8, 3, BOUND_EXACT, 0x77);
    // Not even 8 MB more can be had: the address space is limited and whatever
    // blocks of that size the allocator still has free are taken first.
    const int rc = inLimitedChild(2L << 20, [] {
        void* chain = nullptr;  // each block holds the previous one, so none is lost
        for (;;) {
            void** block = static_cast<void**>(std::malloc(8u << 20));
            if (block == nullptr) break;
            *block = chain;
            chain = block;
        }
        TTSlot* old = ttTable;
        if (ttAllocate(64)) return false;
        if (ttTable != old) return false;
        if (hashBytes != (8LL << 20)) return false;
        if (hashEntryMask != 524284) return false;
        pos.hashKey = 0xabcdef00ULL;
        return ttBestMove() == 0x77u;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(Tt, RefusedSizeNeverLeavesLessThanBefore) {
    if (sanitized()) GTEST_SKIP() << "the sanitizer's shadow memory defeats an address-space limit";
    ASSERT_TRUE(ttAllocate(32));
    pos.hashKey = 0x1234567ULL;
    ttStore(8, 3, BOUND_EXACT, 0x55);
    // Room for 24 MB beside the 32 MB table: 16 MB would fit beside it, but
    // without it no more than 32 MB: the table stays as it was.
    int rc = inLimitedChild(24L << 20, [] {
        TTSlot* old = ttTable;
        if (ttAllocate(1024)) return false;
        if (ttTable != old || hashBytes != (32LL << 20)) return false;
        if (hashEntryMask != ((32LL << 20) / 64 - 1) * 4) return false;
        pos.hashKey = 0x1234567ULL;
        return ttBestMove() == 0x55u;
    });
    EXPECT_EQ(rc, 0);
    // Room for 40 MB beside it: with its memory, 64 MB.
    rc = inLimitedChild(40L << 20, [] {
        if (!ttAllocate(1024)) return false;
        if (hashBytes != (64LL << 20) || ttTable == nullptr) return false;
        pos.hashKey = 0x1234567ULL;
        return ttBestMove() == 0u;  // a new table, cleared
    });
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(ttAllocate(8));
}

TEST_F(Tt, NoTableMeansNoEntries) {
    ttFree();
    EXPECT_EQ(ttTable, nullptr);
    pos.hashKey = 1;
    ttStore(8, 0, BOUND_EXACT, 1);
    EXPECT_FALSE(ttFind());
    EXPECT_EQ(ttBestMove(), 0u);
    ttFree();  // releasing twice is harmless
    ASSERT_TRUE(ttAllocate(8));
}

// A half-written entry (one word of one store, the other of another) is no
// entry of either position.
TEST_F(Tt, HalfWrittenEntryIsNoEntry) {
    storeAt(0, 12, 50, BOUND_EXACT, 0x1111);
    TTSlot& slot = ttTable[key(0) & static_cast<u64>(hashEntryMask)];
    const TTSlot first = slot;
    pos.hashKey = key(0);
    ttStore(16, -80, BOUND_LOWER, 0x2222);
    const TTSlot second = slot;
    ASSERT_NE(first.data, second.data);
    slot = {first.data, second.check};
    EXPECT_FALSE(ttFind());
    slot = {second.data, first.check};
    EXPECT_FALSE(ttFind());
    slot = second;
    ASSERT_TRUE(ttFind());
    EXPECT_EQ(ttFind()->move, 0x2222u);
}

// Threads storing and probing the same buckets at once: every entry found holds
// what a store for its own key wrote (the move and score are made from the key).
TEST_F(Tt, EntriesStaySoundUnderThreads) {
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    auto moveOf = [](u64 k) { return static_cast<Move>(k >> 40) | 0x100u; };
    auto scoreOf = [](u64 k) { return static_cast<int>(k >> 40 & 0x3ff) - 512; };
    std::vector<int> wrong(THREADS, 0);
    std::vector<int> found(THREADS, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < THREADS; ++t) {
        pool.emplace_back([&, t] {
            for (int r = 0; r < ROUNDS; ++r) {
                // Twelve keys in one bucket: the threads keep replacing each
                // other's. A thread stores a key, then probes it.
                pos.hashKey = key((r / 2 * 5 + t) % 12);
                if (r % 2 == 0) {
                    ttStore(4 + r % 40, scoreOf(pos.hashKey), BOUND_EXACT, moveOf(pos.hashKey));
                } else if (const std::optional<TTEntry> e = ttFind()) {
                    ++found[t];
                    if (e->key != pos.hashKey || e->move != moveOf(pos.hashKey) ||
                        e->score != scoreOf(pos.hashKey) || (e->flags & 15) != BOUND_EXACT)
                        ++wrong[t];
                }
            }
        });
    }
    for (std::thread& t : pool) t.join();
    int allFound = 0;
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
        allFound += found[t];
    }
    EXPECT_GT(allFound, 0) << "the probes found entries";
}

}  // namespace

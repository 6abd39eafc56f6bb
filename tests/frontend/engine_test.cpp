#include "frontend/engine.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "eval/pawn_hash.h"
#include "search/tt.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// The address-space size of this process in bytes, from /proc.
long long addressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(EngineInit, ExitsWithAMessageWhenNoTableCanBeHad) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        dup2(out[1], 1);
        // As at the very start, when no table exists yet.
        ttFree();
        pawnHashFree();
        // Room for a few small allocations but not for the smallest table.
        const long long limit = addressSpaceBytes() + 4 * 1048576;
        const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_AS, &r);
        engineInit();
        std::fputs("started\n", stdout);
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(text, "not enough memory for the hash tables.\n");
}

// Starts the engine in a child process with `headroomMb` of address space left
// beyond what the process holds, as at the very start (no table yet). The
// result: "tt/pawn" in MB when it started, "exit N: output" when it did not.
std::string startWithHeadroom(int headroomMb) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(out[0]);
        dup2(out[1], 1);
        ttFree();
        pawnHashFree();
        // Large blocks from fresh mappings, free heap memory given back, so that
        // nothing already mapped serves the tables.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        malloc_trim(0);
        const long long limit = addressSpaceBytes() + static_cast<long long>(headroomMb) * 1048576;
        const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_AS, &r);
        engineInit();
        std::printf("%lld/%lld", static_cast<long long>(hashBytes >> 20),
                    static_cast<long long>(pawnHashBytes >> 20));
        std::fflush(stdout);
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "lost child";
    if (!WIFEXITED(status)) return "killed";
    if (WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status)) + ": " + text;
    return text;
}

TEST(EngineInit, TranspositionTableGivesWayToThePawnTable) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
    struct Case {
        int headroomMb;
        const char* tables;
    };
    // Sizes away from the edges, where the allocator's own needs decide.
    const Case cases[] = {
        {80, "32/16"}, {44, "32/8"},  // 32 MB and then only 8 MB beside it
        {37, "16/16"},                // no pawn table beside 32 MB: the transposition table halves
        {27, "16/8"},  {20, "8/8"},  {13, "exit 1: not enough memory for the hash tables.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(startWithHeadroom(c.headroomMb), c.tables) << c.headroomMb << " MB";
}

TEST(EngineInit, StartsUnderEveryLimitAboveOneItStartsUnder) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
    int firstStart = 0;
    for (int mb = 4; mb <= 72; ++mb) {
        const std::string result = startWithHeadroom(mb);
        const bool started = result.find('/') != std::string::npos && result.rfind("exit", 0) != 0;
        if (started && firstStart == 0) firstStart = mb;
        if (firstStart != 0) {
            EXPECT_TRUE(started) << "started with " << firstStart << " MB to spare but not with " << mb
                                 << ": " << result;
        } else {
            EXPECT_EQ(result, "exit 1: not enough memory for the hash tables.\n") << mb << " MB";
        }
    }
    EXPECT_GT(firstStart, 0);
    EXPECT_LE(firstStart, 20);  // two 8 MB tables and a little
}

TEST(EngineInit, TakesBothTablesAndKeepsThemOnASecondStart) {
    engineInit();
    EXPECT_NE(ttTable, nullptr);
    EXPECT_NE(pawnTable, nullptr);
    engineInit();
    EXPECT_NE(ttTable, nullptr);
    EXPECT_NE(pawnTable, nullptr);
}

}  // namespace

#include "frontend/engine.h"

#include <gtest/gtest.h>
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

TEST(EngineInit, TakesBothTablesAndKeepsThemOnASecondStart) {
    engineInit();
    EXPECT_NE(ttTable, nullptr);
    EXPECT_NE(pawnTable, nullptr);
    engineInit();
    EXPECT_NE(ttTable, nullptr);
    EXPECT_NE(pawnTable, nullptr);
}

}  // namespace

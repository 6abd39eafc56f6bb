#include "board/page_release.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

struct Mapping {
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t bytes = 4 * page;
    unsigned char* base = static_cast<unsigned char*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ~Mapping() { munmap(base, bytes); }
};

// The whole pages inside the block read as zeros afterwards; the bytes of the
// pages it shares with the memory around it keep what they held.
TEST(PageRelease, WholePagesInsideTheBlockAreGivenBack) {
    Mapping m;
    ASSERT_NE(m.base, MAP_FAILED);
    std::memset(m.base, 0xA5, m.bytes);
    // From the middle of the first page to the middle of the last: the two
    // pages between are whole.
    releasePages(m.base + m.page / 2, 3 * m.page);
    for (std::size_t i = 0; i < m.bytes; ++i) {
        const bool inside = i >= m.page && i < 3 * m.page;
        ASSERT_EQ(m.base[i], inside ? 0 : 0xA5) << "byte " << i;
    }
    // They can be written again.
    m.base[m.page] = 7;
    EXPECT_EQ(m.base[m.page], 7);
}

TEST(PageRelease, ABlockWithinOnePageIsLeftAsItIs) {
    Mapping m;
    ASSERT_NE(m.base, MAP_FAILED);
    std::memset(m.base, 0x5A, m.bytes);
    releasePages(m.base + 16, m.page - 32);
    releasePages(m.base + m.page, 0);
    for (std::size_t i = 0; i < m.bytes; ++i) ASSERT_EQ(m.base[i], 0x5A) << "byte " << i;
}

}  // namespace

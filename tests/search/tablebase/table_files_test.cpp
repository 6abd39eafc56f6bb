// Table file names, the checks that refuse a file, and the content hash they use.
#include "search/tablebase/table_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/tablebase/file_hash.h"
#include "search/tablebase/standard_tables.h"

namespace {

TEST(TableFileName, TellsTableFilesFromOthers) {
    struct Case {
        const char* name;
        bool table;
    };
    const Case cases[] = {
        {"KQvK.rtbw", true},       {"KQvK.rtbz", true},   {"KRPvKB.rtbw", true}, {"KQRBNPvK.rtbz", true},
        {"KPvKP.rtbw", true},      {"KQvK.rtbm", false},  {"KQvK", false},       {"KQvK.rtbw.bak", false},
        {"QKvK.rtbw", false},      {"KRQvK.rtbw", false}, {"KQK.rtbw", false},   {"KQvKvK.rtbw", false},
        {"KQRBNPPvK.rtbw", false}, {"kqvk.rtbw", false},  {"KXvK.rtbw", false},  {".rtbw", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isTableFileName(c.name), c.table) << c.name;
}

TEST(TableFileName, GivesTableAndMen) {
    EXPECT_EQ(tableOfFile("KRPvKB.rtbz"), "KRPvKB");
    EXPECT_EQ(tableMen("KRPvKB"), 5);
    EXPECT_EQ(tableMen("KvK"), 2);
}

TEST(FileHash, IsTheFirstHalfOfMurmurHash3) {
    // The published value for "hello" is cbd8a7b341bd9b02 5b1e906a48ae1d19; an
    // empty block hashes to 0 with seed 0.
    const u8 hello[] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(fileHash(hello, 5), 0xcbd8a7b341bd9b02ULL);
    EXPECT_EQ(fileHash(nullptr, 0), 0u);
}

TEST(FileHash, EveryTailLengthChangesTheHash) {
    // Blocks of 0..40 bytes: each length, and each last byte, gives another hash.
    std::vector<u8> data(40, 0x5A);
    std::vector<u64> seen;
    for (std::size_t n = 0; n <= data.size(); ++n) {
        const u64 h = fileHash(data.data(), n);
        for (u64 other : seen) EXPECT_NE(h, other) << n;
        seen.push_back(h);
        if (n > 0) {
            data[n - 1] ^= 1;
            EXPECT_NE(fileHash(data.data(), n), h) << n;
            data[n - 1] ^= 1;
        }
    }
}

// A header of the right kind and a size of 16 more than a multiple of 64.
std::vector<unsigned char> fakeTable(const unsigned char* magic, std::size_t size) {
    std::vector<unsigned char> data(size, 0);
    std::memcpy(data.data(), magic, 4);
    return data;
}

constexpr unsigned char WDL[4] = {0x71, 0xE8, 0x23, 0x5D};
constexpr unsigned char DTZ[4] = {0xD7, 0x66, 0x0C, 0xA5};

TEST(TableFileFault, RefusesWrongSizesAndHeaders) {
    const std::vector<unsigned char> wdl = fakeTable(WDL, 144);
    const std::vector<unsigned char> dtz = fakeTable(DTZ, 144);
    // A 5-man table is not among the standard files: size and header decide.
    EXPECT_EQ(tableFileFault("KRPvKB.rtbw", wdl.data(), 4, 144), nullptr);
    EXPECT_EQ(tableFileFault("KRPvKB.rtbz", dtz.data(), 4, 144), nullptr);
    EXPECT_NE(tableFileFault("KRPvKB.rtbw", dtz.data(), 4, 144), nullptr);
    EXPECT_NE(tableFileFault("KRPvKB.rtbz", wdl.data(), 4, 144), nullptr);
    for (std::size_t size : {0u, 16u, 79u, 81u, 128u, 143u, 145u, 200u})
        EXPECT_NE(tableFileFault("KRPvKB.rtbw", wdl.data(), 4, size), nullptr) << size;
    EXPECT_NE(tableFileFault("KRPvKB.rtbw", wdl.data(), 3, 144), nullptr);
}

TEST(TableFileFault, KnowsTheStandardFiles) {
    // 35 tables of 3 and 4 men, a WDL and a DTZ file each.
    EXPECT_EQ(std::size(STANDARD_TABLE_FILES), 70u);
    // A file of a standard name with the right header and size but other
    // content is refused.
    const StandardTableFile& kqvk = STANDARD_TABLE_FILES[0];
    const std::vector<unsigned char> data = fakeTable(kqvk.name.ends_with(".rtbw") ? WDL : DTZ, kqvk.size);
    EXPECT_STREQ(tableFileFault(kqvk.name, data.data(), data.size(), data.size()),
                 "is not the table its name says (wrong content)");
}

}  // namespace

// Loading tablebase folders (good, missing, damaged) and probing them, on one
// thread and on several.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "moves/notation.h"
#include "search/tablebase/root_rank.h"
#include "search/tablebase/tablebase.h"

namespace fs = std::filesystem;

namespace {

// The environment variable wins. Otherwise the path of this source is cut at its last "/tests/":
// /x/tests/search/a.cpp gives /x. The path must hold that part, as rfind would else give npos and
// substr the whole path.
std::string sourceDir() {
    if (const char* dir = std::getenv("QUOLM_SOURCE_DIR")) return dir;
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/tests/"));
}

std::string testTables() { return sourceDir() + "/tests/data/syzygy"; }

// Gives each test a new folder of its own under /tmp and unloads the tables after it, because the
// loaded set is shared by the whole program. A skip in SetUp leaves out the test body, but
// TearDown still runs.
class Tablebase : public testing::Test {
protected:
    fs::path work;

    void SetUp() override {
        if (!tbAvailable()) GTEST_SKIP() << "built without the probing library";
        ensureAttackTables();
        // A writable array, since mkdtemp puts the folder's real name over the six X.
        char name[] = "/tmp/quolm-tb-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        work = name;
    }
    void TearDown() override {
        // The path is still empty when SetUp skipped or mkdtemp failed.
        if (!work.empty()) fs::remove_all(work);
        tbLoad("");
    }

    // A copy of the test tables in a folder of work, for spoiling.
    fs::path copyOfTables(const std::string& folder) {
        const fs::path to = work / folder;
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator(testTables())) fs::copy(e.path(), to);
        return to;
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a tbLoad reads it.
    static void writeFile(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Sets this thread's pos and probes it. False means that the tables gave no answer; the position
// stays in pos for the caller.
bool wdlOf(const char* fen, TbWdl& wdl) {
    EXPECT_TRUE(setPosition(fen)) << fen;
    return tbProbeWdl(wdl);
}

TEST_F(Tablebase, LoadsTheTestTables) {
    const TbLoadReport report = tbLoad(testTables());
    EXPECT_EQ(report.tables, 7);
    EXPECT_EQ(report.largest, 4);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(tbLargest(), 4);
}

TEST_F(Tablebase, ProbesWdl) {
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    struct Case {
        const char* fen;
        TbWdl wdl;
    };
    // Results are for the side to move: the same king and queen board is a win for White to move
    // and a loss for Black.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", TbWdl::Win},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", TbWdl::Loss},
        {"8/8/8/8/8/8/8/KB5k w - - 0 1", TbWdl::Draw},
        {"8/8/8/8/8/8/8/KN5k b - - 0 1", TbWdl::Draw},
        // Only the en-passant capture wins.
        {"7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", TbWdl::Win},
        // The skewer Qh8+ wins the rook.
        {"4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1", TbWdl::Win},
    };
    for (const Case& c : cases) {
        TbWdl wdl = TbWdl::Draw;
        ASSERT_TRUE(wdlOf(c.fen, wdl)) << c.fen;
        EXPECT_EQ(wdl, c.wdl) << c.fen;
    }
    // No table for the material: no answer.
    TbWdl wdl = TbWdl::Draw;
    // Four men are within tbLargest(), so it is the missing queen against knight table that
    // decides, not the number of men.
    EXPECT_FALSE(wdlOf("4k3/8/8/8/8/8/1n6/4K2Q w - - 0 1", wdl));
}

TEST_F(Tablebase, RootProbeGivesEveryMove) {
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1"));
    static TbRootResult root;
    ASSERT_TRUE(tbProbeRoot(root));
    EXPECT_EQ(root.wdl, TbWdl::Win);
    EXPECT_EQ(root.dtz, 15);
    // The queen has 17 moves and the king 4.
    EXPECT_EQ(root.count, 21);
    // Five moves win soonest: Kd2, Ke2, Kf2, Qd5 and Qd6.
    EXPECT_EQ(tbRankRootMoves(root, true), 5);
    // Ranking puts the kept moves first: indexes 0 to 4 are the five at distance 15, and index 5
    // is the first of the slower wins.
    EXPECT_EQ(root.moves[0].dtz, 15);
    EXPECT_EQ(root.moves[4].dtz, 15);
    EXPECT_EQ(root.moves[5].dtz, 17);
    // The queen given away: the last two.
    EXPECT_EQ(root.moves[19].wdl, TbWdl::Draw);
    EXPECT_EQ(root.moves[20].wdl, TbWdl::Draw);
    // With 90 half-moves gone, the win comes too late for the fifty-move rule.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/3QK3 w - - 90 1"));
    ASSERT_TRUE(tbProbeRoot(root));
    // 90 half-moves played and 15 to come make 105, more than the 100 that the rule allows.
    EXPECT_EQ(root.wdl, TbWdl::CursedWin);
    // A draw by the fifty-move rule, whichever of them is played.
    EXPECT_EQ(tbRankRootMoves(root, true), 19);
    EXPECT_EQ(root.moves[0].wdl, TbWdl::CursedWin);
}

TEST_F(Tablebase, RefusesDamagedFoldersAndKeepsTheGoodOnes) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;  // written over the file; the truncations below are not
    };
    const std::string wdlMagic = "\x71\xE8\x23\x5D";
    // But for the empty file, the sizes are 16 more than a multiple of 64, like a real table's:
    // 272 = 4 * 64 + 16, 4 + 140 = 2 * 64 + 16 and 4 + 65548 = 1024 * 64 + 16. Their size alone
    // doesn't give them away.
    std::vector<Case> cases = {
        {"empty file", "KQvK.rtbw", ""},
        {"no table header", "KQvK.rtbz", std::string(272, 'x')},
        {"a 5-man table of zeros", "KQRvKR.rtbw", wdlMagic + std::string(140, '\0')},
        {"a 5-man table of noise", "KRRvKR.rtbw", wdlMagic + std::string(65548, '\x5A')},
    };
    for (const Case& c : cases) {
        const fs::path bad = copyOfTables(std::string("bad-") + c.file);
        writeFile(bad / c.file, c.bytes);
        // The damaged folder comes first in the colon-separated list, so the load has to go on
        // past it to reach the good one.
        const TbLoadReport report = tbLoad(bad.string() + ":" + testTables());
        ASSERT_EQ(report.problems.size(), 1u) << c.what;
        EXPECT_NE(report.problems[0].find(bad.string()), std::string::npos) << report.problems[0];
        EXPECT_EQ(report.tables, 7) << c.what;
    }
    // KRvK's WDL file under KQvK's name, and a DTZ file cut short by 64 bytes.
    const fs::path swapped = copyOfTables("swapped");
    // The copy already holds a KQvK.rtbw, and copy_file would fail on it without the overwrite
    // option.
    fs::copy_file(swapped / "KRvK.rtbw", swapped / "KQvK.rtbw", fs::copy_options::overwrite_existing);
    const fs::path cut = copyOfTables("cut");
    // Taking off 64 bytes keeps the remainder of 16, so the size still looks like a table's and
    // only the content tells.
    fs::resize_file(cut / "KQvKR.rtbz", fs::file_size(cut / "KQvKR.rtbz") - 64);
    for (const fs::path& bad : {swapped, cut}) {
        const TbLoadReport report = tbLoad(bad.string());
        ASSERT_EQ(report.problems.size(), 1u) << bad;
        EXPECT_NE(report.problems[0].find("wrong content"), std::string::npos) << report.problems[0];
        // The other files of the folder are intact, yet none is used: one bad file refuses its
        // whole folder.
        EXPECT_EQ(report.tables, 0);
        EXPECT_EQ(tbLargest(), 0);
    }
}

TEST_F(Tablebase, MissingEmptyAndOverlongFolders) {
    fs::create_directories(work / "empty");
    TbLoadReport report = tbLoad((work / "empty").string());
    // A folder without tables is no problem, just a load of nothing.
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.tables, 0);
    // The double colon leaves an empty name between the two folders, which is passed over without
    // a report: the one problem is the missing folder.
    report = tbLoad((work / "missing").string() + "::" + testTables());
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0],
              "tablebase folder " + (work / "missing").string() + " can't be read, not used");
    EXPECT_EQ(report.tables, 7);
    // A folder name longer than any path the system takes.
    report = tbLoad(std::string(20000, 'a'));
    EXPECT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.tables, 0);
    // A deep folder whose path is long but valid.
    fs::path deep = work;
    // Twelve names of 200 characters and their slashes add 2412 characters, while each single name
    // stays below the usual limit of 255.
    for (int i = 0; i < 12; ++i) deep /= std::string(200, 'd');
    fs::create_directories(deep);
    fs::copy_file(fs::path(testTables()) / "KQvK.rtbw", deep / "KQvK.rtbw");
    report = tbLoad(deep.string());
    EXPECT_TRUE(report.problems.empty());
    // A WDL file without its DTZ file counts as a table.
    EXPECT_EQ(report.tables, 1);
    EXPECT_EQ(report.largest, 3);
}

TEST_F(Tablebase, ChangesTablesBetweenProbes) {
    TbWdl wdl = TbWdl::Draw;
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    EXPECT_TRUE(wdlOf("4k3/8/8/8/8/8/8/3QK3 b - - 0 1", wdl));
    ASSERT_EQ(tbLoad("").tables, 0);
    EXPECT_EQ(tbLargest(), 0);
    // UCI writes an empty string value as "<empty>", so this loads nothing either.
    ASSERT_EQ(tbLoad("<empty>").tables, 0);
    const fs::path some = work / "some";
    fs::create_directories(some);
    fs::copy_file(fs::path(testTables()) / "KRvK.rtbw", some / "KRvK.rtbw");
    ASSERT_EQ(tbLoad(some.string()).tables, 1);
    // The queen table answered before this load; a load replaces the earlier set and doesn't add
    // to it.
    EXPECT_FALSE(wdlOf("4k3/8/8/8/8/8/8/3QK3 b - - 0 1", wdl));
    EXPECT_TRUE(wdlOf("4k3/8/8/8/8/8/8/3RK3 b - - 0 1", wdl));
    EXPECT_EQ(wdl, TbWdl::Loss);
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    EXPECT_TRUE(wdlOf("4k3/8/8/8/8/8/8/3QK3 b - - 0 1", wdl));
    EXPECT_EQ(wdl, TbWdl::Loss);
}

// Every thread probes its own positions at once and gets what one thread got.
TEST_F(Tablebase, ThreadsProbeAtOnce) {
    ASSERT_EQ(tbLoad(testTables()).tables, 7);
    const std::vector<std::string> fens = {
        "4k3/8/8/8/8/8/8/3QK3 w - - 0 1",   "4k3/8/8/8/8/8/8/3QK3 b - - 0 1",
        "7k/8/8/3pP3/8/8/8/K7 w - d6 0 1",  "4k3/8/8/8/8/8/1r6/4K2Q w - - 0 1",
        "4k3/8/8/8/8/8/1r6/4K2Q b - - 0 1", "8/8/3k4/8/3P4/3K4/8/8 w - - 0 1",
        "8/8/3k4/8/3P4/3K4/8/8 b - - 0 1",  "8/2p5/8/8/8/8/4P3/k1K5 w - - 0 1",
        "8/2p5/8/8/8/8/4P3/k1K5 b - - 0 1",
    };
    // The positions are read here (the FEN reader is for one thread) and copied
    // into each thread's own.
    std::vector<int> expected;
    std::vector<Position> positions;
    for (const std::string& fen : fens) {
        TbWdl wdl = TbWdl::Draw;
        ASSERT_TRUE(wdlOf(fen.c_str(), wdl)) << fen;
        expected.push_back(static_cast<int>(wdl));
        // wdlOf left the position it read in this thread's pos.
        positions.push_back(pos);
    }
    constexpr int THREADS = 4;
    // Each thread writes its own element alone, so no lock is needed, and the counts are read
    // after the joins.
    std::vector<int> wrong(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // t is copied because the loop goes on changing it; what is taken by reference lives until
        // the threads are joined.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                // Thread t starts at position t, so the threads tend to probe different tables at
                // once; 200 rounds over 9 positions visit each at least 22 times.
                const std::size_t i = static_cast<std::size_t>(round + t) % fens.size();
                TbWdl wdl = TbWdl::Draw;
                pos = positions[i];
                if (!tbProbeWdl(wdl) || static_cast<int>(wdl) != expected[i])
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
}

}  // namespace

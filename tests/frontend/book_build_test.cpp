// The shipped opening book: tools/make_book.sh builds it from book/openings.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/temp_file.h"
#include "moves/move.h"
#include "moves/movegen.h"

namespace {

// The fallback needs a compile path that contains "/tests/"; otherwise rfind finds nothing and the
// whole file name comes back. Searching from the end allows a checkout that itself lies below a
// directory named tests.
std::string sourceDir() {
    if (const char* dir = std::getenv("QUOLM_SOURCE_DIR")) return dir;
    std::string file = __FILE__;  // .../tests/frontend/book_build_test.cpp
    return file.substr(0, file.rfind("/tests/"));
}

// A file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isLegalHere(u32 move) {
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    for (int i = 0; i < n; ++i) {
        if (list[i].move != move) continue;
        // The generator may list moves that makeMove refuses. A refused move is not unmade; an
        // accepted one is, so the caller's position stays as it was.
        if (!makeMove(move)) return false;
        unmakeMove();
        return true;
    }
    return false;
}

class ShippedBook : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
    // Runs after a failed ASSERT too, and before the member dir is destroyed.
    void TearDown() override { bookClose(); }

    // Builds the book into the temporary directory; returns its path.
    std::string build(const std::string& name) {
        const std::string out = dir.file(name);
        const std::string command = "'" + sourceDir() + "/tools/make_book.sh' '" + out + "' >/dev/null 2>&1";
        // EXPECT, because ASSERT cannot return from a function with a result. The script's own
        // output is discarded, so the command is printed instead.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }

    TempDir dir;
};

TEST_F(ShippedBook, BuildsTheSameBytesEveryTime) {
    const std::string first = readAll(build("first.bin"));
    const std::string second = readAll(build("second.bin"));
    // More than 1000 records of 16 bytes. Without this, two empty files would pass as equal.
    EXPECT_GT(first.size(), 16u * 1000);
    EXPECT_EQ(first.size() % 16, 0u);
    EXPECT_TRUE(first == second);
}

TEST_F(ShippedBook, RecordsAreSortedByKey) {
    bookOpenFile(build("book.bin").c_str());
    ASSERT_GT(bookEntryCount, 0);
    BookEntry previous{};
    for (i32 i = 0; i < bookEntryCount; ++i) {
        BookEntry e{};
        ASSERT_TRUE(bookReadEntry(i, e));
        // Equal keys are allowed next to each other.
        ASSERT_LE(previous.key, e.key) << i;
        EXPECT_NE(e.weight, 0) << i;
        previous = e;
    }
}

TEST_F(ShippedBook, GamesFollowTheBookForAtLeastEightPlies) {
    bookOpenFile(build("book.bin").c_str());
    // Fixes the sequence of std::rand, so draws from it repeat from run to run.
    std::srand(31);
    for (int game = 0; game < 60; ++game) {
        ASSERT_TRUE(setPosition(START_FEN));
        int plies = 0;
        u32 move = 0;
        // The cap of 40 plies ends a game whose line stays in the book, for instance by repeating
        // positions.
        while (plies < 40 && bookProbe(move)) {
            ASSERT_TRUE(isLegalHere(move)) << "game " << game << " ply " << plies;
            ASSERT_TRUE(makeMove(move));
            ++plies;
        }
        EXPECT_GE(plies, 8) << "game " << game;
    }
}

}  // namespace

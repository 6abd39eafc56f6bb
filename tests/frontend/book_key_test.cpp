#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/book_keys.h"
#include "moves/legal_move.h"
#include "moves/notation.h"

namespace {

class BookKey : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

// Plays coordinate moves from the initial position.
bool playFromStart(const std::string& moves) {
    if (!setPosition(START_FEN)) return false;
    std::istringstream in(moves);
    std::string word;
    while (in >> word) {
        u32 move = 0;
        if (!textToMove(word.c_str(), move) || !playMoveIfLegal(move)) return false;
    }
    return true;
}

std::string hex(u64 key) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(key));
    return buffer;
}

struct KeyCase {
    const char* moves;
    const char* fen;
    const char* key;
};

// The published keys of the book format.
const KeyCase PUBLISHED[] = {
    {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "463b96181691fc9c"},
    {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "823c9b50fd114196"},
    {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "0756b94461c50fb0"},
    {"e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", "662fafb965db29d4"},
    {"e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     "22a48b5a8e47ff78"},
    {"e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
     "652a607ca3f242c1"},
    {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
     "00fdd303c946bdd9"},
    {"a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     "3c8123ea7b067637"},
    {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4",
     "5c3f9b829b279560"},
};

TEST_F(BookKey, PublishedKeysAfterPlayedMoves) {
    for (const KeyCase& c : PUBLISHED) {
        ASSERT_TRUE(playFromStart(c.moves)) << c.moves;
        EXPECT_EQ(hex(bookKey()), c.key) << c.moves;
    }
}

TEST_F(BookKey, PublishedKeysFromFen) {
    for (const KeyCase& c : PUBLISHED) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        EXPECT_EQ(hex(bookKey()), c.key) << c.fen;
    }
}

// The en-passant file enters the key only when a pawn of the side to move
// stands beside the pawn that made the double step.
struct EpCase {
    const char* withEp;
    const char* withoutEp;
    int file;  // -1: the en-passant square must not change the key
};

const EpCase EP_CASES[] = {
    // After 1. e4: no black pawn on d4 or f4.
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", -1},
    // White pawn e5 left of the black pawn f5.
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3", 5},
    // White pawn g5 right of the black pawn f5.
    {"4k3/8/8/5pP1/8/8/8/4K3 w - f6 0 2", "4k3/8/8/5pP1/8/8/8/4K3 w - - 0 2", 5},
    // Black pawn on the h-file beside a white pawn on g4.
    {"4k3/8/8/8/6Pp/8/8/4K3 b - g3 0 1", "4k3/8/8/8/6Pp/8/8/4K3 b - - 0 1", 6},
    // Black a5 with a white pawn on h4: the board edge does not wrap.
    {"4k3/8/8/p7/7P/8/8/4K3 w - a6 0 2", "4k3/8/8/p7/7P/8/8/4K3 w - - 0 2", -1},
    // Black a5 with a white pawn on h5, one row up: no wrap either.
    {"4k3/8/8/p6P/8/8/8/4K3 w - a6 0 2", "4k3/8/8/p6P/8/8/8/4K3 w - - 0 2", -1},
    // White h4 with a black pawn on a5: no wrap to the next row.
    {"4k3/8/8/p7/7P/8/8/4K3 b - h3 0 1", "4k3/8/8/p7/7P/8/8/4K3 b - - 0 1", -1},
    // A pawn of the wrong colour beside it does not count.
    {"4k3/8/8/5pp1/8/8/8/4K3 w - f6 0 2", "4k3/8/8/5pp1/8/8/8/4K3 w - - 0 2", -1},
};

TEST_F(BookKey, EnPassantFileOnlyWithACapturingPawnBeside) {
    for (const EpCase& c : EP_CASES) {
        ASSERT_TRUE(setPosition(c.withoutEp)) << c.withoutEp;
        const u64 plain = bookKey();
        ASSERT_TRUE(setPosition(c.withEp)) << c.withEp;
        ASSERT_NE(pos.epSquare, 0) << c.withEp;
        const u64 expected = c.file < 0 ? plain : plain ^ BOOK_RANDOM64[BOOK_RANDOM_EN_PASSANT + c.file];
        EXPECT_EQ(hex(bookKey()), hex(expected)) << c.withEp;
    }
}

TEST_F(BookKey, SideCastlingAndPiecesEachChangeTheKey) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    const u64 kings = bookKey();
    // White king on e1 (piece 11), black king on e8 (piece 10), white to move.
    EXPECT_EQ(kings,
              BOOK_RANDOM64[64 * 11 + 4] ^ BOOK_RANDOM64[64 * 10 + 56 + 4] ^ BOOK_RANDOM64[BOOK_RANDOM_TURN]);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 b - - 0 1"));
    EXPECT_EQ(bookKey(), kings ^ BOOK_RANDOM64[BOOK_RANDOM_TURN]);

    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    const u64 all = bookKey();
    const char* partial[] = {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1",
                             "r3k2r/8/8/8/8/8/8/R3K2R w KQq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1"};
    for (int right = 0; right < 4; ++right) {
        ASSERT_TRUE(setPosition(partial[right]));
        EXPECT_EQ(bookKey() ^ all, BOOK_RANDOM64[BOOK_RANDOM_CASTLE + right]) << partial[right];
    }

    // A white knight on b1 is piece 3 at row 0, file 1; a black pawn on h7 piece 0 at row 6, file 7.
    ASSERT_TRUE(setPosition("4k3/7p/8/8/8/8/8/1N2K3 w - - 0 1"));
    EXPECT_EQ(bookKey(), kings ^ BOOK_RANDOM64[64 * 3 + 1] ^ BOOK_RANDOM64[64 * 0 + 8 * 6 + 7]);
}

}  // namespace

#include "moves/san_write.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/makemove.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "moves/san.h"
#include "moves_test_util.h"

namespace {

struct WriteCase {
    const char* fen;
    const char* move;  // coordinates
    const char* san;
};

const WriteCase CASES[] = {
    {START_FEN, "g1f3", "Nf3"},
    {START_FEN, "e2e4", "e4"},
    // Captures: a pawn's writes its file; en passant is a pawn capture.
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    // Two knights reach d5: the file tells them apart.
    {"4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1", "c3d5", "Ncxd5"},
    // One of them pinned: no other legal move reaches d5, nothing is added.
    {"4r2k/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1", "c3d5", "Nxd5"},
    // Knights on one file: the rank.
    {"1k6/8/8/1N6/8/1N6/8/4K3 w - - 0 1", "b5d4", "N5d4"},
    // Queens on a1, c1 and a3 reach b2: file and rank for the a1 queen; the c1
    // queen's move leaves c7 and c8 to the king.
    {"1k6/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2#"},
    {"1k6/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", "Qcb2+"},
    {"1k6/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3b2", "Q3b2#"},
    // A pawn and a bishop both take on c3: no origin is needed for either.
    {"4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1", "d2c3", "Bxc3"},
    {"4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1", "b2c3", "bxc3"},
    // Castling on both wings and for both sides.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    // Promotions, with capture and check.
    {"1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1", "c7c8q", "c8=Q+"},
    {"1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", "axb8=N"},
    {"1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1", "c7b8r", "cxb8=R+"},
    {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", "a1=B"},
    // Check and mate.
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d7", "Rd7"},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", "Rd8#"},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4", "Qh4#"},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
    // A king's capture is written as any other.
    {"8/8/8/4k3/8/8/3r4/4K3 w - - 0 1", "e1d2", "Kxd2"},
};

class SanWrite : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

TEST_F(SanWrite, WritesEachCase) {
    for (const WriteCase& c : CASES) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        Move written = 0;
        ASSERT_TRUE(textToMove(c.move, written)) << c.move;
        const Move move = legalMatch(written);
        ASSERT_NE(move, 0u) << c.fen << " " << c.move;
        const std::string before = currentFen();
        char san[SAN_BUFFER_SIZE];
        const int length = moveToSan(move, san);
        EXPECT_STREQ(san, c.san) << c.fen << " " << c.move;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.san)));
        EXPECT_EQ(currentFen(), before) << "the position changed";
    }
}

// Every legal move of these positions, written and read back, is itself: the
// text names one move and only it.
TEST_F(SanWrite, EveryLegalMoveReadsBackAsItself) {
    const char* const positions[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "1k6/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1",
        "1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1",
        "8/2k5/B2b4/8/4R3/8/BN4K1/8 w - - 3 52",
        "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    };
    for (const char* fen : positions) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        ScoredMove list[MAX_MOVES];
        const int count = generateMoves(list);
        int legal = 0;
        for (int i = 0; i < count; ++i) {
            const Move move = list[i].move;
            if (!makeMove(move)) continue;
            unmakeMove();
            ++legal;
            char san[SAN_BUFFER_SIZE];
            moveToSan(move, san);
            Move read = 0;
            ASSERT_EQ(readSanMove(san, SAN_TEXT_MAX, read), SanRead::Match) << fen << " " << san;
            EXPECT_EQ(read, move) << fen << " " << san << " read as " << textOf(read);
        }
        EXPECT_GT(legal, 0) << fen;
    }
}

}  // namespace

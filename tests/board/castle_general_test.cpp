// Castling in Chess960: a table of positions with the king-takes-rook move,
// whether it is legal and the position after it; and the castling fields read
// and written.
#include <gtest/gtest.h>

#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "moves/legal_move.h"
#include "moves/notation.h"

namespace {

// The text is copied into the returned string, so it outlives the local buffer.
std::string fenOf() {
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

// chess960Mode is global, so it is switched on for each test and off again afterwards. TearDown
// also runs when an ASSERT has ended a test early, which keeps the mode from reaching other
// suites.
class Chess960 : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
    void SetUp() override { chess960Mode = true; }
    void TearDown() override { chess960Mode = false; }
};

// The move is written as the king's square followed by its own rook's square, even where the king
// ends elsewhere or stays put.
struct CastleCase {
    const char* name;
    const char* fen;
    const char* move;
    const char* after;  // nullptr: the move is illegal
};

// Wherever they start, the king ends on the g- or c-file and the rook beside it on f or d. With
// rooks on a1 and b1, castling takes the b1 rook to d1 and opens the rank from a1 to the king on
// c1, so the move is illegal; a bishop in that corner gives no such check. In the expected FENs
// castling raises the half-move clock, and a move by Black raises the move number.
const CastleCase CASTLE_CASES[] = {
    {"king and rook swap", "4k3/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"king does not move", "4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"rook passes the king's square", "4k3/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1",
     "4k3/8/8/8/8/8/8/2KR4 b - - 1 1"},
    {"rook on b1, enemy rook on a1", "4k3/8/8/8/8/8/8/rRK5 w B - 0 1", "c1b1", nullptr},
    {"rook on b8, enemy rook on a8", "Rrk5/8/8/8/8/8/8/4K3 b b - 0 1", "c8b8", nullptr},
    {"rook on b8, enemy bishop on a8", "Brk5/8/8/8/8/8/8/4K3 b b - 0 1", "c8b8",
     "B1kr4/8/8/8/8/8/8/4K3 w - - 1 2"},
    {"a crossed square attacked", "4r1k1/8/8/8/8/8/8/1K5R w H - 0 1", "b1h1", nullptr},
    {"long king walk", "6k1/8/8/8/8/8/8/1K5R w H - 0 1", "b1h1", "6k1/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"king in check", "1r4k1/8/8/8/8/8/8/1K5R w H - 0 1", "b1h1", nullptr},
    {"king's destination taken", "6k1/8/8/8/8/8/8/1K4NR w H - 0 1", "b1h1", nullptr},
    {"a piece on the king's way", "6k1/8/8/8/8/8/8/R2N2K1 w A - 0 1", "g1a1", nullptr},
    {"rook's destination taken", "6k1/8/8/8/8/8/8/RK1N4 w A - 0 1", "b1a1", nullptr},
    {"destination attacked", "2r3k1/8/8/8/8/8/8/RK6 w A - 0 1", "b1a1", nullptr},
    {"black castles short", "1k4r1/8/8/8/8/8/7K/8 b g - 0 1", "b8g8", "5rk1/8/8/8/8/8/7K/8 w - - 1 2"},
    {"standard squares", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1",
     "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
    {"standard squares, long", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8",
     "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2"},
    {"the other rook keeps its right", "1r2k3/8/8/8/8/8/8/1R2K1R1 w GBb - 0 1", "g1g2",
     "1r2k3/8/8/8/8/8/6R1/1R2K3 b Qq - 1 1"},
    {"a rook taken takes its right", "1r2k3/8/8/8/8/8/8/1R2K1R1 b GBb - 0 1", "b8b1",
     "4k3/8/8/8/8/8/8/1r2K1R1 w K - 0 2"},
    {"king move ends both rights", "1r2k3/8/8/8/8/8/8/1R2K1R1 w GBb - 0 1", "e1d1",
     "1r2k3/8/8/8/8/8/8/1R1K2R1 b q - 1 1"},
};

TEST_F(Chess960, CastlingCases) {
    for (const CastleCase& c : CASTLE_CASES) {
        ASSERT_TRUE(setPosition(c.fen)) << c.name;
        const std::string before = fenOf();
        const u64 key = pos.hashKey;
        Move text = 0;
        ASSERT_TRUE(textToMove(c.move, text)) << c.name;
        // legalMatch gives 0 when no legal move fits the text, which is the result wanted for rows
        // without an after position.
        const Move move = legalMatch(text);
        EXPECT_EQ(move != 0, c.after != nullptr) << c.name;
        // Skips the illegal rows, and also a row that has just failed, since there is no move to
        // make or no FEN to compare.
        if (move == 0 || c.after == nullptr) continue;
        ASSERT_TRUE(makeMove(move)) << c.name;
        EXPECT_EQ(fenOf(), c.after) << c.name;
        // The key kept up to date by makeMove must equal one computed afresh from the board.
        EXPECT_EQ(pos.hashKey, computeHashKey()) << c.name;
        char written[8];
        moveText(move, written);
        EXPECT_STREQ(written, c.move) << c.name;
        ASSERT_TRUE(unmakeMove());
        // Taking the move back must restore the rights and counters as well as the pieces, and the
        // FEN shows them all.
        EXPECT_EQ(fenOf(), before) << c.name;
        EXPECT_EQ(pos.hashKey, key) << c.name;
    }
}

// The same position after the moves, whether read from its FEN or reached by play.
TEST_F(Chess960, KeyAfterCastlingEqualsKeyOfItsFen) {
    ASSERT_TRUE(setPosition("1r2k2r/8/8/8/8/8/8/R3KR2 w FAhb - 0 1"));
    // White's king goes to g1 while its rook stays on f1; Black's king goes to c8 and the b8 rook
    // to d8. Two moves without a capture or pawn move give the counters 2 2.
    for (const char* text : {"e1f1", "e8b8"}) {
        Move move = 0;
        ASSERT_TRUE(textToMove(text, move));
        ASSERT_TRUE(playMoveIfLegal(move)) << text;
    }
    // Key and FEN are saved here because setPosition below overwrites pos.
    const u64 key = pos.hashKey;
    const std::string fen = fenOf();
    EXPECT_EQ(fen, "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
    ASSERT_TRUE(setPosition(fen.c_str()));
    EXPECT_EQ(pos.hashKey, key);
}

struct FieldCase {
    const char* fen;
    const char* written;  // nullptr: refused as an impossible position
};

// A right is written as K or Q when its rook is the outermost on that side of the king, and by its
// file letter otherwise. With rooks on a1 and b1, A therefore comes back as Q, while B stays B
// because a1 lies further out.
TEST_F(Chess960, CastlingFields) {
    const FieldCase cases[] = {
        {"4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w B - 0 1"},
        {"4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1"},
        {"4k3/8/8/8/8/8/8/RR2K3 w A - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1"},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9"},
        {"rkr5/8/8/8/8/8/8/RKR5 w CAca - 0 1", "rkr5/8/8/8/8/8/8/RKR5 w KQkq - 0 1"},
        {"4k3/8/8/8/8/8/8/RR2K3 w C - 0 1", nullptr},     // no rook on c1
        {"4k3/8/8/8/8/8/4K3/RR6 w A - 0 1", nullptr},     // king off the back rank
        {"4k3/8/8/8/8/8/8/RR2K3 w E - 0 1", nullptr},     // the king's own file
        {"4k3/8/8/8/8/8/8/RR2K3 w AB - 0 1", nullptr},    // two rooks for one right
        {"r3k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1", nullptr},  // no rook for K and k
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(setPosition(c.fen), c.written != nullptr) << c.fen;
        if (c.written != nullptr) {
            EXPECT_EQ(fenOf(), c.written) << c.fen;
        }
    }
    // Without Chess960, K and k without their rooks are dropped as in any FEN.
    chess960Mode = false;
    // The last row of the table above has this same FEN and is refused there, so the mode alone
    // makes the difference.
    ASSERT_TRUE(setPosition("r3k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1"));
    EXPECT_EQ(fenOf(), "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1");
}

// Without Chess960 the standard castling is written and read as before.
TEST_F(Chess960, StandardNotationWithoutChess960) {
    // Undoes what SetUp switched on; TearDown leaves the flag off in either case.
    chess960Mode = false;
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    Move text = 0;
    ASSERT_TRUE(textToMove("e1g1", text));
    const Move move = legalMatch(text);
    ASSERT_NE(move, 0u);
    char written[8];
    moveText(move, written);
    EXPECT_STREQ(written, "e1g1");
    // The text still parses, as it names two squares; it is legalMatch that finds no such move
    // when the mode is off.
    ASSERT_TRUE(textToMove("e1h1", text));
    EXPECT_EQ(legalMatch(text), 0u);
}

}  // namespace

// The position checker of the fuzz targets: it passes sound positions and
// names each kind of damage done to one.
#include "fuzz/position_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "moves/movegen.h"

namespace {

// White can castle on both sides here and has several captures, so playing each of its moves tries
// the checker on more than quiet steps.
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Room for more men of each colour, so that each damage below is the first one found.
constexpr const char* SPARSE = "r3k2r/pp3ppp/2n5/3q4/8/2N5/PP3PPP/R3K2R w KQkq - 0 1";

class PositionCheck : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the attack tables are there by the time a
    // test loads a position or makes a move.
    static void SetUpTestSuite() { ensureAttackTables(); }
};

// positionFault returns null for a sound position. Turning that into an empty string lets the
// tests compare by content and print the fault's text on a mismatch.
std::string fault() {
    const char* f = positionFault();
    return f ? f : "";
}

TEST_F(PositionCheck, SoundPositionsPass) {
    // The last FEN has an en-passant square that fits its board: the e5 pawn can take the d5 pawn
    // on d6.
    for (const char* fen : {START_FEN, KIWIPETE, "8/8/8/3pP3/8/8/8/k6K w - d6 0 1"}) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        EXPECT_EQ(fault(), "") << fen;
        // And after every legal move.
        ScoredMove list[MAX_MOVES];
        const int n = generateMoves(list);
        for (int i = 0; i < n; ++i) {
            // A refused move has already been taken back by makeMove, so it must not be followed
            // by unmakeMove.
            if (!makeMove(list[i].move)) continue;
            EXPECT_EQ(fault(), "") << fen << " move " << i;
            unmakeMove();
        }
    }
}

TEST_F(PositionCheck, NamesEachDamage) {
    struct Damage {
        const char* name;
        std::function<void()> apply;
        const char* fault;
    };
    // Several entries break more than one rule, so the expected texts also pin the order of the
    // checks. A second king on d4 (0x33) is missing from its piece list too, yet the king count
    // must be named first.
    const Damage DAMAGES[] = {
        {"cell off the board", [] { pos.board[10] = EMPTY; }, "a cell off the board does not hold OFFBOARD"},
        {"bad code", [] { cell(0x33) = 7; }, "a square holds no piece code"},
        {"side", [] { pos.side = 2; }, "side is neither colour"},
        {"xside", [] { pos.xside = pos.side; }, "xside is not the other colour"},
        {"second king", [] { cell(0x33) = WHITE * 8 + KING; }, "a colour has not exactly one king"},
        {"list link", [] { pos.links[0x15][LINK_PREV] = 0x33; }, "a piece list has a broken back link"},
        {"piece off its list", [] { cell(0x33) = WHITE * 8 + KNIGHT; },
         "a piece list misses pieces of the board"},
        {"pawn count", [] { --pos.pawnCount; }, "pawnCount is wrong"},
        {"material", [] { pos.pieceMaterial[BLACK] += 1; }, "pieceMaterial is wrong"},
        {"pawn bits", [] { pos.pawnBits[WHITE] ^= 1; }, "pawnBits is wrong"},
        {"code count", [] { ++pos.codeCount[WHITE * 8 + KING]; }, "codeCount is wrong"},
        {"hash key", [] { pos.hashKey ^= 1; }, "hashKey differs from the key of the board"},
        {"pawn key", [] { pos.pawnKey ^= 1; }, "pawnKey differs from the key of the pawns"},
        {"castle bits", [] { pos.castle = 16; }, "castle holds bits that are no right"},
        {"piece changed", [] { cell(0x22) = WHITE * 8 + BISHOP; },
         "a piece list holds a square of another piece"},
        {"ep square", [] { pos.epSquare = 0x88; }, "epSquare is not a square"},
        {"history", [] { pos.histCount = HISTORY_SIZE + 1; }, "histCount out of range"},
    };
    for (const Damage& d : DAMAGES) {
        // Each case must name its own fault, so loading the position has to clear away the damage
        // of the case before.
        ASSERT_TRUE(setPosition(SPARSE));
        d.apply();
        EXPECT_EQ(fault(), d.fault) << d.name;
    }
}

TEST_F(PositionCheck, RightsAndEnPassantMustFitTheBoard) {
    // Rights and squares the FEN reader would drop, forced in afterwards.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    pos.castle = CASTLE_WK;
    // The key is computed anew after the direct write, so that a stale key cannot be the fault
    // named instead.
    pos.hashKey = computeHashKey();
    EXPECT_EQ(fault(), "a castling right without its king or rook at home");

    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    pos.epSquare = 0x54;  // e6 with no black pawn on e5
    pos.hashKey = computeHashKey();
    EXPECT_EQ(fault(), "epSquare has no pawn that just passed it");

    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"));
    // With White to move, the check from the e2 rook is legal. Giving Black the move leaves White
    // in check on Black's turn. Both side fields change together, or xside would be the fault.
    pos.side = BLACK;
    pos.xside = WHITE;
    pos.hashKey = computeHashKey();
    EXPECT_EQ(fault(), "the side not to move is in check");
}

TEST_F(PositionCheck, SnapshotSeesEveryChange) {
    ASSERT_TRUE(setPosition(KIWIPETE));
    PositionSnapshot s;
    takeSnapshot(s);
    EXPECT_TRUE(matchesSnapshot(s));
    ScoredMove list[MAX_MOVES];
    generateMoves(list);
    ASSERT_TRUE(makeMove(list[0].move));
    EXPECT_FALSE(matchesSnapshot(s));
    unmakeMove();
    EXPECT_TRUE(matchesSnapshot(s));
    // This direct write leaves the board and the keys alone, so the snapshot must compare fifty
    // itself to notice it.
    pos.fifty = 3;
    EXPECT_FALSE(matchesSnapshot(s));
}

}  // namespace

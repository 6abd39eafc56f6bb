#include "board/gives_check.h"

#include <gtest/gtest.h>

#include <string>

#include "../moves/moves_test_util.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "moves/movegen.h"
#include "moves/notation.h"

namespace {

std::string text(Move m) {
    char buffer[16];
    moveText(m, buffer);
    return buffer;
}

class GivesCheck : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

struct Counts {
    int moves = 0;
    int checks = 0;
    int keysChecked = 0;
};

// Every legal move of the position: the check learned from the move equals the
// full attack test, and the key computed ahead of the make is the key after it
// wherever it claims to be exact. Then one move, picked by `seed`, is played.
bool checkMovesAndPlayOne(u32& seed, Counts& counts) {
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    int legal = 0;
    for (int i = 0; i < n; ++i) {
        const u32 m = list[i].move;
        const u64 predicted = keyAfter(m);
        const u8 rightsBefore = pos.castle;
        const int epBefore = pos.epSquare;
        if (!makeMove(m)) continue;
        ++legal;
        ++counts.moves;
        const bool full = isInCheck(pos.side);
        EXPECT_EQ(learnCheckAfterMove(m), full) << text(m);
        EXPECT_EQ(pos.checkState, full ? 1 : 0);
        counts.checks += full;
        const bool special = moveFlags(m) & (MF_CASTLE | MF_EN_PASSANT | MF_PROMOTION);
        if (!special && pos.castle == rightsBefore && pos.epSquare == 0) {
            EXPECT_EQ(predicted, pos.hashKey) << text(m) << " ep before " << epBefore;
            ++counts.keysChecked;
        }
        unmakeMove();
    }
    if (legal == 0) return false;
    for (;;) {
        seed = seed * 1103515245u + 12345u;
        if (makeMove(list[(seed >> 8) % static_cast<u32>(n)].move)) return true;
    }
}

TEST_F(GivesCheck, MatchesTheFullAttackTestOnPlayedOutPositions) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        // Discovered checks on lines and diagonals, knight and pawn checks.
        "4k3/8/8/4N3/8/8/4R3/B3K2b w - - 0 1",
        "3qk3/8/2B5/8/5n2/3p4/8/R3K2R b KQ - 0 1",
        "r1bq1rk1/pp2nppp/2n1p3/3pP3/2PP4/P1PB1N2/5PPP/R1BQK2R w KQ - 1 9",
    };
    Counts counts;
    u32 seed = 2027;
    for (const char* fen : starts) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        for (int ply = 0; ply < 100 && !HasFailure(); ++ply)
            if (!checkMovesAndPlayOne(seed, counts)) break;
    }
    // The play-outs met checks and plain moves alike.
    EXPECT_GT(counts.checks, 100);
    EXPECT_GT(counts.moves - counts.checks, 1000);
    EXPECT_GT(counts.keysChecked, 1000);
}

// The bishop on e4 in front of the rook on e1: with the file open every bishop
// move uncovers the rook; with a black pawn on e7 only the two squares from
// which the bishop itself reaches e8 (c6 and g6) give check.
TEST_F(GivesCheck, DirectAndDiscovered) {
    struct Case {
        const char* fen;
        int checks;
    };
    const Case cases[] = {
        {"4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1", 13},
        {"4k3/4p3/8/8/4B3/8/8/K3R3 w - - 0 1", 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen));
        ScoredMove list[MAX_MOVES];
        const int n = generateMoves(list);
        int bishopMoves = 0;
        int checks = 0;
        for (int i = 0; i < n; ++i) {
            const u32 m = list[i].move;
            if (moveFrom(m) != 0x34) continue;  // the bishop on e4
            ASSERT_TRUE(makeMove(m));
            ++bishopMoves;
            checks += learnCheckAfterMove(m);
            EXPECT_EQ(pos.checkState != 0, isInCheck(BLACK)) << text(m);
            unmakeMove();
        }
        EXPECT_EQ(bishopMoves, 13) << c.fen;
        EXPECT_EQ(checks, c.checks) << c.fen;
    }
}

}  // namespace

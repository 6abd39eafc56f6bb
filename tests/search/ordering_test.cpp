#include "search/ordering.h"

#include "search/exchange.h"
#include "search_setup.h"

namespace {

class Ordering : public SearchTest {
protected:
    // Scores one move alone with both scorers.
    static int full(u32 m, u32 hashMove = 0) {
        ScoredMove l[1] = {{m, 0}};
        scoreMoves(l, 1, hashMove);
        return l[0].score;
    }
    static int captureScore(u32 m) {
        ScoredMove l[1] = {{m, 0}};
        scoreCaptures(l, 1);
        return l[0].score;
    }
};

TEST_F(Ordering, CaptureAndPromotionScores) {
    struct Case {
        const char* fen;
        const char* move;
        int full;
        int captures;
    };
    const Case cases[] = {
        // Knight takes bishop and bishop takes knight are even captures.
        {"4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 29679, 29679},
        {"4k3/8/8/3n4/8/1B6/8/4K3 w - - 0 1", "b3d5", 29675, 29675},
        // PxP by the even rule, the same as en passant.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 29900, 29900},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 29900, 29900},
        // The king is worth 0: its captures always win.
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 40100, 40100},
        // QxP with the pawn defended by a pawn.
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 9150, -850},
        // RxB defended once by a bishop, and undefended.
        {"4k3/8/5b2/4b3/8/8/8/4RK2 w - - 0 1", "e1e5", 9825, -175},
        {"4k3/8/8/4b3/8/8/8/4RK2 w - - 0 1", "e1e5", 9825, 40325},
        // A winning capture by piece values.
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 40400, 40400},
        // Promotions, with and without capture.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 500950, 500950},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", 500821, 500821},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1r", 500500, 500500},
    };
    for (const Case& c : cases) {
        load(c.fen);
        const u32 m = mv(c.move);
        EXPECT_EQ(full(m), c.full) << c.fen << " " << c.move;
        EXPECT_EQ(captureScore(m), c.captures) << c.fen << " " << c.move;
    }
}

TEST_F(Ordering, ExchangeValues) {
    struct Case {
        const char* fen;
        const char* move;
        int value;
    };
    const Case cases[] = {
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -850},
        {"4k3/8/5b2/4b3/8/8/8/4RK2 w - - 0 1", "e1e5", -175},
        {"4k3/8/8/4b3/8/8/8/4RK2 w - - 0 1", "e1e5", 325},
        // QxP defended by a rook; the white rook behind the queen joins: 100 - 950 + 500.
        {"3rk3/8/8/3p4/8/8/3Q4/3RK3 w - - 0 1", "d2d5", 100 - 950 + 500},
        // Without the rook behind, the queen is simply lost for the pawn.
        {"3rk3/8/8/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", -850},
        // A black rook behind the white queen joins White's list all the same.
        {"3rk3/8/8/3p4/8/8/3Q4/3rK3 w - - 0 1", "d2d5", 100 - 950 + 500},
        // The defender's x-ray: a black queen behind the defending rook recaptures again.
        {"3qk3/3r4/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400},
        // The king recaptures first (worth 0) although the second rook guards the square,
        // and taking a king gains nothing: 100 - 500.
        {"8/8/8/3pk3/8/8/3R4/3RK3 w - - 0 1", "d2d5", -400},
        // RxN, pawn takes rook, the queen behind takes the pawn: 321 - 500 + 100.
        {"4k3/8/2p5/3n4/8/8/3R4/3QK3 w - - 0 1", "d2d5", -79},
        // Undefended victim: the whole value.
        {"4k3/8/8/3n4/8/8/8/3QK3 w - - 0 1", "d1d5", 321},
    };
    for (const Case& c : cases) {
        load(c.fen);
        EXPECT_EQ(staticExchange(mv(c.move)), c.value) << c.fen << " " << c.move;
    }
}

TEST_F(Ordering, ExchangeWithMoreAttackersThanTheListsHold) {
    // Every white and black man bears on d5 or lines up behind one that does;
    // the lists and the swap list stay within their bounds.
    load("1q1r1rk1/2b1n1n1/1b1q1q2/2QpQ3/2QRQb2/1N1B1N2/6B1/3RK3 w - - 0 1");
    const int v = staticExchange(mv("c4d5"));
    EXPECT_GE(v, -950);
    EXPECT_LE(v, 950);
}

TEST_F(Ordering, QuietMoveRanks) {
    load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const u32 k1 = mv("a1a5");
    const u32 k2 = mv("h1h5");
    const u32 quiet = mv("a1a4");
    ss.killer1[0] = k1;
    ss.killer2[0] = k2;
    ss.historyScore[sq("a1")][sq("a4")] = 77;
    EXPECT_EQ(full(k1), 20000);
    EXPECT_EQ(full(k2), 10000);
    EXPECT_EQ(full(quiet), 77);
    EXPECT_EQ(full(mv("e1g1")), 4999);
    EXPECT_EQ(full(mv("e1c1")), 4998);
    // The killers of another ply do not count.
    ss.killer1[0] = ss.killer2[0] = 0;
    ss.killer1[1] = k1;
    EXPECT_EQ(full(k1), 0);
    // The quiet scorer of quiescence leaves non-captures alone.
    ScoredMove l[1] = {{quiet, 123}};
    scoreCaptures(l, 1);
    EXPECT_EQ(l[0].score, 123);

    load("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    EXPECT_EQ(full(mv("e8g8")), 4996);
    EXPECT_EQ(full(mv("e8c8")), 4992);
}

TEST_F(Ordering, HashMoveMatchesTheWholeWord) {
    load("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const u32 capture = mv("a7b8q");
    EXPECT_EQ(full(capture, capture), 1000000);
    EXPECT_EQ(full(capture, capture & 0x00FFFFFF), 501450) << "promotion byte differs";
    EXPECT_EQ(full(capture, capture & ~MOVE_CAPTURE_MASK), 501450) << "flags differ";
    const u32 quiet = mv("e1d1");
    ss.killer1[0] = quiet;
    EXPECT_EQ(full(quiet, quiet), 1000000);
}

TEST_F(Ordering, LosingCaptureOrderedBetweenKillersAndCastling) {
    load("4k3/8/2p5/3p4/8/8/8/R2QK2R w K - 0 1");
    ss.killer2[0] = mv("a1a2");
    ScoredMove l[3] = {{mv("e1g1"), 0}, {mv("d1d5"), 0}, {mv("a1a2"), 0}};
    scoreMoves(l, 3, 0);
    for (int i = 0; i < 3; ++i) pickNextMove(l, 3, i);
    EXPECT_EQ(text(l[0].move), "a1a2");
    EXPECT_EQ(text(l[1].move), "d1d5");
    EXPECT_EQ(text(l[2].move), "e1g1");
}

TEST_F(Ordering, PickNextMoveTakesTheEarliestBest) {
    ScoredMove l[4] = {{1, 5}, {2, 9}, {3, 9}, {4, 3}};
    pickNextMove(l, 4, 0);
    EXPECT_EQ(l[0].move, 2u);
    EXPECT_EQ(l[0].score, 9);
    EXPECT_EQ(l[1].move, 1u) << "swapped with the old first entry";
    EXPECT_EQ(l[1].score, 5);
    pickNextMove(l, 4, 1);
    EXPECT_EQ(l[1].move, 3u);
    pickNextMove(l, 4, 2);
    EXPECT_EQ(l[2].move, 1u);
    EXPECT_EQ(l[3].move, 4u);
    // Scores below the starting best leave the entry where it is.
    ScoredMove low[2] = {{7, -40000}, {8, -35000}};
    pickNextMove(low, 2, 0);
    EXPECT_EQ(low[0].move, 7u);
}

TEST_F(Ordering, UpdatePvCopiesTheNextLine) {
    pos.ply = 3;
    ss.pvLength[4] = 4;
    ss.pv[3][4] = 999;
    updatePv(0x1111);
    EXPECT_EQ(ss.pv[3][3], 0x1111u);
    EXPECT_EQ(ss.pv[3][4], 0u);
    EXPECT_EQ(ss.pvLength[3], 4);

    ss.pv[4][4] = 0x2222;
    ss.pv[4][5] = 0x3333;
    ss.pvLength[4] = 6;
    updatePv(0x1111);
    EXPECT_EQ(ss.pv[3][4], 0x2222u);
    EXPECT_EQ(ss.pv[3][5], 0x3333u);
    EXPECT_EQ(ss.pv[3][6], 0u);
    EXPECT_EQ(ss.pvLength[3], 6);

    pos.ply = MAX_PLY - 2;  // the deepest ply that records a line
    ss.pvLength[MAX_PLY - 1] = MAX_PLY - 1;
    updatePv(0x4444);
    EXPECT_EQ(ss.pv[MAX_PLY - 2][MAX_PLY - 2], 0x4444u);
    EXPECT_EQ(ss.pv[MAX_PLY - 2][MAX_PLY - 1], 0u);
    pos.ply = 0;
}

TEST_F(Ordering, KillersAndHistory) {
    pos.ply = 2;
    recordKiller(0x100);
    EXPECT_EQ(ss.killer1[2], 0x100u);
    EXPECT_EQ(ss.killer2[2], 0u);
    recordKiller(0x100);
    EXPECT_EQ(ss.killer1[2], 0x100u);
    EXPECT_EQ(ss.killer2[2], 0u);
    recordKiller(0x200);
    EXPECT_EQ(ss.killer1[2], 0x200u);
    EXPECT_EQ(ss.killer2[2], 0x100u);
    recordKiller(0x300 | MOVE_CAPTURE_MASK);
    recordKiller(0x300 | MOVE_PROMOTION_MASK);
    EXPECT_EQ(ss.killer1[2], 0x200u);
    EXPECT_EQ(ss.killer2[2], 0x100u);
    EXPECT_EQ(ss.killer1[1], 0u);
    pos.ply = 0;

    const u32 m = makeMoveWord(sq("e2"), sq("e4"));
    addHistory(m, 10);
    EXPECT_EQ(ss.historyScore[sq("e2")][sq("e4")], 2);
    addHistory(m, 3);
    EXPECT_EQ(ss.historyScore[sq("e2")][sq("e4")], 2);
    addHistory(m | MOVE_CAPTURE_MASK, 16);
    EXPECT_EQ(ss.historyScore[sq("e2")][sq("e4")], 6);
    ss.historyScore[sq("e2")][sq("e4")] = (1 << 30) + 5;
    addHistory(m, 252);
    EXPECT_EQ(ss.historyScore[sq("e2")][sq("e4")], (1 << 30) + 5) << "kept from overflowing";
}

TEST_F(Ordering, MoveGainAfterTheMove) {
    struct Case {
        const char* fen;
        const char* move;
        int gain;
    };
    const Case cases[] = {
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 850 + 500},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 221},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "h1h5", 0},
    };
    for (const Case& c : cases) {
        load(c.fen);
        ASSERT_TRUE(makeMove(mv(c.move)));
        EXPECT_EQ(moveGain(pos.history[pos.histCount - 1].move), c.gain) << c.fen << " " << c.move;
    }
}

TEST_F(Ordering, Reducibility) {
    load("4k3/4p3/8/3r4/4P3/8/3N4/4K3 w - - 0 1");
    const u32 quiet = mv("d2f3");
    const u32 capture = mv("e4d5");
    ASSERT_TRUE(makeMove(quiet));
    EXPECT_TRUE(isReducible(quiet));
    ss.killer2[1] = quiet;  // a killer of the child's ply
    EXPECT_FALSE(isReducible(quiet));
    ss.killer2[1] = 0;
    unmakeMove();
    ASSERT_TRUE(makeMove(capture));
    EXPECT_FALSE(isReducible(capture));
    unmakeMove();

    // A pure pawn ending, and a bare king, are never reduced.
    load("4k3/4p3/8/8/8/8/3P4/4K3 w - - 0 1");
    u32 m = mv("e1f1");
    ASSERT_TRUE(makeMove(m));
    EXPECT_FALSE(isReducible(m));
    load("4k3/8/8/8/8/8/3P4/3NK3 w - - 0 1");
    m = mv("d1f2");
    ASSERT_TRUE(makeMove(m));
    EXPECT_FALSE(isReducible(m));
}

}  // namespace

#include "search/pvs.h"

#include "eval/evaluate.h"
#include "search/clock/clock.h"
#include "search/extension.h"
#include "search_setup.h"

namespace {

using Pvs = SearchTest;

TEST_F(Pvs, MateDistanceCutsAtOnce) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    pos.ply = 3;
    EXPECT_EQ(searchNode(9997, 9998, 8, true, false), 9997);
    EXPECT_EQ(ss.nodes, 0u);
    EXPECT_EQ(ss.pvLength[3], 3);
    pos.ply = 0;
}

TEST_F(Pvs, RepetitionIsADrawBelowTheRootOnly) {
    // Rd8 mates at once, but the position has occurred before.
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    for (const char* m : {"g1h1", "g8h8", "h1g1", "h8g8"}) ASSERT_TRUE(makeMove(mv(m)));
    ASSERT_EQ(pos.ply, 4);
    EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), 0);
    pos.ply = 0;
    EXPECT_GE(searchNode(-30000, 30000, 8, true, false), MATE_BOUND) << "the root position itself";
}

TEST_F(Pvs, FiftyMovesDrawUnlessTheSideToMoveIsMated) {
    struct Case {
        const char* fen;
        int score;  // at ply 1
    };
    const Case cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 100 80", 1 - MATE_SCORE},  // mated with the hundredth half-move
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 99 80", 1 - MATE_SCORE},
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 150 80", 1 - MATE_SCORE},
        {"7k/6Q1/8/6K1/8/8/8/8 b - - 100 80", 0},  // in check, but Kxg7
        {"7k/8/6K1/8/8/8/8/6Q1 b - - 100 80", 0},  // not in check, and White mates next
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 100 80", 0},  // stalemate
    };
    for (const Case& c : cases) {
        load(c.fen);
        pos.ply = 1;
        EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), c.score) << c.fen;
        EXPECT_EQ(pos.histCount, 0) << c.fen;
    }
    pos.ply = 0;
}

TEST_F(Pvs, CheckmateAndStalemateScores) {
    load("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    pos.ply = 5;
    EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), -9995);
    load("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    pos.ply = 2;
    EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), 0);
    EXPECT_EQ(ss.ttStores, 0u);
    EXPECT_FALSE(ttFind()) << "a stalemate stores nothing";
    pos.ply = 0;
}

TEST_F(Pvs, ExactTableEntryEndsShallowerSearchesOnly) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    const u32 hashMove = mv("f1b5");
    ttStore(12, 35, BOUND_EXACT, hashMove);
    pos.ply = 1;
    EXPECT_EQ(searchNode(-100, 100, 12, true, false), 35);
    EXPECT_EQ(searchNode(-100, 100, 8, true, false), 35);
    EXPECT_EQ(ss.nodes, 0u);
    searchNode(-100, 100, 16, true, false);
    EXPECT_GT(ss.nodes, 0u) << "searched, the entry only supplies the first move";
    pos.ply = 0;
}

TEST_F(Pvs, BoundsOfTableEntries) {
    load("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    pos.ply = 1;
    ttStore(12, -40, BOUND_UPPER, 0);
    EXPECT_EQ(searchNode(-30, 30, 12, true, false), -30) << "upper bound at or below alpha";
    ttStore(12, 60, BOUND_LOWER, 0);
    EXPECT_EQ(searchNode(-30, 30, 12, true, false), 60) << "lower bound at or above beta, fail-soft";
    EXPECT_EQ(ss.nodes, 0u);
    pos.ply = 0;
}

TEST_F(Pvs, StopsAtTheLastPly) {
    load("4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1");
    pos.ply = MAX_PLY - 1;
    EXPECT_EQ(searchNode(-30000, 30000, 40, true, false), evaluate());
    EXPECT_EQ(ss.nodes, 0u);
    pos.ply = 0;
}

TEST_F(Pvs, LeavesThePositionAsItWas) {
    load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const u64 key = pos.hashKey;
    pos.ply = 1;
    searchNode(-30000, 30000, 16, true, true);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.histCount, 0);
    EXPECT_EQ(pos.ply, 1);
    pos.ply = 0;
}

TEST_F(Pvs, StoppedSearchReturnsZeroAndLeavesThePosition) {
    load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const u64 key = pos.hashKey;
    activeLimits.noTimeLimit = false;
    activeLimits.timeBudgetMs = 0;  // the first poll stops the search
    searchStartMs = nowMs();
    pos.ply = 1;
    ss.nodes = 1;
    EXPECT_EQ(searchNode(-30000, 30000, 40, true, false), 0);
    EXPECT_TRUE(ss.stop);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.histCount, 0);
    EXPECT_LT(ss.nodes, 9000u) << "ends soon after the poll at 8192 nodes";
    pos.ply = 0;
}

// What a move's searches give from a freshly set position with the move made, a
// cleared table and a cleared search state: the score and the number of nodes they
// took. (The position is set again each time: unmaking a capture puts the piece back
// at the head of its list, which changes the order of generated moves.)
struct Searched {
    int score;
    u64 nodes;
};

// A move after the first, searched by hand: a null window at depth first, at full
// depth too when first is shallower and the score beats alpha, then the full window
// when the score lands inside it.
int searchedByHand(int alpha, int beta, int first, int full) {
    int s = -searchNode(-alpha - 1, -alpha, first, true, false);
    if (first != full && s > alpha) s = -searchNode(-alpha - 1, -alpha, full, true, false);
    if (s > alpha && s < beta) s = -searchNode(-beta, -alpha, full, true, false);
    return s;
}

class LateMove : public SearchTest {
protected:
    template <typename F>
    Searched afterMove(const char* fen, const char* move, F f) {
        load(fen);
        const u32 m = mv(move);
        EXPECT_TRUE(makeMove(m));
        EXPECT_EQ(pos.ply, 1);
        ttClear();
        pawnHashClear();
        searchStateReset(ss);
        const int s = f(m, classifyMove(m, sideToMoveInCheck()));
        unmakeMove();
        pos.ply = 0;
        return {s, ss.nodes};
    }
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(LateMove, QuietMovesAreSearchedAPlyShallowerFirst) {
    struct Case {
        int alpha, beta, depth;
        bool late;
        int first, full;  // depths of the hand search that must give the same
    };
    const Case cases[] = {
        {500, 501, 12, true, 4, 8},    // the reduced search fails low: nothing more
        {-500, 500, 12, true, 4, 8},   // it beats alpha: full depth, then the full window
        {-500, 500, 12, false, 8, 8},  // not late: no reduction
        {500, 501, 12, false, 8, 8},  {-500, 500, 8, true, 4, 4},  // two plies deep: too shallow to reduce
    };
    for (const Case& c : cases) {
        const Searched got = afterMove(START, "a2a3", [&](u32 m, MoveClass mc) {
            EXPECT_TRUE(mc.quiet);
            EXPECT_EQ(mc.ext, 0);
            return searchLaterMove(m, mc, 0, c.alpha, c.beta, c.depth, c.late);
        });
        const Searched want = afterMove(
            START, "a2a3", [&](u32, MoveClass) { return searchedByHand(c.alpha, c.beta, c.first, c.full); });
        EXPECT_EQ(got.score, want.score) << c.alpha << " " << c.depth << " " << c.late;
        EXPECT_EQ(got.nodes, want.nodes) << c.alpha << " " << c.depth << " " << c.late;
    }
    // The reduction shows: the same move costs fewer nodes searched late.
    const Searched late = afterMove(
        START, "a2a3", [](u32 m, MoveClass mc) { return searchLaterMove(m, mc, 0, 500, 501, 12, true); });
    const Searched early = afterMove(
        START, "a2a3", [](u32 m, MoveClass mc) { return searchLaterMove(m, mc, 0, 500, 501, 12, false); });
    EXPECT_LT(late.nodes, early.nodes);
}

TEST_F(LateMove, NothingIsReducedInCheckNorForCapturesAndChecks) {
    struct Case {
        const char* fen;
        const char* move;
        int checkExt;
    };
    const Case cases[] = {
        {START, "a2a3", 4},  // the node's side was in check: its moves are extended
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", 0},  // a capture
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", 0},                                 // a check
    };
    for (const Case& c : cases) {
        const int full = 12 + c.checkExt - 4;
        const Searched got = afterMove(c.fen, c.move, [&](u32 m, MoveClass mc) {
            return searchLaterMove(m, mc, c.checkExt, -500, 500, 12, true);
        });
        const Searched want =
            afterMove(c.fen, c.move, [&](u32, MoveClass) { return searchedByHand(-500, 500, full, full); });
        EXPECT_EQ(got.score, want.score) << c.move;
        EXPECT_EQ(got.nodes, want.nodes) << c.move;
    }
}

}  // namespace

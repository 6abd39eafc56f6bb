/*
 * Checks the legal-move counter, the commands that print its results and the check on the evasion
 * generator, against fixed node counts and exact output text. A test sets the global position from
 * a FEN, allocates the hash table where it calls the counter directly, counts, and frees the
 * table. The printing commands run inside a stdout capture, so their text can be compared whole or
 * by its ends. The position, the hash table, the pawn counters and the switch that makes
 * allocation fail are globals shared by the tests, so a test that changes one has to put it back
 * or set it anew before relying on it.
 */
#include "moves/perft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/makemove.h"
#include "moves/movegen.h"
#include "moves_test_util.h"

namespace {

class Perft : public testing::Test {
protected:
    // GoogleTest calls this once for each suite, before its first test. PerftDeep inherits it, so
    // a run with both suites builds the tables twice.
    static void SetUpTestSuite() { buildTables(); }
    // A failed ASSERT leaves a test at once. Clearing the switch here keeps later tests able to
    // allocate even when the allocation test stops halfway.
    void TearDown() override { perftHashRefuseAlloc = false; }
};

// One row of expected results. The nodes are the positions reached at exactly this depth, not the
// sum over the shallower plies.
struct Count {
    const char* fen;
    int depth;
    u64 nodes;
};

constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* PROMOTIONS = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr const char* TALKCHESS = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* MIDDLEGAME = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
// In check, with an en-passant capture on offer that does not answer the check.
constexpr const char* EP_IN_CHECK_FENS[] = {
    "8/1K5r/3p4/1Pp5/1R3p1k/8/4P1P1/8 w - c6 0 3",
    "3B4/8/8/k7/2Pp4/8/8/4K3 b - c3 0 1",
};

// Counts one position with a table of its own, so no entry is carried from one row to the next.
// The function returns a value, which rules out the ASSERT macros (they return void); a bad FEN or
// a failed allocation is recorded and the count runs anyway.
u64 hashedCount(const char* fen, int depth) {
    EXPECT_TRUE(setPosition(fen)) << fen;
    EXPECT_TRUE(perftHashAlloc());
    testing::internal::CaptureStdout();
    const u64 n = perftHashed(depth);
    const std::string out = testing::internal::GetCapturedStdout();
    perftHashFree();
    // The generators agree everywhere in these trees: the self-check stays silent.
    EXPECT_EQ(out, "") << fen << " depth " << depth;
    return n;
}

// Checks each row by the hashed count and, for small trees, again by perftStats, which must reach
// the same number. A failed ASSERT returns from this helper only: the remaining rows are skipped,
// but the calling test would go on.
void expectCounts(const Count* counts, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const Count& c = counts[i];
        EXPECT_EQ(hashedCount(c.fen, c.depth), c.nodes) << c.fen << " depth " << c.depth;
        ASSERT_TRUE(setPosition(c.fen));
        u64 a = 0, b = 0, e = 0, p = 0;
        // Keeps the second count to small trees: 97862 nodes are counted again, 197281 are not.
        // All the rows of PerftDeep lie above the limit, so they get the hashed count alone.
        if (c.nodes < 100000) {
            EXPECT_EQ(perftStats(c.depth, a, b, e, p), c.nodes) << c.fen;
        }
    }
}

TEST_F(Perft, StandardPositionsShallow) {
    const Count counts[] = {
        {START_FEN, 1, 20},
        {START_FEN, 2, 400},
        {START_FEN, 3, 8902},
        {START_FEN, 4, 197281},
        {KIWIPETE, 1, 48},
        {KIWIPETE, 2, 2039},
        {KIWIPETE, 3, 97862},
        {ENDGAME, 1, 14},
        {ENDGAME, 3, 2812},
        {ENDGAME, 4, 43238},
        {PROMOTIONS, 1, 6},
        {PROMOTIONS, 3, 9467},
        {TALKCHESS, 1, 44},
        {TALKCHESS, 3, 62379},
        {MIDDLEGAME, 1, 46},
        {MIDDLEGAME, 3, 89890},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3, 9483},
    };
    expectCounts(counts, std::size(counts));
}

// The published deep counts (a few seconds in a debug build; skip with ctest -E PerftDeep).
class PerftDeep : public Perft {};

TEST_F(PerftDeep, StandardPositions) {
    const Count counts[] = {
        {START_FEN, 5, 4865609}, {KIWIPETE, 4, 4085603},  {ENDGAME, 5, 674624},
        {PROMOTIONS, 4, 422333}, {TALKCHESS, 4, 2103487}, {MIDDLEGAME, 4, 3894594},
    };
    expectCounts(counts, std::size(counts));
}

// The return value and the totals follow different rules. The return value counts the last ply
// only, here 97862, while the totals add up the moves of all plies: 8 + 351 + 17102 = 17461
// captures. The sums are written out ply by ply so that a failure can be traced to one depth.
TEST_F(Perft, StatsCountMovesAtEveryPly) {
    ASSERT_TRUE(setPosition(KIWIPETE));
    u64 castles = 0, captures = 0, ep = 0, promotions = 0;
    EXPECT_EQ(perftStats(3, castles, captures, ep, promotions), 97862u);
    EXPECT_EQ(captures, 8u + 351u + 17102u);
    EXPECT_EQ(ep, 0u + 1u + 45u);
    EXPECT_EQ(castles, 2u + 91u + 3162u);
    EXPECT_EQ(promotions, 0u);
    ASSERT_TRUE(setPosition(PROMOTIONS));
    castles = captures = ep = promotions = 0;
    EXPECT_EQ(perftStats(2, castles, captures, ep, promotions), 264u);
    EXPECT_EQ(captures, 0u + 87u);
    EXPECT_EQ(castles, 0u + 6u);
    EXPECT_EQ(promotions, 0u + 48u);
}

// Runs a command and returns what it printed. The parameter type picks the overload taking just a
// depth; perft and divide also have one taking a thread count. GoogleTest allows one stdout
// capture at a time, so this must not be called while another is open.
std::string captured(void (*command)(int), int depth) {
    testing::internal::CaptureStdout();
    command(depth);
    return testing::internal::GetCapturedStdout();
}

TEST_F(Perft, PerftOutput) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_EQ(captured(perft, 3),
              "\n-----------------------\n depth   nodes \n-----------------------\n"
              "     1   20\n     2   400\n     3   8902\n-----------------------\n");
    // The command allocates and frees its own table, so none may be left behind. At depth 0 it
    // prints the heading and the closing line with no row between them.
    EXPECT_EQ(perftHash, nullptr);
    EXPECT_EQ(captured(perft, 0),
              "\n-----------------------\n depth   nodes \n-----------------------\n"
              "-----------------------\n");
}

TEST_F(Perft, DivideOutput) {
    ASSERT_TRUE(setPosition(START_FEN));
    // The rows come in the order the generator yields the moves, with no sorting. A change in
    // generation order therefore breaks this test although the counts stay right.
    const char* moves[] = {"h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3", "e2e4", "d2d3", "d2d4",
                           "c2c3", "c2c4", "b2b3", "b2b4", "a2a3", "a2a4", "g1f3", "g1h3", "b1a3", "b1c3"};
    std::string expected;
    for (const char* m : moves) expected += std::string(m) + " 1\n";
    EXPECT_EQ(captured(divide, 1), expected + "\nNodes: 20\nMoves: 20\n\n");
    EXPECT_EQ(captured(divide, 0), "");
    const std::string two = captured(divide, 2);
    // Ten characters cover the whole first row, its newline and the start of the second row. Each
    // of the 20 first moves has 20 replies, which gives the 400 nodes checked next.
    EXPECT_EQ(two.substr(0, 10), "h2h3 20\nh2");
    EXPECT_NE(two.find("\nNodes: 400\nMoves: 20\n\n"), std::string::npos);
    EXPECT_EQ(currentFen(), START_FEN);
}

TEST_F(Perft, PawnDivideOutput) {
    ASSERT_TRUE(setPosition(START_FEN));
    const std::string out = captured(pawnDivide, 1);
    EXPECT_EQ(out.substr(0, 7), "h2h3 1\n");
    // The expected tail is 52 characters long, newlines included. A change to its wording, or to
    // the number of digits in a figure, has to change the 52 too.
    EXPECT_EQ(out.substr(out.size() - 52), "\nNodes: 20\nMoves: 20\nPawnHits: 0\nPawnCollisions: 0\n\n");
    EXPECT_EQ(captured(pawnDivide, 0), "");
    // Transpositions within the tree hit the table with the same pawns.
    const std::string four = captured(pawnDivide, 4);
    EXPECT_NE(four.find("\nNodes: 197281\nMoves: 20\nPawnHits: "), std::string::npos);
    EXPECT_GT(pawnHits, 0);
    EXPECT_EQ(pawnCollisions, 0);
    // The command leaves its counters standing after it returns, so the printed figure can be
    // compared with the global itself. The number of hits is not fixed here, only that there are
    // some.
    EXPECT_NE(four.find(std::string("PawnHits: ") + std::to_string(pawnHits) + "\nPawnCollisions: 0\n\n"),
              std::string::npos);
}

TEST_F(Perft, XperftOutput) {
    ASSERT_TRUE(setPosition(START_FEN));
    const std::string dashes = "--------------------------------------------------------------------\n";
    EXPECT_EQ(captured(xperft, 3),
              "\n" + dashes + " depth           nodes     captures     e.p.    castles  promotions\n" +
                  dashes +
                  "     1              20            0        0          0           0\n"
                  "     2             400            0        0          0           0\n"
                  "     3            8902           34        0          0           0\n" +
                  dashes);
    // Captures in a row are summed over the plies so far: 1610 is the 34 of the third ply plus
    // 1576 on the fourth. The node column is for the last ply alone.
    const std::string four = captured(xperft, 4);
    EXPECT_NE(four.find("     4          197281         1610        0          0           0\n"),
              std::string::npos);
}

// White is mated, so the root has no moves. Every depth must then count 0, rather than 1 for the
// root itself, and divide prints its totals with no move rows.
TEST_F(Perft, CheckmatedSideCountsNothing) {
    ASSERT_TRUE(setPosition("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"));
    EXPECT_EQ(captured(perft, 2),
              "\n-----------------------\n depth   nodes \n-----------------------\n"
              "     1   0\n     2   0\n-----------------------\n");
    EXPECT_EQ(captured(divide, 3), "\nNodes: 0\nMoves: 0\n\n");
}

TEST_F(Perft, EnPassantThatLeavesCheckIsNoFalseAlarm) {
    for (const char* fen : EP_IN_CHECK_FENS) {
        ASSERT_TRUE(setPosition(fen));
        ScoredMove evasions[MAX_MOVES];
        const int evasionCount = generateEvasions(evasions);
        ScoredMove legal[MAX_MOVES];
        const int legalCount = countLegalMoves(legal);
        // The evasion list holds the en-passant capture, which make refuses.
        ASSERT_EQ(evasionCount, legalCount + 1) << fen;
        const std::string out = captured(divide, 1);
        // At depth 1 each legal move is one node, so both totals equal the legal count. If the
        // refused en-passant capture were counted, they would be one too high.
        const std::string tail =
            "\nNodes: " + std::to_string(legalCount) + "\nMoves: " + std::to_string(legalCount) + "\n\n";
        // Stops before the subtraction below, which is unsigned and would wrap round to a huge
        // offset if the output were shorter than the tail.
        ASSERT_GE(out.size(), tail.size()) << fen;
        EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << fen;
        EXPECT_EQ(out.find("error"), std::string::npos) << fen << "\n" << out;
        EXPECT_EQ(currentFen(), fen);
    }
    // The bishop on d8 checks along c7 and b6 to a5. That rules out b6, the c4 pawn guards b5, and
    // taking on c3 leaves the bishop's line open, so three king moves remain of the four listed
    // evasions.
    ASSERT_TRUE(setPosition(EP_IN_CHECK_FENS[1]));
    EXPECT_EQ(captured(divide, 1), "a5a6 1\na5a4 1\na5b4 1\n\nNodes: 3\nMoves: 3\n\n");
}

// These trees pass through checks with an en-passant capture on offer that does
// not answer them (two of them at depth 5, 31 at depth 6).
TEST_F(Perft, NoFalseAlarmsInTheEndgameTree) {
    ASSERT_TRUE(setPosition(ENDGAME));
    EXPECT_EQ(captured(perft, 5),
              "\n-----------------------\n depth   nodes \n-----------------------\n"
              "     1   14\n     2   191\n     3   2812\n     4   43238\n     5   674624\n"
              "-----------------------\n");
}

TEST_F(PerftDeep, NoFalseAlarmsInTheEndgameTree) {
    ASSERT_TRUE(setPosition(ENDGAME));
    const std::string out = captured(perft, 6);
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    EXPECT_NE(out.find("     5   674624\n     6   11030083\n"), std::string::npos) << out;
}

// A deliberately broken evasion generator: the real one with a fault put in.
enum class Fault { None, DropFirstLegal, DuplicateInPlaceOfLegal, AddRefusedMove };

// Fills the list with the real evasions, finds the first two legal ones by trying each move on the
// board, then applies the fault. The position must already be set, and the list needs room for one
// entry more than the generator writes, because AddRefusedMove appends.
int brokenEvasions(ScoredMove* list, Fault fault) {
    int count = generateEvasions(list);
    auto isLegal = [](u32 m) {
        // A refused makeMove has already left the position as it was, so only a move that was
        // accepted is taken back.
        if (!makeMove(m)) return false;
        unmakeMove();
        return true;
    };
    int first = -1, second = -1;
    for (int i = 0; i < count; ++i)
        if (isLegal(list[i].move)) {
            if (first < 0)
                first = i;
            else if (second < 0)
                second = i;
        }
    switch (fault) {
        case Fault::None:
            break;
        case Fault::DropFirstLegal:
            if (first >= 0) {
                for (int i = first; i + 1 < count; ++i) list[i] = list[i + 1];
                --count;
            }
            break;
        case Fault::DuplicateInPlaceOfLegal:  // same count, one move twice, one missing
            // Needs two legal moves; with fewer, the list stays as generated and holds no fault.
            // The count does not change, so comparing counts alone could not find this one.
            if (second >= 0) list[second] = list[first];
            break;
        case Fault::AddRefusedMove:  // a king step that make refuses
            // Adding 1 to the king's square gives the next file, here a5 to b5. This is a refused
            // move only because b5 is guarded, so a new row using this fault needs a king whose
            // neighbour on that side is also forbidden.
            list[count].move = makeMoveWord(kingSquare(pos.side), kingSquare(pos.side) + 1);
            list[count++].score = 0;
            break;
    }
    return count;
}

TEST_F(Perft, SelfCheckCatchesABrokenEvasionGenerator) {
    // Each position used with a duplicate must offer at least two legal evasions. The one with the
    // queen on d2 has exactly two: the king takes the queen or steps to f1.
    struct Case {
        const char* fen;
        Fault fault;
        bool agree;
    };
    // A fault that drops a legal evasion, or puts one move twice in place of
    // another (the count stays right), is reported; a move that make refuses, as
    // the en-passant captures in check are, is not a disagreement.
    const Case cases[] = {
        {EP_IN_CHECK_FENS[0], Fault::None, true},
        {EP_IN_CHECK_FENS[1], Fault::None, true},
        {"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", Fault::None, true},
        {EP_IN_CHECK_FENS[0], Fault::DropFirstLegal, false},
        {EP_IN_CHECK_FENS[1], Fault::DropFirstLegal, false},
        {EP_IN_CHECK_FENS[0], Fault::DuplicateInPlaceOfLegal, false},
        {EP_IN_CHECK_FENS[1], Fault::DuplicateInPlaceOfLegal, false},
        {"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", Fault::DropFirstLegal, false},
        {"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", Fault::DuplicateInPlaceOfLegal, false},
        {EP_IN_CHECK_FENS[1], Fault::AddRefusedMove, true},  // a5b5: the c4 pawn guards b5
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        ASSERT_TRUE(sideToMoveInCheck()) << c.fen;
        ScoredMove list[MAX_MOVES];
        const int count = brokenEvasions(list, c.fault);
        testing::internal::CaptureStdout();
        const bool agree = checkEvasions(list, count);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(agree, c.agree) << c.fen << " fault " << static_cast<int>(c.fault);
        // Agreement prints nothing; a disagreement prints the FEN of the position. The FEN and the
        // history count checked after it show that the moves tried during the check were all taken
        // back.
        EXPECT_EQ(out, c.agree ? "" : std::string("error: \n ") + c.fen + " \n") << c.fen;
        EXPECT_EQ(currentFen(), c.fen);
        EXPECT_EQ(pos.histCount, 0);
    }
}

TEST_F(Perft, AllocationFailureCountsNothing) {
    ASSERT_TRUE(setPosition(START_FEN));
    perftHashRefuseAlloc = true;
    EXPECT_FALSE(perftHashAlloc());
    EXPECT_EQ(perftHash, nullptr);
    EXPECT_EQ(captured(perft, 3), "not enough memory.\n\n");
    EXPECT_EQ(captured(divide, 3), "not enough memory.\n\n");
    EXPECT_EQ(captured(pawnDivide, 3), "not enough memory.\n\n");
    // Without a table the counter still counts right.
    EXPECT_EQ(perftHashProbe(3), 0u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(perftHashed(3), 8902u);
    testing::internal::GetCapturedStdout();
    // Cleared here and not left to TearDown, because the rest of the test needs an allocation that
    // succeeds, and does so without printing.
    perftHashRefuseAlloc = false;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(perftHashAlloc());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    perftHashFree();
    EXPECT_EQ(perftHash, nullptr);
}

TEST_F(Perft, HashProbeAndStore) {
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(perftHashAlloc());
    // The counters are globals and may still hold figures from an earlier test.
    pawnHits = pawnCollisions = 0;
    EXPECT_EQ(perftHashProbe(2), 0u);
    EXPECT_EQ(pawnHits, 0);
    perftHashStore(2, 400);
    EXPECT_EQ(perftHashProbe(2), 400u);
    EXPECT_EQ(perftHashProbe(3), 0u);  // same key, other depth
    // Both probes made since the store count as hits, also the one that found no count for its
    // depth: the pawn keys are compared whenever the position's key matches.
    EXPECT_EQ(pawnHits, 2);
    // A key match with another pawn key still returns the count, as a collision.
    pos.pawnKey ^= 1;
    EXPECT_EQ(perftHashProbe(2), 400u);
    EXPECT_EQ(pawnCollisions, 1);
    // Flipping the same bit again restores the pawn key, so the global position is consistent once
    // more.
    pos.pawnKey ^= 1;
    perftHashFree();
}

TEST_F(Perft, CountLegalMoves) {
    ASSERT_TRUE(setPosition("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"));
    ScoredMove legal[MAX_MOVES];
    const int n = countLegalMoves(legal);
    // The rook on e7 pins the knight, so only king moves are left, in generation order. The empty
    // history shows that each move tried was taken back.
    EXPECT_EQ(texts(legal, n), (std::vector<std::string>{"e1f1", "e1d1", "e1d2", "e1f2"}));
    EXPECT_EQ(pos.histCount, 0);
}

}  // namespace

namespace {

// Counted on several threads, every count is the one thread's, and the Position
// the count started from is left as it was set up.
TEST_F(Perft, ThreadsCountTheSame) {
    struct Case {
        const char* fen;
        int depth;
        u64 nodes;
    };
    const Case cases[] = {
        {START_FEN, 5, 4865609},
        {KIWIPETE, 4, 4085603},
        {ENDGAME, 5, 674624},
        {PROMOTIONS, 4, 422333},
        {TALKCHESS, 4, 2103487},
        {EP_IN_CHECK_FENS[0], 4, 0},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen));
        ASSERT_TRUE(perftHashAlloc());
        const u64 one = perftHashed(c.depth);
        perftHashFree();
        // A 0 in the table means that no count is checked here; such a row only compares the
        // threaded counts with the single-threaded one.
        if (c.nodes != 0) {
            EXPECT_EQ(one, c.nodes) << c.fen;
        }
        for (const int threads : {2, 3, 8}) {
            ASSERT_TRUE(setPosition(c.fen));
            ASSERT_TRUE(perftHashAlloc());
            testing::internal::CaptureStdout();
            EXPECT_EQ(perftHashedThreads(c.depth, threads), one) << c.fen << " threads " << threads;
            // Counted again, the root's count comes from the table.
            EXPECT_EQ(perftHashedThreads(c.depth, threads), one) << c.fen << " threads " << threads;
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.fen;
            perftHashFree();
            EXPECT_EQ(currentFen(), c.fen);
            EXPECT_EQ(pos.histCount, 0);
        }
    }
}

TEST_F(Perft, ThreadedPerftAndDividePrintTheSameRows) {
    const char* fens[] = {START_FEN, KIWIPETE, EP_IN_CHECK_FENS[1],
                          "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"};
    for (const char* fen : fens) {
        ASSERT_TRUE(setPosition(fen));
        testing::internal::CaptureStdout();
        perft(4, 1);
        // (Counting on one thread leaves the piece lists in another order, and
        // the rows of a divide follow that order: each count starts afresh.)
        ASSERT_TRUE(setPosition(fen));
        divide(4, 1);
        const std::string one = testing::internal::GetCapturedStdout();
        for (const int threads : {2, 7}) {
            ASSERT_TRUE(setPosition(fen));
            testing::internal::CaptureStdout();
            perft(4, threads);
            ASSERT_TRUE(setPosition(fen));
            divide(4, threads);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), one) << fen << " threads " << threads;
            EXPECT_EQ(perftHash, nullptr);
        }
    }
}

// The depths of the counts the table holds, entry by entry (empty entries left out).
std::vector<int> depthsInTable() {
    std::vector<int> found;
    for (int i = 0; i < PERFT_HASH_ENTRIES; ++i) {
        const PerftHashEntry& e = perftHash[i];
        // The check word is the position's key XORed with the other three words, so XORing them
        // again gives the key back. An entry never written is all zero and gives 0.
        if ((e.check ^ e.count ^ e.depth ^ e.pawnKey) != 0) found.push_back(static_cast<int>(e.depth));
    }
    // std::unique drops only equal neighbours, so the depths have to be sorted first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Counted on threads, the counts of one ply stay out of the shared table (they
// cost less to count again than to fetch); on one thread every depth is stored.
TEST_F(Perft, ThreadsStoreNoOnePlyCounts) {
    for (const char* fen : {START_FEN, KIWIPETE, EP_IN_CHECK_FENS[0]}) {
        ASSERT_TRUE(setPosition(fen));
        ASSERT_TRUE(perftHashAlloc());
        testing::internal::CaptureStdout();  // the evasion check's report
        const u64 one = perftHashed(4);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(depthsInTable(), (std::vector<int>{1, 2, 3, 4})) << fen;
        perftHashFree();
        for (const int depth : {3, 4}) {
            ASSERT_TRUE(setPosition(fen));
            ASSERT_TRUE(perftHashAlloc());
            testing::internal::CaptureStdout();
            const u64 threaded = perftHashedThreads(depth, 3);
            testing::internal::GetCapturedStdout();
            // The single-threaded count was made at depth 4 and can be compared only there. The
            // run at depth 3 is for the stored depths, which must be 2 and 3.
            if (depth == 4) {
                EXPECT_EQ(threaded, one) << fen;
            }
            std::vector<int> stored;
            for (int d = 2; d <= depth; ++d) stored.push_back(d);
            EXPECT_EQ(depthsInTable(), stored) << fen << " depth " << depth;
            perftHashFree();
        }
    }
}

// A half-written entry: the words of two stores mixed. The key it gives back is
// no position's, so the probe finds nothing.
TEST_F(Perft, HalfWrittenEntryIsNoEntry) {
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(perftHashAlloc());
    perftHashStore(3, 8902);
    // The slot is the key modulo the table size. This is a reference into the table, so the writes
    // below change the live entry, while the copy after it keeps the intact words.
    PerftHashEntry& e = perftHash[pos.hashKey % PERFT_HASH_ENTRIES];
    const PerftHashEntry whole = e;
    EXPECT_EQ(perftHashProbe(3), 8902u);
    // The key read back is now off by 8902 XOR 9000, which is 494, so it no longer matches the
    // position.
    e.count = 9000;  // the count of another store, the rest of this one
    EXPECT_EQ(perftHashProbe(3), 0u);
    e = whole;
    // Changing 3 to 4 puts the key off by 7. The probe for depth 4 must fail too, although the
    // entry now names that depth.
    e.depth = 4;
    EXPECT_EQ(perftHashProbe(4), 0u);
    EXPECT_EQ(perftHashProbe(3), 0u);
    e = whole;
    EXPECT_EQ(perftHashProbe(3), 8902u);
    perftHashFree();
}

}  // namespace

/*
 * Checks the move generators against written-out lists and against makeMove. The tests load a FEN
 * into the global pos, let a generator fill the fixture's list, and compare the move words or
 * their text, often in exact order, so a change of generation order fails here even when the set
 * of moves is right. Generated moves need not be legal: makeMove has the last word on castling
 * through an attacked square and on some en-passant captures. Random games then compare the
 * evasions with the legal moves wherever the side to move is in check.
 */
#include "moves/movegen.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "board/makemove.h"
#include "moves/perft.h"
#include "moves_test_util.h"

namespace {

using Texts = std::vector<std::string>;

class MoveGen : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
    // Each generator call writes from the start of the list again, so a result must be checked
    // before the next call in the same test.
    ScoredMove list[MAX_MOVES];
};

TEST_F(MoveGen, InitialPositionOrder) {
    ASSERT_TRUE(setPosition(START_FEN));
    const int count = generateMoves(list);
    // Pawns come first, from the h-file to the a-file with the single step before the double, then
    // the knights, each in its fixed order of targets.
    EXPECT_EQ(texts(list, count),
              (Texts{"h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3", "e2e4", "d2d3", "d2d4",
                     "c2c3", "c2c4", "b2b3", "b2b4", "a2a3", "a2a4", "g1f3", "g1h3", "b1a3", "b1c3"}));
    for (int i = 0; i < count; ++i) EXPECT_EQ(list[i].score, 0);
    EXPECT_EQ(generateCaptures(list), 0);
}

TEST_F(MoveGen, PromotionCapturesBeforePushes) {
    ASSERT_TRUE(setPosition("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
    const int count = generateMoves(list);
    ASSERT_GE(count, 8);
    // Queen, rook, bishop, knight by piece code. The flags 0x60 mark a promotion that captures,
    // 0x40 one that does not.
    const int kinds[4] = {5, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].move, makeMoveWord(sq("b7"), sq("a8"), 0x60, kinds[i]));
        EXPECT_EQ(list[i + 4].move, makeMoveWord(sq("b7"), sq("b8"), 0x40, kinds[i]));
    }
    // The captures generator keeps all eight, in the same order.
    ASSERT_EQ(generateCaptures(list), 8);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i + 4].move, makeMoveWord(sq("b7"), sq("b8"), 0x40, kinds[i]));
}

TEST_F(MoveGen, BlackPawnOrder) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/1p6/R1N1K3 b - - 0 1"));
    const int count = generateMoves(list);
    const Texts all = texts(list, count);
    // -15 (c1) before -17 (a1), then the pushes.
    const Texts expected = {"b2c1Q", "b2c1R", "b2c1B", "b2c1N", "b2a1Q", "b2a1R",
                            "b2a1B", "b2a1N", "b2b1Q", "b2b1R", "b2b1B", "b2b1N"};
    // Only the first twelve entries are compared, as the king's moves follow them.
    EXPECT_EQ(Texts(all.begin(), all.begin() + 12), expected);
    // Black's codes lie 8 above White's, so its queen is 8 + 5 = 13.
    EXPECT_EQ(list[0].move >> 24, 13u);
}

TEST_F(MoveGen, CastlingOnRightsAndEmptySquares) {
    // f1 attacked by the bishop on c4: generated, but make refuses it.
    ASSERT_TRUE(setPosition("4k3/8/8/8/2b5/8/8/4K2R w K - 0 1"));
    int count = generateMoves(list);
    // From 4 (e1) to 6 (g1). The flags 0x81 join the castle flag 0x80 with the right being used,
    // here 1; the other three castlings carry 2, 4 and 8.
    const u32 castle = makeMoveWord(4, 6, 0x81);
    EXPECT_EQ(list[count - 1].move, castle);
    const u64 key = pos.hashKey;
    const std::string fen = currentFen();
    // A refused make must leave no trace: no history entry, the same key and FEN, and the rook
    // back on h1, which is cell 7.
    EXPECT_FALSE(makeMove(castle));
    EXPECT_EQ(pos.histCount, 0);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(currentFen(), fen);
    EXPECT_EQ(cell(7), WHITE * 8 + ROOK);

    // Both sides, all four castlings, king side first.
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    count = generateMoves(list);
    EXPECT_EQ(list[count - 2].move, makeMoveWord(4, 6, 0x81));
    EXPECT_EQ(list[count - 1].move, makeMoveWord(4, 2, 0x82));
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
    count = generateMoves(list);
    // 116 is 0x74, e8; the king goes to 118 (g8) or 114 (c8).
    EXPECT_EQ(list[count - 2].move, makeMoveWord(116, 118, 0x84));
    EXPECT_EQ(list[count - 1].move, makeMoveWord(116, 114, 0x88));

    // b1 occupied blocks the queen side; b1 attacked does not.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1"));
    count = generateMoves(list);
    for (int i = 0; i < count; ++i) EXPECT_FALSE(list[i].move & MOVE_CASTLE_MASK);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"));
    const u32 queenSide = makeMoveWord(4, 2, 0x82);
    count = generateMoves(list);
    EXPECT_EQ(list[count - 1].move, queenSide);
    ASSERT_TRUE(setPosition("1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1"));
    // The b8 rook covers b1, which only the castling rook passes. The king's squares e1, d1 and c1
    // are not attacked, so make accepts the move.
    EXPECT_TRUE(makeMove(queenSide));
}

TEST_F(MoveGen, NoCastlingWithoutTheCornerRook) {
    // The right is set, but the h1 rook was captured and the cell holds a knight.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
    cell(7) = BLACK * 8 + KNIGHT;  // the FEN reader itself drops such a right
    // Writing a cell changes the board alone, so the piece lists must be rebuilt before moves are
    // generated.
    indexBoard();
    const int count = generateMoves(list);
    for (int i = 0; i < count; ++i) EXPECT_FALSE(list[i].move & MOVE_CASTLE_MASK) << textOf(list[i].move);
}

TEST_F(MoveGen, EnPassantOffsets) {
    ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    // Two black pawns are put beside the pawn on e4, each taken from the seventh rank of its own
    // file. Both reach e3, 0x24: d4 is 0x33 and 0x33 - 15 = 0x24, f4 is 0x35 and 0x35 - 17 = 0x24.
    cell(sq("d4")) = BLACK * 8 + PAWN;
    cell(sq("d7")) = EMPTY;
    cell(sq("f4")) = BLACK * 8 + PAWN;
    cell(sq("f7")) = EMPTY;
    indexBoard();
    const int count = generateMoves(list);
    // 15 (d4) before 17 (f4), at the end of the list.
    EXPECT_EQ(list[count - 2].move, makeMoveWord(sq("d4"), sq("e3"), 0x30));
    EXPECT_EQ(list[count - 1].move, makeMoveWord(sq("f4"), sq("e3"), 0x30));
    const int captures = generateCaptures(list);
    EXPECT_EQ(list[captures - 2].move, makeMoveWord(sq("d4"), sq("e3"), 0x30));
    EXPECT_EQ(list[captures - 1].move, makeMoveWord(sq("f4"), sq("e3"), 0x30));
}

TEST_F(MoveGen, CapturesOnly) {
    ASSERT_TRUE(setPosition("4k3/8/3p4/4N3/2p5/1P6/7r/R3K3 w Q - 0 1"));
    // Queen-side castling and many quiet moves are open here too, and none of them may appear.
    EXPECT_EQ(texts(list, generateCaptures(list)), (Texts{"b3c4", "e5c4"}));
}

TEST_F(MoveGen, DoubleCheckGivesKingMovesOnly) {
    // Rook e8 and knight f3 both check the king on e1.
    ASSERT_TRUE(setPosition("k3r3/8/8/8/8/5n2/3Q4/4K3 w - - 0 1"));
    ASSERT_TRUE(isInCheck(WHITE));
    const int count = generateEvasions(list);
    for (int i = 0; i < count; ++i) EXPECT_EQ(moveFrom(list[i].move), sq("e1")) << textOf(list[i].move);
    // The queen could block the rook on e2, but the knight would still give check. The king cannot
    // use e2, on the rook's file, nor d2, where its own queen stands.
    EXPECT_EQ(texts(list, count), (Texts{"e1f1", "e1d1", "e1f2"}));
}

TEST_F(MoveGen, KnightCheckCannotBeBlocked) {
    // The queen could reach d3 or f2 but no square blocks a knight.
    ASSERT_TRUE(setPosition("k7/8/8/8/8/3n4/8/1Q2K3 w - - 0 1"));
    const int count = generateEvasions(list);
    // The capture of the knight precedes the king's steps, which are tried as +1, -1, +16, -16,
    // +15, -15, +17, -17.
    EXPECT_EQ(texts(list, count), (Texts{"b1d3", "e1f1", "e1d1", "e1e2", "e1d2"}));  // f2 is the knight's
}

TEST_F(MoveGen, PawnCheckCapturedOrAvoided) {
    ASSERT_TRUE(setPosition("k7/8/8/8/8/8/3p4/2N1K3 w - - 0 1"));
    const int count = generateEvasions(list);
    // Nothing defends the pawn on d2, so the king may take it; the knight on c1 cannot reach that
    // square.
    EXPECT_EQ(texts(list, count), (Texts{"e1f1", "e1d1", "e1e2", "e1d2", "e1f2"}));
    ASSERT_TRUE(setPosition("k7/8/8/8/8/1N6/3p4/4K3 w - - 0 1"));
    EXPECT_EQ(texts(list, generateEvasions(list))[0], "b3d2");
}

TEST_F(MoveGen, KingCannotRetreatAlongTheCheckingRank) {
    ASSERT_TRUE(setPosition("k7/8/8/8/r3K3/8/8/8 w - - 0 1"));
    const int count = generateEvasions(list);
    const Texts got = texts(list, count);
    // f4 is shielded only by the king itself. Once the king leaves e4 the rook on a4 reaches f4,
    // so the attack test must not count the king's old square as a blocker.
    EXPECT_EQ(std::count(got.begin(), got.end(), "e4f4"), 0);
    EXPECT_EQ(got, (Texts{"e4e5", "e4e3", "e4d5", "e4f3", "e4f5", "e4d3"}));
}

TEST_F(MoveGen, BlocksAndCapturesInOrder) {
    // Bishop b4 checks e1 along b4-c3-d2; White can capture it or block on c3 or d2.
    ASSERT_TRUE(setPosition("k7/8/8/8/1b6/8/P1P5/1N1QK1N1 w - - 0 1"));
    const int count = generateEvasions(list);
    // The order goes by moving piece, not by target square: queen, knight, pawn, then king. The
    // king may not step to d2, which is still on the bishop's diagonal.
    EXPECT_EQ(texts(list, count), (Texts{"d1d2", "b1c3", "b1d2", "c2c3", "e1f1", "e1e2", "e1f2"}));
}

// Every evasion but en passant is legal, and together with the legal en-passant
// captures they are exactly the legal moves.
void expectEvasionsAreLegalMoves(ScoredMove* list) {
    ScoredMove legal[MAX_MOVES];
    const int legalCount = countLegalMoves(legal);
    // The caller must make sure that the side to move is in check; list is only scratch space
    // here.
    const int count = generateEvasions(list);
    std::vector<u32> accepted;
    for (int i = 0; i < count; ++i) {
        const u32 m = list[i].move;
        const bool ok = makeMove(m);
        if (ok) {
            unmakeMove();
            accepted.push_back(m);
        } else {
            EXPECT_TRUE(m & MOVE_EN_PASSANT_MASK) << currentFen() << " " << textOf(m);
        }
    }
    // Sorting brings equal words together, so adjacent_find catches a move generated twice, and it
    // makes the comparison with the legal moves independent of order.
    std::sort(accepted.begin(), accepted.end());
    EXPECT_EQ(std::adjacent_find(accepted.begin(), accepted.end()), accepted.end()) << currentFen();
    EXPECT_EQ(accepted, sortedWords(legal, legalCount)) << currentFen();
}

TEST_F(MoveGen, EvasionsEqualLegalMovesOverRandomGames) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "4k3/8/8/2Pp4/8/8/8/2K2Q2 w - d6 0 1",
    };
    // The fixed seed gives the same games on each run. Adding or removing a draw changes the games
    // after it, and with them the number of checks counted at the end.
    std::mt19937 rng(12345);
    int checks = 0;
    for (int game = 0; game < 300; ++game) {
        ASSERT_TRUE(setPosition(starts[game % 6]));
        for (int plyCount = 0; plyCount < 120; ++plyCount) {
            ScoredMove legal[MAX_MOVES];
            const int n = countLegalMoves(legal);
            if (n == 0) break;
            if (isInCheck(pos.side)) {
                ++checks;
                expectEvasionsAreLegalMoves(list);
            }
            // Prefer checking moves, so that many check positions come up.
            u32 pick = legal[rng() % n].move;
            // The index is drawn afresh each time, so a move may be tried twice and another not at
            // all. A checking move is taken with a chance of one half; otherwise the first random
            // pick stands.
            for (int i = 0; i < n; ++i) {
                const u32 m = legal[(i + rng()) % n].move;
                ASSERT_TRUE(makeMove(m));
                const bool check = isInCheck(pos.side);
                unmakeMove();
                if (check && rng() % 2) {
                    pick = m;
                    break;
                }
            }
            ASSERT_TRUE(makeMove(pick));
        }
    }
    EXPECT_GT(checks, 2000);
}

TEST_F(MoveGen, EnPassantThatLeavesTheCheckIsRefusedByMake) {
    // The rook on h7 checks along the seventh rank; b5xc6 does not answer it.
    ASSERT_TRUE(setPosition("8/1K5r/3p4/1Pp5/1R3p1k/8/4P1P1/8 w - c6 0 3"));
    ASSERT_TRUE(isInCheck(WHITE));
    const int count = generateEvasions(list);
    const u32 ep = makeMoveWord(sq("b5"), sq("c6"), 0x30);
    EXPECT_NE(std::find_if(list, list + count, [&](const ScoredMove& s) { return s.move == ep; }),
              list + count);
    EXPECT_FALSE(makeMove(ep));
    ScoredMove legal[MAX_MOVES];
    // The en-passant capture is the one evasion that make refuses, hence a difference of exactly
    // one.
    EXPECT_EQ(countLegalMoves(legal), count - 1);
}

TEST_F(MoveGen, GeneratorsLeaveThePositionAsFound) {
    // In check from the rook on e4, with captures and interpositions to try.
    ASSERT_TRUE(setPosition("4k3/8/8/8/1b2r3/2N5/3P1n2/R2QK2R w KQ - 0 1"));
    ASSERT_TRUE(isInCheck(WHITE));
    // A full copy, so that the board, the key and the list links can each be compared after all
    // three generators have run.
    const Position before = pos;
    generateMoves(list);
    generateCaptures(list);
    generateEvasions(list);
    EXPECT_EQ(std::memcmp(before.board, pos.board, sizeof pos.board), 0);
    EXPECT_EQ(pos.hashKey, before.hashKey);
    EXPECT_EQ(pos.hashKey, computeHashKey());
    for (int code = 1; code < 15; ++code) {
        std::set<int> a, b;
        // Squares end at 119 (h8), so a node of 120 or more ends the walk. Sets are compared, so a
        // changed order within a list would pass.
        for (int s = listFirst(code); s < 120; s = nodeNext(s)) a.insert(s);
        for (int s = before.links[listHead(code)][LINK_NEXT]; s < 120; s = before.links[s][LINK_NEXT])
            b.insert(s);
        EXPECT_EQ(a, b) << code;
    }
}

}  // namespace

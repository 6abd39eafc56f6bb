/*
 * Plays moves on the global `pos` and checks the board and its derived state against two
 * references: a recount from the board alone, and a copy of the position saved before the move.
 * Coordinate text becomes a move word, the word goes through makeMove or playMoveIfLegal, and
 * unmakeMove pops the record that the make pushed on the undo stack. The tests share `pos`, so
 * each one sets up its own position before it plays. The last tests play games longer than the
 * undo stack and follow how old records are dropped while recent ones stay usable.
 */
#include "board/makemove.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../moves/moves_test_util.h"
#include "board/zobrist.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "moves/perft.h"

namespace {

class MakeMove : public testing::Test {
protected:
    // gtest runs this once, before the first test of the suite, so the tables are ready before any
    // move is generated.
    static void SetUpTestSuite() { buildTables(); }
};

// Sets forget the walk order on purpose: make and unmake may leave a piece at another place in its
// list, which is no error. A link of 120 or more ends a walk, so an empty list gives an empty set.
// The vector has 16 entries, with 0 and 15 left empty, to compare directly with a board scan
// indexed by piece code.
std::vector<std::set<int>> listSets() {
    std::vector<std::set<int>> sets(16);
    for (int code = 1; code < 15; ++code)
        for (int s = listFirst(code); s < 120; s = nodeNext(s)) sets[code].insert(s);
    return sets;
}

// Keys, counters, bitboards and lists agree with a scan of the board.
void expectConsistent() {
    // The keys in `pos` are carried along from move to move; computing them from scratch exposes a
    // term that was toggled twice or not at all.
    EXPECT_EQ(pos.hashKey, computeHashKey());
    EXPECT_EQ(pos.pawnKey, computePawnKey());
    int pawns = 0, pieceSum = 0, pawnMat[2] = {}, pieceMat[2] = {}, pieceCnt[2] = {}, codes[16] = {};
    u64 bits[2] = {}, occupied[2] = {};
    std::vector<std::set<int>> onBoard(16);
    for (int s = 0; s < 120; ++s) {
        if (!isValidSquare(s) || cell(s) == EMPTY) continue;
        // Bit 3 of a piece code is the colour and the low three bits are the kind, so code 9 is a
        // black pawn: 9 >> 3 = 1 and 9 & 7 = 1.
        const int code = cell(s), c = code >> 3;
        onBoard[code].insert(s);
        occupied[c] |= u64{1} << sq64(s);
        if ((code & 7) == PAWN) {
            ++pawns;
            pawnMat[c] += 100;
            bits[c] |= u64{1} << sq64(s);
            ++codes[code];
        } else if ((code & 7) != KING) {
            // Kings never get here. They count in the occupancy and in the lists, but not in
            // material, pieceCount or codeCount, so the codeCount entries of both kings are
            // expected to be 0.
            pieceSum += PIECE_VALUE[code];
            pieceMat[c] += PIECE_VALUE[code];
            ++pieceCnt[c];
            ++codes[code];
        }
    }
    EXPECT_EQ(listSets(), onBoard);
    EXPECT_EQ(pos.pawnCount, pawns);
    EXPECT_EQ(pos.pieceMaterialSum, pieceSum);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(pos.pawnMaterial[c], pawnMat[c]);
        EXPECT_EQ(pos.pieceMaterial[c], pieceMat[c]);
        EXPECT_EQ(pos.pieceCount[c], pieceCnt[c]);
        EXPECT_EQ(pos.pawnBits[c], bits[c]);
        EXPECT_EQ(pos.occupied[c], occupied[c]);
    }
    for (int code = 0; code < 16; ++code) EXPECT_EQ(pos.codeCount[code], codes[code]) << code;
    EXPECT_EQ(pos.xside, pos.side ^ 1);
}

// Every field but the order of the piece lists.
void expectSameExceptListOrder(const Position& a, const std::vector<std::set<int>>& aLists) {
    // This covers the whole array, border cells included, so a stray write beside the board shows
    // up as well.
    EXPECT_EQ(std::memcmp(a.board, pos.board, sizeof a.board), 0);
    EXPECT_EQ(listSets(), aLists);
    EXPECT_EQ(a.epSquare, pos.epSquare);
    EXPECT_EQ(a.side, pos.side);
    EXPECT_EQ(a.xside, pos.xside);
    EXPECT_EQ(a.castle, pos.castle);
    EXPECT_EQ(a.fifty, pos.fifty);
    EXPECT_EQ(a.moveNumber, pos.moveNumber);
    EXPECT_EQ(a.ply, pos.ply);
    EXPECT_EQ(a.histCount, pos.histCount);
    EXPECT_EQ(a.hashKey, pos.hashKey);
    EXPECT_EQ(a.pawnKey, pos.pawnKey);
    // Only the records below histCount are compared. A move made and taken back may leave its old
    // record above that mark, where it no longer counts.
    EXPECT_EQ(std::memcmp(a.history, pos.history, sizeof(UndoRecord) * static_cast<size_t>(a.histCount)), 0);
    EXPECT_EQ(a.pawnCount, pos.pawnCount);
    EXPECT_EQ(a.pieceMaterialSum, pos.pieceMaterialSum);
    EXPECT_EQ(std::memcmp(a.pawnMaterial, pos.pawnMaterial, sizeof a.pawnMaterial), 0);
    EXPECT_EQ(std::memcmp(a.pieceMaterial, pos.pieceMaterial, sizeof a.pieceMaterial), 0);
    EXPECT_EQ(std::memcmp(a.pieceCount, pos.pieceCount, sizeof a.pieceCount), 0);
    EXPECT_EQ(std::memcmp(a.codeCount, pos.codeCount, sizeof a.codeCount), 0);
    EXPECT_EQ(std::memcmp(a.pawnBits, pos.pawnBits, sizeof a.pawnBits), 0);
    EXPECT_EQ(std::memcmp(a.occupied, pos.occupied, sizeof a.occupied), 0);
}

// Turns coordinate text into the generator's own move word, flags included. The text form has an
// empty flag byte, so bits 16 to 23 are masked out of the generated move before comparing, while
// the squares and the top byte must match. The generator also lists moves that leave the king
// attacked, so a result from here can still be refused by makeMove. A miss is reported as a
// failure and gives 0.
u32 find(const char* text) {
    u32 m = 0;
    EXPECT_TRUE(textToMove(text, m)) << text;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    for (int i = 0; i < count; ++i)
        if ((list[i].move & 0xFF00FFFFu) == m) return list[i].move;
    ADD_FAILURE() << "not generated: " << text;
    return 0;
}

TEST_F(MakeMove, DoubleStepSetsEnPassantSquare) {
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(makeMove(find("e2e4")));
    EXPECT_EQ(pos.epSquare, 0x24);
    EXPECT_EQ(pos.fifty, 0);
    EXPECT_EQ(pos.side, BLACK);
    EXPECT_EQ(pos.histCount, 1);
    EXPECT_EQ(pos.ply, 1);
    EXPECT_EQ(pos.moveNumber, 1);
    expectConsistent();
    // The en passant key belongs to the expected hash although no black pawn stands beside e4 to
    // capture: a double step sets the square in any case.
    u64 expected = zobristEp(0x24) ^ zobristSide(BLACK) ^ zobristCastle(15);
    for (int s = 0; s < 120; ++s)
        if (isValidSquare(s) && cell(s) != EMPTY) expected ^= zobristPiece(cell(s), s);
    EXPECT_EQ(pos.hashKey, expected);
}

// The clock counts single plies, while the move number goes up only after Black's move: after g1f3
// they read 1 and 1, after g8f6 2 and 2.
TEST_F(MakeMove, ClockAndMoveNumber) {
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(makeMove(find("g1f3")));
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(pos.fifty, 1);
    EXPECT_EQ(pos.moveNumber, 1);
    ASSERT_TRUE(makeMove(find("g8f6")));
    EXPECT_EQ(pos.fifty, 2);
    EXPECT_EQ(pos.moveNumber, 2);
}

TEST_F(MakeMove, UnmakeRestoresTheClockExactly) {
    struct Case {
        const char* fen;
        const char* move;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/R3K2N w Q - 37 60", "h1g3"},   // knight, quiet
        {"4k3/8/8/8/8/8/4P3/R3K2N w Q - 37 60", "a1a5"},   // rook
        {"4k3/8/8/8/8/8/4P3/R3K2N w Q - 37 60", "e1d1"},   // king
        {"4k3/8/8/8/8/8/4P3/R3K2N w Q - 37 60", "e2e4"},   // pawn move
        {"4k3/8/8/8/8/8/4P3/R3K2N w Q - 37 60", "e1c1"},   // castling
        {"r3k3/8/8/8/8/8/4P3/R3K3 w Qq - 45 60", "a1a8"},  // capture
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 90 60", "b7b8q"},    // promotion
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 12 60", "e5d6"},   // en passant
        {"4k3/8/8/8/8/8/8/4K2R w - - 127 60", "h1h2"},     // past the byte range
        {"4k3/8/8/8/8/8/8/4K2R w - - 300 60", "h1h2"},
        {"4k3/8/8/8/8/8/8/4K2R w - - 9999 60", "h1h2"},      // at the limit
        {"r3k3/8/8/8/8/8/4P3/R3K3 w Qq - 5000 60", "a1a8"},  // capture
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 2000 60", "e2e3"},     // pawn move
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        const int before = pos.fifty;
        ASSERT_TRUE(makeMove(find(c.move))) << c.move;
        // A clock of 127 becomes 128 here, which a signed byte would turn negative.
        EXPECT_GE(pos.fifty, 0) << c.move;
        ASSERT_TRUE(unmakeMove());
        EXPECT_EQ(pos.fifty, before) << c.move;
        // Comparing the text also covers the board, side, castling rights, en passant square and
        // move number, so every FEN in the table must be written exactly as currentFen prints it.
        EXPECT_EQ(currentFen(), c.fen) << c.move;
    }
}

TEST_F(MakeMove, ClockCountsOnPastTheFiftyMoveMark) {
    struct Case {
        const char* fen;
        const char* move;
        int after;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w - - 99 60", "h1h2", 100},
        {"4k3/8/8/8/8/8/8/4K2R w - - 127 60", "h1h2", 128},
        {"4k3/8/8/8/8/8/8/4K2R w - - 255 60", "h1h2", 256},
        {"4k3/8/8/8/8/8/8/4K2R w - - 9998 60", "h1h2", 9999},
        {"4k3/8/8/8/8/8/8/4K2R w - - 9999 60", "h1h2", 9999},  // it stays at the limit
        {"r3k3/8/8/8/8/8/4P3/R3K3 w Qq - 5000 60", "a1a8", 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 2000 60", "e2e3", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        ASSERT_TRUE(makeMove(find(c.move))) << c.move;
        EXPECT_EQ(pos.fifty, c.after) << c.fen;
    }
    // Two hundred quiet plies from 0: the clock reads 200, and back again.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K2R w - - 0 1"));
    // Four plies bring both pieces home with White to move, so i % 4 repeats for ever. Two hundred
    // plies are 50 rounds or 100 full moves, which is why the FEN below has the starting board,
    // clock 200 and move number 101.
    const char* shuffle[] = {"h1h2", "e8d8", "h2h1", "d8e8"};
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(makeMove(find(shuffle[i % 4]))) << i;
    EXPECT_EQ(pos.fifty, 200);
    EXPECT_EQ(currentFen(), "4k3/8/8/8/8/8/8/4K2R w - - 200 101");
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(pos.fifty, 0);
}

TEST_F(MakeMove, NullMoveKeepsALongClock) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K2R w - - 4321 60"));
    NullUndo n;
    makeNullMove(n);
    // The null move clears the clock, and the old value survives in the caller's NullUndo; 4321
    // shows that it is held there in more than a byte.
    EXPECT_EQ(pos.fifty, 0);
    unmakeNullMove(n);
    EXPECT_EQ(pos.fifty, 4321);
}

TEST_F(MakeMove, CastlingThroughCheckLeavesNoTrace) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/2b5/8/8/4K2R w K - 3 9"));
    const Position before = pos;
    const auto lists = listSets();
    // The bishop on c4 attacks f1, the square the king crosses, but neither e1 nor g1. The move
    // word is built by hand, so the refusal tested is that of makeMove and does not depend on what
    // the generator lists.
    EXPECT_FALSE(makeMove(makeMoveWord(4, 6, 0x81)));
    expectSameExceptListOrder(before, lists);
    // Out of check and into check are refused as well; the king's path must be safe.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/r3K2R w K - 0 1"));
    EXPECT_FALSE(makeMove(makeMoveWord(4, 6, 0x81)));
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/7b/4K2R w K - 0 1"));
    EXPECT_FALSE(makeMove(makeMoveWord(4, 6, 0x81)));
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
    ASSERT_TRUE(makeMove(makeMoveWord(4, 6, 0x81)));
    EXPECT_EQ(cell(5), WHITE * 8 + ROOK);
    EXPECT_EQ(cell(6), WHITE * 8 + KING);
    EXPECT_EQ(cell(7), EMPTY);
    EXPECT_EQ(pos.castle, 0);
    expectConsistent();
}

TEST_F(MakeMove, PinnedPieceIsRefusedCompletely) {
    ASSERT_TRUE(setPosition("4k3/4r3/8/8/8/8/4N3/4K3 w - - 5 20"));
    const Position before = pos;
    const auto lists = listSets();
    // The knight shields e1 from the rook on e7. The find call succeeds because the generator does
    // not test for pins; makeMove sees the attacked king and must restore everything it touched.
    EXPECT_FALSE(makeMove(find("e2c3")));
    expectSameExceptListOrder(before, lists);
    expectConsistent();
}

TEST_F(MakeMove, CastlingRights) {
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(makeMove(find("a1a5")));
    // The rook left a1, so White's queen-side right is gone and the other three remain.
    EXPECT_EQ(pos.castle, CASTLE_WK | CASTLE_BK | CASTLE_BQ);
    expectConsistent();
    ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(pos.castle, 15);

    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(makeMove(find("a1a5")));
    ASSERT_TRUE(makeMove(find("a8b8")));
    EXPECT_EQ(pos.castle, CASTLE_WK | CASTLE_BK);
    // Only the corner rook stands for the right: another rook leaving the a-file keeps it.
    ASSERT_TRUE(setPosition("r3k2r/8/8/R7/8/8/8/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(makeMove(find("a5b5")));
    EXPECT_EQ(pos.castle, 15);
    // Capturing the h8 rook takes Black's king-side right with it (and the h1 rook
    // leaving its corner White's): no other rook can later castle in its place.
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(makeMove(find("h1h8")));
    EXPECT_EQ(pos.castle, CASTLE_WQ | CASTLE_BQ);
    expectConsistent();
    ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(pos.castle, 15);
    // A king move clears both of its side's rights.
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"));
    ASSERT_TRUE(makeMove(find("e8d8")));
    EXPECT_EQ(pos.castle, CASTLE_WK | CASTLE_WQ);
    expectConsistent();
}

TEST_F(MakeMove, PromotionAndItsUndo) {
    ASSERT_TRUE(setPosition("1k6/4P3/8/8/8/8/P7/1N2K3 w - - 0 1"));
    const Position before = pos;
    const auto lists = listSets();
    ASSERT_TRUE(makeMove(find("e7e8n")));
    // The new knight is first in its list, ahead of the one on b1.
    EXPECT_EQ(listFirst(WHITE * 8 + KNIGHT), sq("e8"));
    EXPECT_EQ(pos.codeCount[2], 2);
    EXPECT_EQ(pos.codeCount[1], 1);
    EXPECT_EQ(pos.pieceCount[WHITE], 2);
    // Two knights at 321 each make 642. The pawn on e7 has left the pawn counts, so a2 is the one
    // white pawn remaining.
    EXPECT_EQ(pos.pieceMaterial[WHITE], 642);
    expectConsistent();
    ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(listFirst(WHITE * 8 + PAWN), sq("e7"));
    expectSameExceptListOrder(before, lists);
    expectConsistent();
}

TEST_F(MakeMove, EnPassantCapture) {
    ASSERT_TRUE(setPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
    const Position before = pos;
    const auto lists = listSets();
    const u32 ep = find("e5d6");
    EXPECT_EQ(ep, makeMoveWord(sq("e5"), sq("d6"), 0x30));
    ASSERT_TRUE(makeMove(ep));
    // The captured pawn stood on d5, not on the target square d6, so make has to empty a third
    // square.
    EXPECT_EQ(cell(sq("d5")), EMPTY);
    EXPECT_EQ(cell(sq("d6")), WHITE * 8 + PAWN);
    EXPECT_EQ(pos.pawnBits[BLACK], 0u);
    // One white pawn on d6 is left, so its key is the whole pawn key: both the e5 term and the
    // black d5 term must have been taken out.
    EXPECT_EQ(pos.pawnKey, zobristPiece(1, sq("d6")));
    // The record names the captured pawn even though d6 was empty; unmake needs it to put the pawn
    // back on d5.
    EXPECT_EQ(pos.history[0].captured, BLACK * 8 + PAWN);
    expectConsistent();
    ASSERT_TRUE(unmakeMove());
    EXPECT_EQ(cell(sq("d5")), BLACK * 8 + PAWN);
    expectSameExceptListOrder(before, lists);
}

TEST_F(MakeMove, NullMove) {
    ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 7 1"));
    const u64 key = pos.hashKey;
    NullUndo n;
    makeNullMove(n);
    // The side changes, so one side key goes out and the other comes in, and the e3 term goes
    // because the en passant chance lapses. The castling term stays.
    EXPECT_EQ(pos.hashKey, key ^ zobristSide(WHITE) ^ zobristSide(BLACK) ^ zobristEp(0x24));
    EXPECT_EQ(pos.hashKey, computeHashKey());
    EXPECT_EQ(pos.side, WHITE);
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(pos.fifty, 0);
    EXPECT_EQ(pos.ply, 1);
    // A null move counts as a ply but pushes no record on the undo stack. It must therefore be
    // taken back with the same NullUndo, not with unmakeMove.
    EXPECT_EQ(pos.histCount, 0);
    unmakeNullMove(n);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.ply, 0);
    EXPECT_EQ(pos.fifty, 7);
    EXPECT_EQ(pos.epSquare, 0x24);
    EXPECT_EQ(pos.side, BLACK);
    EXPECT_EQ(pos.xside, WHITE);
}

TEST_F(MakeMove, UnmakeWithEmptyHistory) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_FALSE(unmakeMove());
    EXPECT_EQ(currentFen(), START_FEN);
}

TEST_F(MakeMove, PlayMoveIfLegal) {
    ASSERT_TRUE(setPosition("4k3/4P3/8/8/8/8/8/4K3 w - - 0 1"));
    u32 m = 0;
    ASSERT_TRUE(textToMove("e7e8", m));
    EXPECT_FALSE(playMoveIfLegal(m));  // a promotion needs its piece
    EXPECT_EQ(pos.histCount, 0);
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(textToMove("e1g1", m));
    EXPECT_FALSE(playMoveIfLegal(m));
    ASSERT_TRUE(textToMove("e2e5", m));
    EXPECT_FALSE(playMoveIfLegal(m));
    ASSERT_TRUE(textToMove("e2e4", m));
    EXPECT_TRUE(playMoveIfLegal(m | 0x00FF0000u));  // flags of the input are ignored
    // The word stored is the target square 0x34 above the origin 0x14, with an empty flag byte:
    // the flags passed in did not reach the history.
    EXPECT_EQ(pos.history[0].move, 0x3414u);
    ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    ASSERT_TRUE(textToMove("e1c1", m));
    EXPECT_TRUE(playMoveIfLegal(m));
    // The text gave only e1 and c1; the castling flags in the record were filled in on the way to
    // makeMove.
    EXPECT_EQ(pos.history[0].move, makeMoveWord(4, 2, 0x82));
    // A pinned piece: generated, then refused by make.
    ASSERT_TRUE(setPosition("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1"));
    ASSERT_TRUE(textToMove("e2c3", m));
    EXPECT_FALSE(playMoveIfLegal(m));
    EXPECT_EQ(pos.histCount, 0);
}

// Random games from several positions: every generated move is made and
// unmade, and make keeps everything in step with a scan of the board.
TEST_F(MakeMove, RandomPlayoutsRestoreEveryField) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    // The fixed seed makes the games the same on every run, so a failure can be repeated.
    std::mt19937 rng(2024);
    for (int game = 0; game < 25; ++game) {
        ASSERT_TRUE(setPosition(starts[game % 5]));
        for (int plyCount = 0; plyCount < 80; ++plyCount) {
            const Position before = pos;
            const auto lists = listSets();
            ScoredMove list[MAX_MOVES];
            const int count = generateMoves(list);
            std::vector<u32> legal;
            for (int i = 0; i < count; ++i) {
                const u32 m = list[i].move;
                if (!makeMove(m)) {
                    expectSameExceptListOrder(before, lists);
                    // Refused for a reason: the king would stand attacked.
                    if (!(m & (MOVE_CASTLE_MASK | MOVE_EN_PASSANT_MASK))) {
                        // The refused move has been undone, so the moving piece is back on its
                        // origin. For a king move the square to test is the target, otherwise the
                        // king's present square. Castling and en passant are left out because they
                        // change more squares than a from and to pair describes.
                        const bool kingMove = (cell(moveFrom(m)) & 7) == KING;
                        EXPECT_FALSE(isLegalAfter(moveFrom(m), moveTo(m),
                                                  kingMove ? moveTo(m) : kingSquare(pos.side), pos.xside))
                            << currentFen() << " " << textOf(m);
                    }
                    continue;
                }
                // After the make the sides are swapped: the mover is now xside, and pos.side is
                // the one that could attack its king.
                EXPECT_FALSE(isAttacked(kingSquare(pos.xside), pos.side)) << textOf(m);
                legal.push_back(m);
                // The record holds the clock from before the move, since a reset to 0 could not be
                // reversed otherwise.
                EXPECT_EQ(pos.history[pos.histCount - 1].fifty, before.fifty);
                expectConsistent();
                ASSERT_TRUE(unmakeMove());
                expectSameExceptListOrder(before, lists);
                // Stops at the first bad move, since later ones would start from a damaged
                // position and bury the cause.
                if (testing::Test::HasFailure()) FAIL() << currentFen() << " " << textOf(list[i].move);
            }
            // Mate or stalemate: there is nothing to pick from, and a modulo by zero would follow.
            if (legal.empty()) break;
            ASSERT_TRUE(makeMove(legal[rng() % legal.size()]));
        }
    }
}

// A game far longer than the undo stack, played through playMoveIfLegal.
TEST_F(MakeMove, LongGamesNeverOverflowTheUndoStack) {
    // Knights shuffling back and forth: no capture or pawn move for 3000 plies.
    ASSERT_TRUE(setPosition("4k1n1/8/8/8/8/8/8/4K1N1 w - - 0 1"));
    const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    u32 m = 0;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(textToMove(cycle[i % 4], m));
        ASSERT_TRUE(playMoveIfLegal(m)) << i;
        // The count may pass the compaction mark by one, because the move that meets a full enough
        // stack is itself added.
        ASSERT_LE(pos.histCount, HISTORY_COMPACT_AT + 1);
        // The newest record must still be on top after older ones were dropped; only the from and
        // to squares are compared.
        EXPECT_EQ(pos.history[pos.histCount - 1].move & 0xFFFF, m & 0xFFFF);
    }
    // The repeated positions are still on the stack for the repetition test.
    EXPECT_GE(pos.histCount, HISTORY_KEEP);
    // The knight cycle is four plies long, so the position before the fourth last move equals the
    // present one. Its key must have survived the compaction.
    EXPECT_EQ(pos.history[pos.histCount - 4].hashKey, pos.hashKey);
    // Undo goes back as far as the kept entries, then does nothing.
    int undone = 0;
    while (unmakeMove()) ++undone;
    EXPECT_GE(undone, HISTORY_KEEP);
    expectConsistent();

    // With pawn moves in the game, compaction cuts at the last one.
    ASSERT_TRUE(setPosition("4k1n1/pppppppp/8/8/8/8/PPPPPPPP/4K1N1 w - - 0 1"));
    const char* pawnMoves[] = {"a2a3", "a7a6", "b2b3", "b7b6"};
    for (const char* t : pawnMoves) {
        ASSERT_TRUE(textToMove(t, m));
        ASSERT_TRUE(playMoveIfLegal(m));
    }
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(textToMove(cycle[i % 4], m));
        ASSERT_TRUE(playMoveIfLegal(m)) << i;
        ASSERT_LE(pos.histCount, HISTORY_COMPACT_AT + 1);
        // Step 99 is 99 % 4 = 3, f6g8, so the knights are home and White is to move. The two extra
        // pawn moves return the turn to White and the cycle goes on unbroken.
        if (i == 99) {
            ASSERT_TRUE(textToMove("h2h3", m));
            ASSERT_TRUE(playMoveIfLegal(m));
            ASSERT_TRUE(textToMove("h7h6", m));
            ASSERT_TRUE(playMoveIfLegal(m));
        }
    }
    expectConsistent();
    // A search line of 128 plies on top still fits.
    EXPECT_LE(pos.histCount + 128, HISTORY_SIZE);
}

TEST_F(MakeMove, CompactionCutsAtTheLastIrreversibleMove) {
    ASSERT_TRUE(setPosition("4k1n1/7p/8/8/8/8/P7/4K1N1 w - - 0 1"));
    const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    u32 m = 0;
    // 700 is a multiple of 4, so White is to move for a2a3. Black then begins, hence the second
    // cycle, and its 68 plies end with Black to move again.
    for (int i = 0; i < 700; ++i) {
        ASSERT_TRUE(textToMove(cycle[i % 4], m));
        ASSERT_TRUE(playMoveIfLegal(m));
    }
    ASSERT_TRUE(textToMove("a2a3", m));
    ASSERT_TRUE(playMoveIfLegal(m));
    const int pawnMoveAt = pos.histCount - 1;
    const char* blackFirst[4] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    for (int i = 0; i < 68; ++i) {
        ASSERT_TRUE(textToMove(blackFirst[i % 4], m));
        ASSERT_TRUE(playMoveIfLegal(m));
    }
    // 700 knight moves, a2a3 and 68 more make 769 records, with a2a3 at index 700. The next move
    // compacts the stack.
    ASSERT_EQ(pos.histCount, 769);
    ASSERT_TRUE(textToMove(blackFirst[0], m));
    ASSERT_TRUE(playMoveIfLegal(m));
    // Everything before a2a3 was dropped; a2a3 itself is the oldest entry.
    EXPECT_EQ(pos.histCount, 770 - pawnMoveAt);
    EXPECT_EQ(textOf(pos.history[0].move), "a2a3");
}

}  // namespace

/*
 * Loads positions from FEN and checks the state that setPosition derives from them: counters,
 * bitboards, piece lists, border cells and hash keys. Expected values are written out by hand or
 * rebuilt from the board through the zobrist functions. The global `pos` is shared by the tests,
 * so those that read it set it up first.
 */
#include "board/position.h"

#include <gtest/gtest.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/zobrist.h"

namespace {

// Collects a piece list in link order. Board squares lie below 120 and list heads above, so
// reaching a head ends the walk.
std::vector<int> walk(int code) {
    std::vector<int> squares;
    for (int sq = listFirst(code); sq < 120; sq = nodeNext(sq)) squares.push_back(sq);
    return squares;
}

TEST(Position, InitialCountersAndBitboards) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_EQ(pos.pawnCount, 16);
    EXPECT_EQ(pos.pieceMaterialSum, 6484);
    EXPECT_EQ(pos.pawnMaterial[WHITE], 800);
    EXPECT_EQ(pos.pawnMaterial[BLACK], 800);
    EXPECT_EQ(pos.pieceMaterial[WHITE], 3242);
    EXPECT_EQ(pos.pieceMaterial[BLACK], 3242);
    EXPECT_EQ(pos.pieceCount[WHITE], 7);
    EXPECT_EQ(pos.pieceCount[BLACK], 7);
    // The index is the piece code: 2 is the white knight and 9 the black pawn. Kings, 6 and 14,
    // are not counted, which also gives 7 pieces a side instead of 8.
    EXPECT_EQ(pos.codeCount[2], 2);
    EXPECT_EQ(pos.codeCount[5], 1);
    EXPECT_EQ(pos.codeCount[6], 0);
    EXPECT_EQ(pos.codeCount[14], 0);
    EXPECT_EQ(pos.codeCount[9], 8);
    EXPECT_EQ(pos.pawnBits[WHITE], 0xFF00ULL);
    EXPECT_EQ(pos.pawnBits[BLACK], 0xFFULL << 48);
    EXPECT_EQ(pos.histCount, 0);
    EXPECT_EQ(pos.ply, 0);
}

TEST(Position, ListsRunInDescendingSquareOrder) {
    ASSERT_TRUE(setPosition(START_FEN));
    // The high hex digit is the rank and the low one the file, so this runs from h2 down to a2.
    EXPECT_EQ(walk(WHITE * 8 + PAWN), (std::vector<int>{0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11, 0x10}));
    EXPECT_EQ(walk(WHITE * 8 + ROOK), (std::vector<int>{7, 0}));
    EXPECT_EQ(walk(WHITE * 8 + KNIGHT), (std::vector<int>{6, 1}));
    EXPECT_EQ(kingSquare(WHITE), 4);
    EXPECT_EQ(kingSquare(BLACK), 116);
}

TEST(Position, EmptyListEndsAtNextHead) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
    EXPECT_EQ(listFirst(WHITE * 8 + QUEEN), 251);
    EXPECT_TRUE(walk(WHITE * 8 + QUEEN).empty());
    EXPECT_EQ(walk(WHITE * 8 + ROOK), std::vector<int>{0});
}

TEST(Position, CellsAroundTheBoardReadOffboard) {
    ASSERT_TRUE(setPosition(START_FEN));
    // A knight's longest step is 33, so -33 and 152 are the farthest cells it reaches from a1 (0)
    // and h8 (119). The border lets such steps be read without a bounds check.
    EXPECT_EQ(cell(-33), OFFBOARD);
    EXPECT_EQ(cell(152), OFFBOARD);
    EXPECT_EQ(cell(-48), OFFBOARD);
    EXPECT_EQ(cell(207), OFFBOARD);
    EXPECT_EQ(cell(8), OFFBOARD);
    EXPECT_EQ(cell(0x44), EMPTY);
}

TEST(Position, KeysMatchTheirDefinition) {
    ASSERT_TRUE(setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"));
    u64 key = 0, pawnKey = 0;
    for (int sq = 0; sq < 120; ++sq) {
        if (!isValidSquare(sq) || cell(sq) == EMPTY) continue;
        key ^= zobristPiece(cell(sq), sq);
        if ((cell(sq) & 7) == PAWN) pawnKey ^= zobristPiece(cell(sq), sq);
    }
    key ^= zobristCastle(15) ^ zobristSide(BLACK);
    EXPECT_EQ(pos.hashKey, key);
    EXPECT_EQ(pos.pawnKey, pawnKey);
    EXPECT_NE(pos.hashKey, 0u);
}

TEST(Position, ClearPositionLeavesAnEmptyBoard) {
    clearPosition();
    EXPECT_EQ(pos.side, -1);
    EXPECT_EQ(pos.xside, -1);
    EXPECT_EQ(pos.histCount, 0);
    for (int i = 0; i < 256; ++i) {
        const int sq = i - BOARD_OFFSET;
        EXPECT_EQ(pos.board[i], sq >= 0 && isValidSquare(sq) ? EMPTY : OFFBOARD) << i;
    }
    // Puts a playable position back, so that no later test meets a side of -1.
    ASSERT_TRUE(setPosition(START_FEN));
}

// Zero keys let an absent en passant square or castling right be XORed in without a branch and
// without changing the hash.
TEST(Zobrist, ZeroEntriesAreZero) {
    for (int sq = 0; sq < 128; ++sq) EXPECT_EQ(zobristPiece(0, sq), 0u);
    EXPECT_EQ(zobristEp(0), 0u);
    EXPECT_EQ(zobristCastle(0), 0u);
    EXPECT_EQ(zobristSide(WHITE), 0u);
    EXPECT_NE(zobristSide(BLACK), 0u);
    EXPECT_NE(zobristPiece(1, 0x14), zobristPiece(9, 0x14));
}

}  // namespace

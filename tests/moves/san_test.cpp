#include "moves/san.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "moves_test_util.h"

namespace {

const char* const START = START_FEN;
// Knights on c3 and e3 can both take on d5.
const char* const TWO_KNIGHTS = "4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1";
// The same, with the e3 knight pinned to its king.
const char* const ONE_KNIGHT_PINNED = "4r2k/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1";
// Rooks on a1 and f1 reach d1; knights on g1 and g5 reach f3.
const char* const ROOKS_AND_KNIGHTS = "4k3/8/8/6N1/8/8/8/R4RNK w - - 0 1";
// Pawns on c3 and e3 can both take on d4.
const char* const TWO_PAWNS = "4k3/8/8/8/3p4/2P1P3/8/4K3 w - - 0 1";
const char* const CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
const char* const NO_CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1";
// Pawns on a7 and c7, a knight to take on b8.
const char* const PROMOTIONS = "1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1";
const char* const EN_PASSANT = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// The e2 knight is pinned.
const char* const PINNED = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";
// A pawn and a bishop can both take on c3.
const char* const PAWN_OR_BISHOP = "4k3/8/8/8/8/2p5/1P1B4/4K3 w - - 0 1";
// Black in check from the rook on e1: only king moves and the block.
const char* const CHECKED = "4k3/8/8/8/8/8/3r4/4R1K1 b - - 0 1";
// Bishops on a6 and a2 reach c4, and so does the knight on b2: "B2c4" is
// the bishop from the second rank, "b2c4" the knight's move in coordinates.
const char* const BISHOPS_BY_RANK = "8/2k5/B2b4/8/4R3/8/BN4K1/8 w - - 3 52";
// Bishops on a6 and a4 reach b5, and so does the rook on b4.
const char* const BISHOP_OR_ROOK = "3R4/5k1r/B4p1n/2K2P2/BR6/8/8/1N6 w - - 4 51";
// Bishops on c1 and g5 reach e3; no piece stands on b1.
const char* const BISHOPS_C1_G5 = "4k3/8/8/6B1/8/8/8/2B1K3 w - - 0 1";
// The same for black: bishops on a7 and a3 and the knight on b7 reach c5.
const char* const BLACK_BISHOPS_BY_RANK = "8/bn4k1/8/4r3/8/b2B4/2K5/8 b - - 3 52";

struct SanCase {
    const char* fen;
    const char* text;
    SanRead result;
    const char* move;  // the matched move in coordinate form, "" when none
};

constexpr SanRead M = SanRead::Match;
constexpr SanRead NO = SanRead::NoMatch;
constexpr SanRead AMB = SanRead::Ambiguous;

const SanCase CASES[] = {
    // Plain forms and marks.
    {START, "Nf3", M, "g1f3"},
    {START, "Nf3+", M, "g1f3"},
    {START, "Nf3#", M, "g1f3"},
    {START, "Nf3!", M, "g1f3"},
    {START, "Nf3?", M, "g1f3"},
    {START, "Nf3!?", M, "g1f3"},
    {START, "Nc3", M, "b1c3"},
    {START, "e4", M, "e2e4"},
    {START, "e3", M, "e2e3"},
    {START, "Pe4", M, "e2e4"},
    {START, " e4 \n", M, "e2e4"},
    {START, "Ng1f3", M, "g1f3"},
    {START, "Ng1-f3", M, "g1f3"},
    {START, "e2-e4", M, "e2e4"},
    // Coordinate forms: any piece.
    {START, "e2e4", M, "e2e4"},
    {START, "g1f3", M, "g1f3"},
    {START, "b1c3", M, "b1c3"},
    // Not legal here.
    {START, "e5", NO, ""},
    {START, "Ne2", NO, ""},
    {START, "Bb5", NO, ""},
    {START, "Ke2", NO, ""},
    {START, "O-O", NO, ""},
    {START, "Nxf3", NO, ""},  // nothing to take
    {START, "exd3", NO, ""},
    {START, "Nf3Q", NO, ""},
    {START, "e2e5", NO, ""},
    {START, "g1g3", NO, ""},
    // Garbage.
    {START, "", NO, ""},
    {START, "N", NO, ""},
    {START, "Nf9", NO, ""},
    {START, "i4", NO, ""},
    {START, "Zz9", NO, ""},
    {START, "+", NO, ""},
    {START, "xe4", NO, ""},
    {START, "e4e", NO, ""},
    {START, "NNf3", NO, ""},
    {START, "Nf3 Nc3", NO, ""},
    {START, "E2E4", NO, ""},
    {START, "Nf3xxxxxxxxxxxxxxxxxxx", NO, ""},
    {START, "Nf3------------------", NO, ""},
    {START, "Ng1g1g1g1g1g1g1g1f3", NO, ""},
    // Two knights able to take.
    {TWO_KNIGHTS, "Nxd5", AMB, ""},
    {TWO_KNIGHTS, "Nd5", AMB, ""},
    {TWO_KNIGHTS, "N3xd5", AMB, ""},
    {TWO_KNIGHTS, "Ncxd5", M, "c3d5"},
    {TWO_KNIGHTS, "Nexd5", M, "e3d5"},
    {TWO_KNIGHTS, "Nexd5+", M, "e3d5"},
    {TWO_KNIGHTS, "Ncd5", M, "c3d5"},
    {TWO_KNIGHTS, "Nc3xd5", M, "c3d5"},
    {TWO_KNIGHTS, "Ne3xd5", M, "e3d5"},
    {TWO_KNIGHTS, "c3d5", M, "c3d5"},
    {TWO_KNIGHTS, "Nbxd5", NO, ""},
    {TWO_KNIGHTS, "Bxd5", NO, ""},
    {TWO_KNIGHTS, "exd5", NO, ""},
    {ONE_KNIGHT_PINNED, "Nxd5", M, "c3d5"},
    {ONE_KNIGHT_PINNED, "Nexd5", NO, ""},
    // Disambiguation by file and by rank.
    {ROOKS_AND_KNIGHTS, "Rad1", M, "a1d1"},
    {ROOKS_AND_KNIGHTS, "Rfd1", M, "f1d1"},
    {ROOKS_AND_KNIGHTS, "Ra1d1", M, "a1d1"},
    {ROOKS_AND_KNIGHTS, "Rd1", AMB, ""},
    {ROOKS_AND_KNIGHTS, "R1d1", AMB, ""},
    {ROOKS_AND_KNIGHTS, "N1f3", M, "g1f3"},
    {ROOKS_AND_KNIGHTS, "N5f3", M, "g5f3"},
    {ROOKS_AND_KNIGHTS, "Nf3", AMB, ""},
    {ROOKS_AND_KNIGHTS, "Ngf3", AMB, ""},
    {ROOKS_AND_KNIGHTS, "Ng1f3", M, "g1f3"},
    {ROOKS_AND_KNIGHTS, "Ne4", M, "g5e4"},
    {ROOKS_AND_KNIGHTS, "Nh3", AMB, ""},
    {ROOKS_AND_KNIGHTS, "Ne2", M, "g1e2"},
    // Two pawns able to take.
    {TWO_PAWNS, "cxd4", M, "c3d4"},
    {TWO_PAWNS, "exd4", M, "e3d4"},
    {TWO_PAWNS, "exd4+", M, "e3d4"},
    {TWO_PAWNS, "cd4", M, "c3d4"},
    {TWO_PAWNS, "c3xd4", M, "c3d4"},
    {TWO_PAWNS, "d4", NO, ""},
    {TWO_PAWNS, "xd4", NO, ""},
    {TWO_PAWNS, "bxd4", NO, ""},
    {TWO_PAWNS, "c4", M, "c3c4"},
    {TWO_PAWNS, "e4", M, "e3e4"},
    {PAWN_OR_BISHOP, "bxc3", M, "b2c3"},
    {PAWN_OR_BISHOP, "Bxc3", M, "d2c3"},
    {PAWN_OR_BISHOP, "b3", M, "b2b3"},
    {PAWN_OR_BISHOP, "Bf4", M, "d2f4"},
    {PAWN_OR_BISHOP, "Bb4", NO, ""},
    // Castling.
    {CASTLING, "O-O", M, "e1g1"},
    {CASTLING, "O-O-O", M, "e1c1"},
    {CASTLING, "0-0", M, "e1g1"},
    {CASTLING, "0-0-0", M, "e1c1"},
    {CASTLING, "O-O+", M, "e1g1"},
    {CASTLING, "O-O-O#", M, "e1c1"},
    {CASTLING, "e1g1", M, "e1g1"},
    {CASTLING, "e1c1", M, "e1c1"},
    {CASTLING, "Kg1", M, "e1g1"},
    {CASTLING, "O-O-O-O", NO, ""},
    {CASTLING, "O-", NO, ""},
    {CASTLING, "O-0", NO, ""},
    {CASTLING, "OO", NO, ""},
    {CASTLING_BLACK, "O-O", M, "e8g8"},
    {CASTLING_BLACK, "O-O-O", M, "e8c8"},
    {NO_CASTLING, "O-O", NO, ""},
    {NO_CASTLING, "O-O-O", NO, ""},
    // Promotions.
    {PROMOTIONS, "a8=Q", M, "a7a8Q"},
    {PROMOTIONS, "a8Q", M, "a7a8Q"},
    {PROMOTIONS, "a8=N", M, "a7a8N"},
    {PROMOTIONS, "a8=Q+", M, "a7a8Q"},
    {PROMOTIONS, "a8=q", M, "a7a8Q"},
    {PROMOTIONS, "axb8=Q", M, "a7b8Q"},
    {PROMOTIONS, "cxb8=R", M, "c7b8R"},
    {PROMOTIONS, "cb8Q", M, "c7b8Q"},
    {PROMOTIONS, "c8=B", M, "c7c8B"},
    {PROMOTIONS, "c8=Q+", M, "c7c8Q"},
    {PROMOTIONS, "a7a8q", M, "a7a8Q"},
    {PROMOTIONS, "a7a8Q", M, "a7a8Q"},
    {PROMOTIONS, "a7a8N", M, "a7a8N"},
    {PROMOTIONS, "c7b8b", M, "c7b8B"},
    {PROMOTIONS, "a8", NO, ""},  // the piece must be named
    {PROMOTIONS, "a7a8", NO, ""},
    {PROMOTIONS, "a8=K", NO, ""},
    {PROMOTIONS, "a8=P", NO, ""},
    {PROMOTIONS, "xb8=Q", NO, ""},
    {PROMOTIONS, "b8=Q", NO, ""},
    {PROMOTIONS, "=Q", NO, ""},
    {PROMOTIONS, "a8==Q", NO, ""},
    // En passant.
    {EN_PASSANT, "exd6", M, "e5d6"},
    {EN_PASSANT, "e5d6", M, "e5d6"},
    {EN_PASSANT, "e6", M, "e5e6"},
    {EN_PASSANT, "exd5", NO, ""},
    // Legality: pins and checks.
    {PINNED, "Nc3", NO, ""},
    {PINNED, "Ng3", NO, ""},
    {PINNED, "Kd2", M, "e1d2"},
    {PINNED, "Kf1", M, "e1f1"},
    {CHECKED, "Rd1", NO, ""},
    {CHECKED, "Rd8", NO, ""},
    {CHECKED, "Re2", M, "d2e2"},
    {CHECKED, "Kf7", M, "e8f7"},
    {CHECKED, "Ke7", NO, ""},
    // A bishop named with the rank it stands on.
    {BISHOPS_BY_RANK, "B2c4", M, "a2c4"},
    {BISHOPS_BY_RANK, "B6c4", M, "a6c4"},
    {BISHOPS_BY_RANK, "Bac4", AMB, ""},
    {BISHOPS_BY_RANK, "Bc4", AMB, ""},
    {BISHOPS_BY_RANK, "B2xd5", NO, ""},
    {BISHOPS_BY_RANK, "Nc4", M, "b2c4"},
    {BISHOPS_BY_RANK, "b2c4", M, "b2c4"},
    {BISHOP_OR_ROOK, "B4b5", M, "a4b5"},
    {BISHOP_OR_ROOK, "B6b5", M, "a6b5"},
    {BISHOP_OR_ROOK, "Rb5", M, "b4b5"},
    {BISHOP_OR_ROOK, "b4b5", M, "b4b5"},
    {BISHOPS_C1_G5, "B1e3", M, "c1e3"},
    {BISHOPS_C1_G5, "B5e3", M, "g5e3"},
    {BISHOPS_C1_G5, "Be3", AMB, ""},
    {BISHOPS_C1_G5, "b1e3", NO, ""},
    {BLACK_BISHOPS_BY_RANK, "B7c5", M, "a7c5"},
    {BLACK_BISHOPS_BY_RANK, "B3c5", M, "a3c5"},
    {BLACK_BISHOPS_BY_RANK, "b7c5", M, "b7c5"},
};

const char* name(SanRead r) {
    switch (r) {
        case SanRead::Match:
            return "match";
        case SanRead::NoMatch:
            return "no match";
        case SanRead::Ambiguous:
            return "ambiguous";
    }
    return "?";
}

class San : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

TEST_F(San, ReadsEachFormAgainstTheLegalMoves) {
    for (const SanCase& c : CASES) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        const std::string before = currentFen();
        const int histBefore = pos.histCount;
        u32 move = 0xDEADBEEF;
        const SanRead r = readSanMove(c.text, static_cast<int>(std::strlen(c.text)), move);
        EXPECT_STREQ(name(r), name(c.result)) << c.fen << " " << c.text;
        if (c.result == SanRead::Match) {
            EXPECT_EQ(textOf(move), c.move) << c.fen << " " << c.text;
        } else {
            EXPECT_EQ(move, 0u) << c.fen << " " << c.text;
        }
        EXPECT_EQ(currentFen(), before) << c.text;
        EXPECT_EQ(pos.histCount, histBefore) << c.text;
    }
}

TEST(NamesPiece, AnUpperCasePieceLetterFirst) {
    struct Case {
        const char* text;
        bool piece;
    };
    const Case cases[] = {
        {"B1e3", true},  {"Nf3", true},     {"Rad1", true},  {"Qh5", true},   {"Kg1", true},
        {"Pe4", true},   {" \tB2c4", true}, {"b1e3", false}, {"e2e4", false}, {"O-O", false},
        {"bxc3", false}, {"", false},       {" ", false},    {"n", false},    {"Z", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesPiece(c.text, static_cast<int>(std::strlen(c.text))), c.piece) << c.text;
    // No further than the given length.
    EXPECT_FALSE(namesPiece("  B1e3", 2));
    EXPECT_FALSE(namesPiece("B1e3", 0));
}

TEST_F(San, MatchIsTheGeneratedWordWithItsFlags) {
    ASSERT_TRUE(setPosition(CASTLING));
    u32 move = 0;
    ASSERT_EQ(readSanMove("O-O", 3, move), SanRead::Match);
    EXPECT_NE(moveFlags(move) & MF_CASTLE, 0);
    ASSERT_TRUE(setPosition(EN_PASSANT));
    ASSERT_EQ(readSanMove("exd6", 4, move), SanRead::Match);
    EXPECT_NE(moveFlags(move) & MF_EN_PASSANT, 0);
    ASSERT_TRUE(setPosition(TWO_PAWNS));
    ASSERT_EQ(readSanMove("cxd4", 4, move), SanRead::Match);
    EXPECT_NE(moveFlags(move) & MF_CAPTURE, 0);
}

TEST_F(San, ReadsNoFurtherThanTheGivenLength) {
    ASSERT_TRUE(setPosition(START));
    u32 move = 0;
    // Only the first characters count.
    EXPECT_EQ(readSanMove("e2e4junk", 4, move), SanRead::Match);
    EXPECT_EQ(textOf(move), "e2e4");
    EXPECT_EQ(readSanMove("Nf3", 2, move), SanRead::NoMatch);
    EXPECT_EQ(readSanMove("Nf3", 0, move), SanRead::NoMatch);
    EXPECT_EQ(readSanMove("Nf3", -5, move), SanRead::NoMatch);
    // A NUL before the length ends the text.
    EXPECT_EQ(readSanMove("Nf3\0zz", 6, move), SanRead::Match);
    EXPECT_EQ(textOf(move), "g1f3");
    // Buffers without a terminator, exactly as long as the text (the
    // sanitizer build catches a read past them).
    const char nf3[3] = {'N', 'f', '3'};
    EXPECT_EQ(readSanMove(nf3, 3, move), SanRead::Match);
    EXPECT_EQ(textOf(move), "g1f3");
    const char castle[3] = {'O', '-', 'O'};
    EXPECT_EQ(readSanMove(castle, 3, move), SanRead::NoMatch);
    const char marks[4] = {'+', '+', '!', '?'};
    EXPECT_EQ(readSanMove(marks, 4, move), SanRead::NoMatch);
    const char promo[2] = {'8', 'Q'};
    EXPECT_EQ(readSanMove(promo, 2, move), SanRead::NoMatch);
}

TEST_F(San, OverLongTextsAreNoMoves) {
    ASSERT_TRUE(setPosition(START));
    u32 move = 0;
    // Long runs of spaces and marks around a move are passed over.
    const std::string spaced = std::string(40, ' ') + "Nf3" + std::string(40, '!') + std::string(40, ' ');
    EXPECT_EQ(readSanMove(spaced.c_str(), static_cast<int>(spaced.size()), move), SanRead::Match);
    const std::string longText(100000, 'N');
    EXPECT_EQ(readSanMove(longText.c_str(), static_cast<int>(longText.size()), move), SanRead::NoMatch);
    EXPECT_EQ(move, 0u);
    const std::string padded = "N" + std::string(SAN_TEXT_MAX, '1') + "f3";
    EXPECT_EQ(readSanMove(padded.c_str(), static_cast<int>(padded.size()), move), SanRead::NoMatch);
}

}  // namespace

#include "eval/piece_terms.h"

#include <gtest/gtest.h>

#include <bit>

#include "eval/colour_flip.h"
#include "eval/development.h"
#include "eval/eval_setup.h"
#include "eval/king_shield.h"
#include "eval/mobility.h"
#include "eval/rook_reference.h"

namespace {

class PieceTerms : public EvalTest {};

TEST_F(PieceTerms, DevelopmentStartPosition) {
    load(START_FEN);
    EXPECT_EQ(developmentWhite(), -15 - 14 - 11 - 12 - 9 - 10);
    EXPECT_EQ(developmentBlack(), -71);
}

TEST_F(PieceTerms, DevelopmentCases) {
    struct Case {
        const char* fen;
        int white;
    };
    const Case cases[] = {
        // 1. e4 Nf6 2. Qh5: the queen is out while the minors are home.
        {"rnbqkb1r/pppppppp/5n2/7Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 2 2", -14 - 11 - 12 - 9 - 10 - 12},
        // All four minors out, queen home: +2.
        {"rnbqkbnr/pppppppp/8/8/8/2NBBN2/PPPPPPPP/R2QK2R w KQkq - 0 1", -15 - 14 + 2},
        // All four minors out, queen out: nothing for the queen.
        {"rnbqkbnr/pppppppp/8/8/8/2NBBNQ1/PPPPPPPP/R3K2R w KQkq - 0 1", -15 - 14},
        // One knight home, queen home: only the knight.
        {"rnbqkbnr/pppppppp/8/8/8/2NBB3/PPPPPPPP/R2QK1NR w KQkq - 0 1", -15 - 14 - 12},
    };
    for (const Case& c : cases) {
        load(c.fen);
        EXPECT_EQ(developmentWhite(), c.white) << c.fen;
        load(colourFlip(c.fen).c_str());
        EXPECT_EQ(developmentBlack(), c.white) << colourFlip(c.fen);
    }
}

// Rook bonus by FEN and rook square, checked for white and, colour-flipped, for black.
struct RookCase {
    const char* fen;
    const char* rook;
    int bonus;
};

TEST_F(PieceTerms, RookBonus) {
    const RookCase cases[] = {
        // Trapped by the own king on the king side; not with the king on e1.
        {"4k3/8/8/8/8/8/5PPP/6KR w - - 0 1", "h1", -50},
        {"4k3/8/8/8/8/8/5PPP/4K2R w - - 0 1", "h1", 0},
        {"4k3/8/8/8/8/8/5PPP/5KR1 w - - 0 1", "g1", -50},
        // Queen side: a1 to c1 with the king on a1 to d1.
        {"4k3/8/8/8/8/8/PPP5/1K1R4 w - - 0 1", "d1", 5 + 5},  // d1 is not a corner square: open, centre file
        {"4k3/8/8/8/8/8/PPP5/RK6 w - - 0 1", "a1", -50},
        {"4k3/8/8/8/8/8/PPP5/2RK4 w - - 0 1", "c1", -50},
        {"4k3/8/8/8/8/8/PPP5/R3K3 w - - 0 1", "a1", 0},
        // Two rooks on an open e-file: the front one earns the doubling, both the centre file.
        {"7k/8/8/8/8/8/4R3/4RK2 w - - 0 1", "e2", 5 + 4 + 5},
        {"7k/8/8/8/8/8/4R3/4RK2 w - - 0 1", "e1", 5 + 5},
        // Doubled only with a rook directly behind.
        {"7k/8/8/8/8/4R3/8/4RK2 w - - 0 1", "e3", 5 + 5},
        // Half-open: a black pawn but no white pawn on the file.
        {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", "a1", 7},
        // Seventh rank, on a file with a white pawn behind.
        {"4k3/2R5/8/8/8/8/2P5/4K3 w - - 0 1", "c7", 20},
        {"4k3/2R5/8/8/8/8/8/4K3 w - - 0 1", "c7", 20 + 5},
    };
    for (const RookCase& c : cases) {
        load(c.fen);
        EXPECT_EQ(rookBonus<WHITE>(sq(c.rook), kingSquare(WHITE)), c.bonus) << c.fen;
        load(colourFlip(c.fen).c_str());
        EXPECT_EQ(rookBonus<BLACK>(sq(c.rook) ^ 0x70, kingSquare(BLACK)), c.bonus) << colourFlip(c.fen);
    }
}

struct BishopCase {
    const char* fen;
    const char* bishop;
    int term;
};

TEST_F(PieceTerms, BishopPatternsAndOutposts) {
    const BishopCase cases[] = {
        {"4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", "a7", -80},
        {"1B2k3/2p5/8/8/8/8/8/4K3 w - - 0 1", "b8", -80},
        {"4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", "h7", -80},
        {"4k1B1/5p2/8/8/8/8/8/4K3 w - - 0 1", "g8", -80},
        {"4k3/8/B7/1p6/8/8/8/4K3 w - - 0 1", "a6", -40},
        {"4k3/8/7B/6p1/8/8/8/4K3 w - - 0 1", "h6", -40},
        // The pattern needs the enemy pawn on that very square.
        {"4k3/B7/8/1p6/8/8/8/4K3 w - - 0 1", "a7", 0},
        // A white pawn on b6 does not shut the bishop in.
        {"4k3/B7/1P6/8/8/8/8/4K3 w - - 0 1", "a7", 0},
        // Bishop home behind its centre pawn, blocked in front.
        {"4k3/8/8/8/8/3n4/3P4/2B1K3 w - - 0 1", "c1", -50},
        {"4k3/8/8/8/8/8/3P4/2B1K3 w - - 0 1", "c1", 0},
        {"4k3/8/8/8/8/4P3/4P3/4KB2 w - - 0 1", "f1", -50},
        {"4k3/8/8/8/8/4P3/8/4KB2 w - - 0 1", "f1", 0},
        // Outposts: half the table value for each pawn diagonally behind.
        {"4k3/8/8/3B4/2P1P3/8/8/4K3 w - - 0 1", "d5", 12},
        {"4k3/8/8/3B4/4P3/8/8/4K3 w - - 0 1", "d5", 6},
        {"4k3/8/8/8/3B4/2P5/8/4K3 w - - 0 1", "d4", 5},
        {"4k3/8/8/8/8/3B4/2P1P3/4K3 w - - 0 1", "d3", 0},
    };
    for (const BishopCase& c : cases) {
        load(c.fen);
        EXPECT_EQ(bishopTerm<WHITE>(sq(c.bishop)), c.term) << c.fen;
        load(colourFlip(c.fen).c_str());
        EXPECT_EQ(bishopTerm<BLACK>(sq(c.bishop) ^ 0x70), c.term) << colourFlip(c.fen);
    }
}

TEST_F(PieceTerms, KnightOutposts) {
    load("4k3/8/8/3N4/2P1P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(knightOutpost<WHITE>(sq("d5")), 24);
    load("4k3/8/2p5/3N4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(knightOutpost<WHITE>(sq("d5")), 12);
    load("4k3/8/8/2p1p3/3n4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(knightOutpost<BLACK>(sq("d4")), 24);
    load("4k3/8/8/8/3n4/2p1p3/8/4K3 w - - 0 1");
    EXPECT_EQ(knightOutpost<BLACK>(sq("d4")), 0);  // pawns in front of a black knight don't protect it
}

TEST_F(PieceTerms, QueenSeventh) {
    load("4k3/3Q4/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(queenSeventh<WHITE>(sq("d7"), kingSquare(BLACK)), 15);
    load("8/3Q4/4k3/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(queenSeventh<WHITE>(sq("d7"), kingSquare(BLACK)), 0);
    load("4k3/8/8/8/8/8/3q4/4K3 w - - 0 1");
    EXPECT_EQ(queenSeventh<BLACK>(sq("d2"), kingSquare(WHITE)), 15);
}

TEST_F(PieceTerms, Mobility) {
    // Start position: nothing moves but the knights (a3/c3 and f3/h3).
    load(START_FEN);
    EXPECT_EQ(queenMobility(sq("d1"), WHITE), -3);
    EXPECT_EQ(rookMobility(sq("a1"), WHITE), -8);
    EXPECT_EQ(bishopMobility(sq("c1"), WHITE), -5);
    EXPECT_EQ(knightMobility(sq("b1"), WHITE), 2 - 2);
    EXPECT_EQ(knightMobility(sq("g8"), BLACK), 2 - 2);

    // A rook ray that ends on the enemy king counts that square; an own piece does not.
    load("k7/8/8/8/8/8/8/R3K3 b - - 0 1");
    EXPECT_EQ(rookMobility(sq("a1"), WHITE), ROOK_MOBILITY[7 + 3]);
    load("B7/8/8/8/8/7k/8/R3K3 w - - 0 1");
    EXPECT_EQ(rookMobility(sq("a1"), WHITE), ROOK_MOBILITY[6 + 3]);

    // A lone queen on d4 reaching all 27 squares; the centre squares weigh 28 in all.
    load("1K6/8/8/7k/3Q4/8/8/8 w - - 0 1");
    EXPECT_EQ(queenMobility(sq("d4"), WHITE), 28 + QUEEN_MOBILITY[27]);

    // A knight on e4 with its eight targets: c5, c3, d6 and f6 weigh 2 each, the others 0.
    load("4k3/8/8/8/4N3/8/8/K7 w - - 0 1");
    EXPECT_EQ(knightMobility(sq("e4"), WHITE), 2 + 2 + 2 + 2 + KNIGHT_MOBILITY[8]);
    // Own pieces on its targets take them away; enemy pieces count.
    load("4k3/8/3P1p2/8/4N3/8/8/K7 w - - 0 1");
    EXPECT_EQ(knightMobility(sq("e4"), WHITE), 2 + 2 + 2 + KNIGHT_MOBILITY[7]);
}

TEST_F(PieceTerms, KingShield) {
    struct Case {
        const char* fen;
        int shield;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 2 + 2 + 2 + 3},
        {"4k3/8/8/8/8/6P1/5P2/6K1 w - - 0 1", 2 - 4 - 12 + 3},
        {"4k3/8/8/8/7P/8/5PP1/6K1 w - - 0 1", 2 + 2 - 8 + 3},
        {"4k3/8/8/8/8/6K1/5PPP/8 w - - 0 1", 2 + 2 + 2 + 3},  // the king's rank doesn't matter
        {"4k3/8/8/8/8/8/PPP5/1K6 w - - 0 1", 9},
        {"4k3/8/8/8/8/8/PPP5/3K4 w - - 0 1", -12},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", -12},
        {"4k3/8/8/8/8/8/8/7K w - - 0 1", -12 * 3 + 3},
    };
    for (const Case& c : cases) {
        load(c.fen);
        EXPECT_EQ(kingShield<WHITE>(kingSquare(WHITE)), c.shield) << c.fen;
        load(colourFlip(c.fen).c_str());
        EXPECT_EQ(kingShield<BLACK>(kingSquare(BLACK)), c.shield) << colourFlip(c.fen);
    }
}

// The shield by its definition: the rearmost own pawn of each of the wing's
// three files, against the table, on random pawn sets for every king file.
TEST_F(PieceTerms, KingShieldIsTheSumOverTheWingFiles) {
    u64 seed = 21;
    for (int round = 0; round < 3000; ++round) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        pos.pawnBits[WHITE] = seed & (seed >> (round % 7));
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        pos.pawnBits[BLACK] = seed & (seed >> (round % 5));
        for (int f = 0; f < 8; ++f) {
            int white = SHIELD_CENTRE, black = SHIELD_CENTRE;
            if (f != 3 && f != 4) {
                white = black = SHIELD_BASE;
                for (int file = f >= 5 ? 5 : 0, n = 0; n < 3; ++file, ++n) {
                    const u64 w = pos.pawnBits[WHITE] & FILE_MASK[file];
                    const u64 b = pos.pawnBits[BLACK] & FILE_MASK[file];
                    white += SHIELD_WHITE[w ? std::countr_zero(w) >> 3 : 0];
                    black += SHIELD_BLACK[b ? (63 - std::countl_zero(b)) >> 3 : 0];
                }
            }
            ASSERT_EQ(kingShield<WHITE>(sqOf(f, round % 8)), white) << pos.pawnBits[WHITE] << " " << f;
            ASSERT_EQ(kingShield<BLACK>(sqOf(f, round % 8)), black) << pos.pawnBits[BLACK] << " " << f;
        }
    }
}

TEST_F(PieceTerms, BishopPairAndPawnAdjust) {
    // Start: pair 50 - 16, knights 2 * 18, rooks 2 * -36.
    load(START_FEN);
    EXPECT_EQ(pairAndPawnAdjust(WHITE), 34 + 36 - 72);
    // Three bishops (after a promotion) earn the pair once; no pawns: 50.
    load("4k3/8/8/8/8/8/8/1BBBK3 w - - 0 1");
    EXPECT_EQ(pairAndPawnAdjust(WHITE), 50);
    load("4k3/8/8/8/8/8/8/2B1K3 w - - 0 1");
    EXPECT_EQ(pairAndPawnAdjust(WHITE), 0);
    // A knight with three own pawns and a rook with one; the pair counts black's pawns too.
    load("4k3/pppp4/8/8/8/8/PPP5/1NBBK2R w - - 0 1");
    EXPECT_EQ(pairAndPawnAdjust(WHITE), -12 + 24 + 50 - 7);
}

}  // namespace

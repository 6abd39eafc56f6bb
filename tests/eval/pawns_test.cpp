#include "eval/pawns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "eval/colour_flip.h"
#include "eval/eval_setup.h"
#include "eval/pawn_reference.h"

namespace {

class Pawns : public EvalTest {};

struct StructureCase {
    const char* fen;
    const char* square;  // a white pawn
    int score;
};

// Each case is also checked for black on the colour-flipped board.
const StructureCase STRUCTURE_CASES[] = {
    // Doubled: only the front pawn pays DOUBLED_PENALTY[3] = 12 (both are isolated too).
    {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e4", -12 - 10},
    {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e2", -6},
    // a-file, unprotected, backward against b3 at rank 1.
    {"4k3/8/8/8/8/1P6/P7/4K3 w - - 0 1", "a2", -15 - 4},
    // a-file protected from b2, not backward (b2 is behind a3).
    {"4k3/8/8/8/8/P7/1P6/4K3 w - - 0 1", "a3", -10},
    // h-file protected from g2.
    {"4k3/8/8/8/8/7P/6P1/4K3 w - - 0 1", "h3", -10},
    // h-file, g-file neighbour level: not backward.
    {"4k3/8/8/8/8/8/6PP/4K3 w - - 0 1", "h2", -15},
    // Neighbours level on both sides: nothing.
    {"4k3/8/8/8/2PPP3/8/8/4K3 w - - 0 1", "d4", 0},
    // Neighbours only ahead on both sides: backward, 2 more on a file without black pawns.
    {"4k3/8/8/2P1P3/3P4/8/8/4K3 w - - 0 1", "d4", -8 - 2},
    {"4k3/3p4/8/2P1P3/3P4/8/8/4K3 w - - 0 1", "d4", -8},
    // Only the c-file: half isolated and no backward test, even with every c-pawn ahead.
    {"4k3/8/2P5/2P5/3P4/8/8/4K3 w - - 0 1", "d4", -3},
    // Only the e-file, ahead: half isolated and backward.
    {"4k3/8/8/4P3/3P4/8/8/4K3 w - - 0 1", "d4", -3 - 8},
    // Only the e-file, level: half isolated.
    {"4k3/8/8/8/3PP3/8/8/4K3 w - - 0 1", "d4", -3},
    // Protected twice.
    {"4k3/8/8/8/3P4/2P1P3/8/4K3 w - - 0 1", "d4", 10},
    // Seventh rank: 40, isolated at rank 6.
    {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", 40 - 6},
    // Isolated on an edge file.
    {"4k3/8/8/8/P7/8/8/4K3 w - - 0 1", "a4", -15 - 10},
    // Tripled: the two front pawns pay at their own ranks.
    {"4k3/8/8/4P3/4P3/8/4P3/4K3 w - - 0 1", "e5", -12 - 10},
    {"4k3/8/8/4P3/4P3/8/4P3/4K3 w - - 0 1", "e4", -12 - 10},
};

TEST_F(Pawns, StructureWhiteAndMirroredBlack) {
    for (const StructureCase& c : STRUCTURE_CASES) {
        load(c.fen);
        EXPECT_EQ(pawnStructureWhite(sq(c.square)), c.score) << c.fen << " " << c.square;
        load(colourFlip(c.fen).c_str());
        EXPECT_EQ(pawnStructureBlack(sq(c.square) ^ 0x70), c.score) << colourFlip(c.fen) << " " << c.square;
    }
}

TEST_F(Pawns, StartPositionSums) {
    load(START_FEN);
    // Only the two edge pawns pay: -15 each, unprotected.
    const PawnScores s = computePawnStructure();
    EXPECT_EQ(s.white, -30);
    EXPECT_EQ(s.black, -30);
}

TEST_F(Pawns, IsPassed) {
    load("4k3/4P3/8/1p6/P7/8/7P/4K3 w - - 0 1");
    EXPECT_TRUE(isPassed(WHITE, sq("e7")));   // seventh rank: always
    EXPECT_FALSE(isPassed(WHITE, sq("a4")));  // b5 is ahead on a neighbouring file
    EXPECT_TRUE(isPassed(WHITE, sq("h2")));
    EXPECT_FALSE(isPassed(BLACK, sq("b5")));  // a4 is ahead of it for black
    // Pieces don't stop a passed pawn.
    load("4k3/8/4n3/8/4P3/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(isPassed(WHITE, sq("e4")));
}

// The set of passed pawns holds exactly the pawns that isPassed passes, for
// random pawn sets of both colours (pawns on the back ranks included, which a
// position never has but the masks still define).
TEST_F(Pawns, PassedPawnBitsAgreeWithIsPassed) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 4000; ++round) {
        // Sparse and dense sets alike.
        const int density = round % 4;
        u64 white = rng(), black = rng();
        for (int i = 0; i < density; ++i) white &= rng(), black &= rng();
        pos.pawnBits[WHITE] = white;
        pos.pawnBits[BLACK] = black;
        const u64 passed[2] = {passedPawnBits<WHITE>(), passedPawnBits<BLACK>()};
        for (int colour = WHITE; colour <= BLACK; ++colour)
            for (int k = 0; k < 64; ++k) {
                const u64 bit = u64{1} << k;
                const bool own = (pos.pawnBits[colour] & bit) != 0;
                const bool expected = own && isPassed(colour, sqOf(k & 7, k >> 3));
                ASSERT_EQ((passed[colour] & bit) != 0, expected)
                    << colour << " " << k << " " << white << " " << black;
            }
    }
}

// computePawnStructure works on the pawn bitboards; it gives the sums of the
// per-pawn terms over the pawn lists, on random pawn placements of every
// density (kings on the corners, positions that can't be set are skipped).
TEST_F(Pawns, StructureSumsAreThePerPawnSums) {
    std::mt19937_64 rng(17);
    int checked = 0;
    for (int round = 0; round < 3000; ++round) {
        const u64 inner = 0x00FFFFFFFFFFFF00ULL;  // ranks 2 to 7
        u64 white = rng() & inner, black = rng() & inner;
        for (int i = 0; i < round % 4; ++i) white &= rng(), black &= rng();
        black &= ~white;
        char board[8][9];
        for (int r = 0; r < 8; ++r) {
            for (int f = 0; f < 8; ++f) {
                const u64 bit = u64{1} << (r * 8 + f);
                board[r][f] = (white & bit) ? 'P' : (black & bit) ? 'p' : '1';
            }
            board[r][8] = 0;
        }
        board[0][0] = 'K';
        board[7][7] = 'k';
        std::string fen;
        for (int r = 7; r >= 0; --r) fen += std::string(board[r]) + (r ? "/" : "");
        fen += round % 2 ? " b - - 0 1" : " w - - 0 1";
        if (!setPosition(fen.c_str())) continue;
        int whiteSum = 0, blackSum = 0;
        for (int s = 0; s < 120; ++s) {
            if (cell(s) == PAWN) whiteSum += pawnStructureWhite(s);
            if (cell(s) == 8 + PAWN) blackSum += pawnStructureBlack(s);
        }
        const PawnScores sums = computePawnStructure();
        ASSERT_EQ(sums.white, whiteSum) << fen;
        ASSERT_EQ(sums.black, blackSum) << fen;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(Pawns, EndgamePassedPawnExample) {
    // Rank bonus 40, own king next to it 50, black king three away -30, rook behind 15.
    load("7k/8/4P3/4K3/8/8/8/4R3 w - - 0 1");
    EXPECT_EQ(passedPawnEndgameWhite(sq("e6")), 40 + 50 - 30 + 15);
    // The rook counts whatever stands between; a rook in front does not.
    load("7k/8/4P3/4K3/8/4n3/8/4R3 w - - 0 1");
    EXPECT_EQ(passedPawnEndgameWhite(sq("e6")), 75);
    load("4R1nk/8/4P3/4K3/8/8/8/8 w - - 0 1");
    EXPECT_EQ(passedPawnEndgameWhite(sq("e6")), 60);
}

struct SupportCase {
    const char* fen;
    int support;
};

// Pawn e5, kings a1 (4 away: 20) and h8 (3 away: -30), rank bonus 30: 20 without support.
const SupportCase WHITE_SUPPORT_CASES[] = {
    {"7k/8/8/4P3/8/8/8/K7 w - - 0 1", 0},
    {"7k/8/8/4P3/5P2/8/8/K7 w - - 0 1", 35},   // right, one behind: d = 7
    {"7k/8/8/3PP3/8/8/8/K7 w - - 0 1", 0},     // left level: rearmost not behind, no support
    {"7k/8/8/3PP3/8/5P2/8/K7 w - - 0 1", 35},  // left level counts once something is behind: d = 1
    {"7k/8/8/4P3/3P4/8/8/K7 w - - 0 1", 25},   // left, one behind: d = 9
    {"7k/8/8/4P3/8/5P2/8/K7 w - - 0 1", 25},   // right, two behind: d = 15
    {"7k/8/8/4PP2/8/3P4/8/K7 w - - 0 1", 12},  // right level never counts; d3 gives d = 17
    {"7k/8/8/4P3/8/8/3P4/K7 w - - 0 1", 6},    // d2: d = 25
};

TEST_F(Pawns, EndgamePassedPawnSupportWhite) {
    for (const SupportCase& c : WHITE_SUPPORT_CASES) {
        load(c.fen);
        EXPECT_EQ(passedPawnEndgameWhite(sq("e5")), 20 + c.support) << c.fen;
    }
}

TEST_F(Pawns, EndgamePassedPawnSupportBlackMirrorsWhite) {
    // The same pawns seen from black's side: pawn e4, kings a8 and h1.
    for (const SupportCase& c : WHITE_SUPPORT_CASES) {
        const std::string flipped = colourFlip(c.fen);
        load(flipped.c_str());
        EXPECT_EQ(passedPawnEndgameBlack(sq("e4")), 20 + c.support) << flipped;
    }
}

TEST_F(Pawns, EndgamePassedPawnSupportBlack) {
    // Pawn e4: rank bonus [7 - 3] = 30, black king h1 three away 30, white king a8 four away -20: 40.
    // Seen from black, the left is the d-file and "behind" is a higher rank.
    const SupportCase cases[] = {
        {"K7/8/8/8/4p3/8/8/7k b - - 0 1", 0},
        {"K7/8/8/3p4/4p3/8/8/7k b - - 0 1", 25},   // d5, left one behind
        {"K7/8/8/5p2/4p3/8/8/7k b - - 0 1", 35},   // f5, right one behind
        {"K7/8/8/5p2/4pp2/8/8/7k b - - 0 1", 35},  // f4 level on the right never counts; f5 does
        {"K7/8/3p4/8/3pp3/8/8/7k b - - 0 1", 35},  // d4 level on the left counts once d6 is behind
        {"K7/8/8/8/3pp3/8/8/7k b - - 0 1", 0},     // level only: nothing behind, no support
        {"K7/5p2/8/8/4p3/8/8/7k b - - 0 1", 12},   // f7, right three behind
        {"K7/3p4/8/8/4p3/8/8/7k b - - 0 1", 6},    // d7, left three behind
    };
    for (const SupportCase& c : cases) {
        load(c.fen);
        EXPECT_EQ(passedPawnEndgameBlack(sq("e4")), 40 + c.support) << c.fen;
    }
    load("4r3/K7/8/8/4p3/8/8/4r2k b - - 0 1");
    EXPECT_EQ(passedPawnEndgameBlack(sq("e4")), 40 + 15);  // e8 is behind for black, e1 is not
}

}  // namespace

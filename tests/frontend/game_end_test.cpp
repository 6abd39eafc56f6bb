/*
 * Checks which rule, if any, ends the game in a given position. Each case loads a FEN with
 * setPosition, and gameEnd or insufficientMaterial then judges the position now on the board,
 * which the tests share. Repetition also needs the hash keys of the earlier positions, and the
 * caller has to collect those and pass them in.
 */
#include "frontend/game_end.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "moves/notation.h"

namespace {

class GameEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

struct EndCase {
    const char* fen;
    GameEnd end;
};

TEST_F(GameEndTest, ReadsTheEndFromThePosition) {
    const EndCase cases[] = {
        {START_FEN, GameEnd::None},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", GameEnd::Checkmate},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GameEnd::Stalemate},
        {"8/8/8/4k3/8/8/8/R3K3 b - - 100 80", GameEnd::FiftyMoves},
        {"8/8/8/4k3/8/8/8/R3K3 b - - 99 80", GameEnd::None},
        // Mate on the hundredth half-move wins.
        {"3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 100 90", GameEnd::Checkmate},
        {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", GameEnd::InsufficientMaterial},
    };
    // With no earlier keys nothing can repeat, so these verdicts rest on the FEN alone, including
    // its half-move clock: 100 gives FiftyMoves, 99 gives None.
    const std::vector<u64> none;
    for (const EndCase& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        EXPECT_EQ(gameEnd(none), c.end) << c.fen;
    }
}

TEST_F(GameEndTest, RepetitionIsTheThirdOccurrence) {
    ASSERT_TRUE(setPosition(START_FEN));
    std::vector<u64> earlier;
    const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 8; ++i) {
        // The key goes in before the move is played, so the list holds the positions before the
        // current one and never the current one itself. After i = 3 the start key is in it once, a
        // second occurrence; after i = 7 it is there twice, at indexes 0 and 4, which makes the
        // third.
        earlier.push_back(pos.hashKey);
        Move m = 0;
        ASSERT_TRUE(textToMove(moves[i], m));
        ASSERT_TRUE(playMoveIfLegal(m)) << moves[i];
        // The start position comes back after four and after eight half-moves.
        EXPECT_EQ(gameEnd(earlier), i == 7 ? GameEnd::Repetition : GameEnd::None) << i;
    }
}

struct MaterialCase {
    const char* fen;
    bool insufficient;
};

TEST_F(GameEndTest, InsufficientMaterial) {
    // Two bishops are insufficient only when both stand on one colour, whichever side owns them.
    // Two knights still count as enough, since a mate can arise even if it can't be forced.
    const MaterialCase cases[] = {
        {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", true},
        {"8/8/8/4k3/8/8/8/4KN2 w - - 0 1", true},
        {"8/8/8/4k3/8/8/8/4KB2 w - - 0 1", true},
        {"8/8/8/1b2k3/8/8/8/4KB2 w - - 0 1", true},   // b5 and f1: both light
        {"8/8/8/2b1k3/8/8/8/4KB2 w - - 0 1", false},  // c5 dark, f1 light
        {"8/8/8/4k3/8/8/8/3BKB2 w - - 0 1", true},    // d1 and f1: one side's, both light
        {"8/8/8/4k3/8/8/8/2B1KB2 w - - 0 1", false},  // c1 dark, f1 light
        {"8/8/8/4k3/8/8/8/4KNN1 w - - 0 1", false},
        {"8/8/8/2n1k3/8/8/8/4KN2 w - - 0 1", false},  // a knight each
        {"8/8/8/4k3/8/8/8/3NKB2 w - - 0 1", false},
        {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", false},
        {"8/8/8/4k3/8/8/8/4K2R w - - 0 1", false},
        {"8/8/8/4k3/8/8/8/3QK3 w - - 0 1", false},
    };
    for (const MaterialCase& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        EXPECT_EQ(insufficientMaterial(), c.insufficient) << c.fen;
    }
}

}  // namespace

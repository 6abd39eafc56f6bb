#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "../moves/moves_test_util.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"

namespace {

// The whole history scanned: what the repetition test must agree with.
bool repeatsInWholeHistory() {
    for (int i = pos.histCount - 1; i >= 0; --i)
        if (pos.history[i].hashKey == pos.hashKey) return true;
    return false;
}

void playLine(const char* fen, const std::string& moves) {
    ASSERT_TRUE(setPosition(fen));
    std::istringstream in(moves);
    std::string text;
    while (in >> text) {
        Move m = 0;
        ASSERT_TRUE(textToMove(text.c_str(), m)) << text;
        ASSERT_TRUE(playMoveIfLegal(m)) << text;
    }
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct RepetitionCase {
    const char* name;
    const char* fen;
    const char* moves;
    bool repeats;
};

class Repetition : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

TEST_F(Repetition, TableOfLines) {
    const RepetitionCase cases[] = {
        {"knights out and back", START, "g1f3 g8f6 f3g1 f6g8", true},
        {"one side back only", START, "g1f3 g8f6 f3g1", false},
        {"back after a pawn move", START, "e2e4 g8f6 g1f3 f6g8 f3g1", false},
        {"back after the pawn move, twice", START, "e2e4 g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8 f3g1", true},
        {"a capture between", "4k3/8/8/3p4/8/8/3R4/4K3 w - - 0 1", "d2d5 e8e7 d5d2 e7e8", false},
        {"kings shuffle after a capture", "4k3/8/8/3p4/8/8/3R4/4K3 w - - 0 1",
         "d2d5 e8e7 e1f1 e7e8 f1e1 e8e7", true},
        {"the other side to move", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2 e8d8 a2a1 d8e8 a1a2", true},
        {"no history", START, "", false},
    };
    for (const RepetitionCase& c : cases) {
        playLine(c.fen, c.moves);
        EXPECT_EQ(repeatsEarlier(), c.repeats) << c.name;
        EXPECT_EQ(repeatsInWholeHistory(), c.repeats) << c.name;
    }
}

// An entry before the last capture or pawn move is never read: one planted
// there with the current key (as a hash collision could) is not taken for a
// repetition, while the same entry after it is.
TEST_F(Repetition, StopsAtTheLastIrreversibleMove) {
    playLine(START, "g1f3 g8f6 e2e4 b8c6 f3g1");
    ASSERT_FALSE(repeatsEarlier());
    const u64 saved = pos.history[1].hashKey;
    pos.history[1].hashKey = pos.hashKey;  // before e2e4
    EXPECT_FALSE(repeatsEarlier());
    EXPECT_TRUE(repeatsInWholeHistory());
    pos.history[1].hashKey = saved;
    pos.history[3].hashKey = pos.hashKey;  // after e2e4
    EXPECT_TRUE(repeatsEarlier());
}

// Random games with null moves in their lines, as the search plays them: at
// every position the test agrees with a scan of the whole history.
TEST_F(Repetition, AgreesWithTheWholeHistoryOverRandomGames) {
    std::mt19937 random(7);
    int repeats = 0;
    for (int game = 0; game < 200; ++game) {
        ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
        NullUndo nulls[8];
        int nullCount = 0;
        for (int ply = 0; ply < 120; ++ply) {
            if (nullCount < 8 && random() % 9 == 0 && !sideToMoveInCheck()) {
                makeNullMove(nulls[nullCount++]);
            } else {
                ScoredMove list[MAX_MOVES];
                const int n = generateMoves(list);
                bool played = false;
                for (int tries = 0; tries < n && !played; ++tries)
                    played = makeMove(list[static_cast<int>(random() % static_cast<unsigned>(n))].move);
                if (!played) break;
            }
            const bool expected = repeatsInWholeHistory();
            repeats += expected;
            ASSERT_EQ(repeatsEarlier(), expected) << "game " << game << " ply " << ply;
        }
    }
    // The games repeat often enough for the comparison to mean something.
    EXPECT_GT(repeats, 100);
}

}  // namespace

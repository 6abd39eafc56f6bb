// No accepted position yields more moves than a move list holds.
#include <gtest/gtest.h>

#include <random>

#include "moves/movegen.h"
#include "moves/perft.h"
#include "moves_test_util.h"

namespace {

class MoveListBound : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
    // Room beyond MAX_MOVES, so that an overlong list shows up as a count.
    ScoredMove list[4 * MAX_MOVES];
};

TEST_F(MoveListBound, RecordPositionHas218Moves) {
    ASSERT_TRUE(setPosition("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"));
    EXPECT_EQ(generateMoves(list), 218);
    EXPECT_EQ(countLegalMoves(list), 218);
}

// Random placements of the most material a side may have (nine queens, two of
// each other piece; or eight queens and three rooks), then a hill climb that
// moves pieces to raise the move count. Every count stays within the list.
TEST_F(MoveListBound, MaximalMaterialStress) {
    const char* sets[] = {"KQQQQQQQQQRRBBNNk", "KQQQQQQQQRRRBBNNkqqqqqqqqqrrbbnn",
                          "KQQQQQQQQRRRBBNNkpppppppp", "KQQQQQQQQQRRBBNNkrrbb"};
    std::mt19937 rng(7);
    int most = 0;
    for (const char* set : sets) {
        const std::string pieces = set;
        for (int restart = 0; restart < 6; ++restart) {
            std::vector<int> squares(64);
            for (int i = 0; i < 64; ++i) squares[i] = i;
            std::shuffle(squares.begin(), squares.end(), rng);
            squares.resize(pieces.size());
            auto fenOf = [&](const std::vector<int>& at) {
                char board[64] = {};
                for (size_t i = 0; i < at.size(); ++i) board[at[i]] = pieces[i];
                std::string fen;
                for (int rank = 7; rank >= 0; --rank) {
                    int run = 0;
                    for (int file = 0; file < 8; ++file) {
                        const char c = board[rank * 8 + file];
                        if (c == 0) {
                            ++run;
                            continue;
                        }
                        if (run) fen += static_cast<char>('0' + run);
                        run = 0;
                        fen += c;
                    }
                    if (run) fen += static_cast<char>('0' + run);
                    if (rank) fen += '/';
                }
                return fen + " w - - 0 1";
            };
            auto count = [&](const std::vector<int>& at) {
                if (!setPosition(fenOf(at).c_str())) return -1;
                const int n = generateMoves(list);
                EXPECT_LE(n, MAX_MOVES) << fenOf(at);
                EXPECT_LE(generateCaptures(list), MAX_MOVES) << fenOf(at);
                if (isInCheck(pos.side)) {
                    EXPECT_LE(generateEvasions(list), MAX_MOVES) << fenOf(at);
                }
                return n;
            };
            int current = count(squares);
            for (int step = 0; step < 1500; ++step) {
                std::vector<int> trial = squares;
                const int i = static_cast<int>(rng() % trial.size());
                const int to = static_cast<int>(rng() % 64);
                const auto taken = std::find(trial.begin(), trial.end(), to);
                if (taken != trial.end())
                    std::swap(*taken, trial[i]);
                else
                    trial[i] = to;
                const int n = count(trial);
                if (n >= current) {
                    current = n;
                    squares = trial;
                }
            }
            most = std::max(most, current);
        }
    }
    EXPECT_GT(most, 150);  // the climb did reach crowded positions
    EXPECT_LE(most, MAX_MOVES);
}

}  // namespace

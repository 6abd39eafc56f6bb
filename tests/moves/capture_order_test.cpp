// The captures-only generator finds its captures from the occupancy bitboards;
// the full generator walks the board. Both must give the same captures (and
// promotions) in the same order, which decides the search order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/attack.h"
#include "board/makemove.h"
#include "moves/movegen.h"
#include "moves_test_util.h"

namespace {

class CaptureOrder : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

// The captures and promotions of the full list, in its order.
std::vector<u32> tacticalOfFullList() {
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    std::vector<u32> out;
    for (int i = 0; i < n; ++i)
        if (list[i].move & MOVE_TACTICAL_MASK) out.push_back(list[i].move);
    return out;
}

std::vector<u32> captureList() {
    ScoredMove list[MAX_MOVES];
    const int n = generateCaptures(list);
    std::vector<u32> out;
    for (int i = 0; i < n; ++i) out.push_back(list[i].move);
    return out;
}

TEST_F(CaptureOrder, SameAsTheFullGeneratorAlongRandomGames) {
    // Open middlegames, many captures at once, promotions both ways, a knight
    // and a king with two captures each, a queen with captures along every line.
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/2p1p3/1b3n2/3N4/1r3q2/2P1P3/4K3 w - - 0 1",
        "k7/1p1p1p2/8/1p1Q1p2/8/1p1p1p2/8/K7 w - - 0 1",
        "3r1k2/4npp1/8/3K4/8/8/8/8 w - - 0 1",
    };
    std::mt19937 rng(16);
    int positions = 0, captures = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 40; ++game) {
            ASSERT_TRUE(setPosition(fen));
            for (int ply = 0; ply < 60; ++ply) {
                const std::vector<u32> fast = captureList();
                ASSERT_EQ(fast, tacticalOfFullList()) << currentFen();
                ++positions;
                captures += static_cast<int>(fast.size());
                ScoredMove list[MAX_MOVES];
                const int n = generateMoves(list);
                std::vector<u32> legal;
                for (int i = 0; i < n; ++i)
                    if (makeMove(list[i].move)) {
                        unmakeMove();
                        legal.push_back(list[i].move);
                    }
                if (legal.empty()) break;
                ASSERT_TRUE(makeMove(legal[rng() % legal.size()]));
            }
        }
    }
    EXPECT_GT(positions, 10000);
    EXPECT_GT(captures, 10000);
}

}  // namespace

// The evaluation cache answers exactly what evaluate() answers.
#include "eval/eval_cache.h"

#include <cstring>
#include <random>

#include "board/makemove.h"
#include "eval/evaluate.h"
#include "eval_setup.h"
#include "moves/movegen.h"

namespace {

class EvalCache : public EvalTest {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

// Random games, with moves taken back and replayed so that positions come back
// (and with them cache hits), and with the side to move passed by a null move.
TEST_F(EvalCache, SameScoreAsEvaluateAlongGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/8/8/8/8/8/8/R1B1KB1R w - - 0 1",
    };
    std::mt19937 rng(5);
    int checked = 0;
    for (int game = 0; game < 40; ++game) {
        load(starts[game % 4]);
        for (int ply = 0; ply < 60; ++ply) {
            EXPECT_EQ(cachedEvaluate(), evaluate());
            NullUndo null;
            makeNullMove(null);
            EXPECT_EQ(cachedEvaluate(), evaluate());
            unmakeNullMove(null);
            EXPECT_EQ(cachedEvaluate(), evaluate());
            ScoredMove list[MAX_MOVES];
            const int count = generateMoves(list);
            int played = 0;
            for (int i = 0; i < count; ++i) {
                if (!makeMove(list[i].move)) continue;
                EXPECT_EQ(cachedEvaluate(), evaluate());
                ++checked;
                unmakeMove();
                ++played;
            }
            if (played == 0) break;
            for (int tries = 0; tries < count; ++tries)
                if (makeMove(list[rng() % count].move)) break;
        }
    }
    EXPECT_GT(checked, 10000);
}

// A side to move set by hand (with the key left as it was) is not answered
// from the entry of the other side.
TEST_F(EvalCache, SideChangedByHandIsNotTakenForTheOther) {
    load("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    const int white = cachedEvaluate();
    pos.side = BLACK;
    pos.xside = WHITE;
    EXPECT_EQ(cachedEvaluate(), evaluate());
    EXPECT_EQ(cachedEvaluate(), -white);
}

// An empty entry answers nothing, not even for a key whose stored bits are all
// zero (the key is set by hand here, as the search never would).
TEST_F(EvalCache, EmptyEntryIsNotAScoreOfZero) {
    load("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    const int score = evaluate();
    ASSERT_NE(score, 0);
    std::memset(evalCache, 0, sizeof evalCache);
    pos.hashKey = 0;
    EXPECT_EQ(cachedEvaluate(), score);
    EXPECT_EQ(cachedEvaluate(), score);  // now from the entry
    pos.side = BLACK;
    pos.xside = WHITE;
    EXPECT_EQ(cachedEvaluate(), -score);
}

}  // namespace

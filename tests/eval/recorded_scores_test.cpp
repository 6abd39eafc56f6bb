// The evaluation of a fixed set of play-out positions, pinned to a digest of
// the scores recorded when the evaluators were rewritten without a change of
// behaviour (one term per colour-parametrised function instead of a white and
// a black copy). The digest was produced by this same test run against the
// code before that rewrite; any change to what a term scores changes it.
//
// The positions must not depend on the order in which the move generator
// lists moves, so each ply picks among the legal moves sorted by the FEN they
// lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/eval_setup.h"
#include "eval/evaluate.h"
#include "moves/movegen.h"

namespace {

class RecordedScores : public EvalTest {};

// The FENs of the positions one legal move away, sorted.
std::vector<std::string> successors() {
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    std::vector<std::string> next;
    for (int i = 0; i < count; ++i) {
        if (makeMove(list[i].move)) {
            next.push_back(fenOfPosition());
            unmakeMove();
        }
    }
    std::sort(next.begin(), next.end());
    return next;
}

// Openings, middlegames, endgames with and without pawns, the mating material
// of king, bishop and knight, and both sides to move.
const char* const STARTS[] = {
    START_FEN,
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R b KQ - 2 5",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "1k1r3r/ppp2ppp/2n5/3q4/3P4/2P5/P4PPP/R2QR1K1 b - - 0 15",
    "2kr3r/pbpq1ppp/1pn5/8/8/1PN5/PBPQ1PPP/2KR3R w - - 0 14",
    "r4rk1/1pp2ppp/p1b5/4B3/8/P1B5/1PP2PPP/R4RK1 b - - 0 18",
    "3r2k1/pp3ppp/2n1b3/2Pp4/3P4/2N1B3/P4PPP/3R2K1 w - - 0 20",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/pp3k2/2p1p3/3pPp2/3P1P2/2P3P1/PP4K1/8 w - - 0 30",
    "2r3k1/1p3pp1/p3p2p/8/3P4/P3PN2/1P3PPP/2R3K1 w - - 0 25",
    "6k1/5p2/4p1p1/1P5p/P6P/6P1/5PK1/8 b - - 0 40",
    "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
    "3qk3/8/8/8/8/8/8/1R2K1N1 w - - 0 1",
    "2b1k3/8/8/8/8/8/8/1N2KB2 w - - 0 1",
    "4k3/8/8/8/8/8/8/2B1K1N1 b - - 0 1",
    "2n1kb2/8/8/8/8/8/8/4K3 w - - 0 1",
};

struct Record {
    int positions = 0;
    int endgame = 0;
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    std::int64_t sum = 0;

    // FNV-1a over the three scores, each as four bytes, low byte first.
    void add(int score) {
        const std::uint32_t u = static_cast<std::uint32_t>(score);
        for (int i = 0; i < 4; ++i) {
            digest ^= (u >> (8 * i)) & 0xFF;
            digest *= 0x100000001b3ULL;
        }
        sum += score;
    }
    void addPosition() {
        ++positions;
        if (pos.pieceMaterialSum <= ENDGAME_MATERIAL) ++endgame;
        // Both evaluators on every position, whichever of them evaluate() picks.
        add(evaluate());
        add(evaluateMiddlegame());
        add(evaluateEndgame());
    }
};

TEST_F(RecordedScores, PlayoutScoresMatchTheRecord) {
    std::mt19937 rng(15020);
    Record record;
    for (const char* start : STARTS) {
        for (int game = 0; game < 5; ++game) {
            ASSERT_TRUE(setPosition(start)) << start;
            record.addPosition();
            for (int ply = 0; ply < 60 && pos.fifty < 100; ++ply) {
                const std::vector<std::string> next = successors();
                if (next.empty()) break;
                const std::string& fen = next[rng() % next.size()];
                ASSERT_TRUE(setPosition(fen.c_str())) << fen;
                record.addPosition();
            }
        }
    }
    // The position set itself: if these move, the play-outs changed, not the evaluation.
    EXPECT_EQ(record.positions, 5469);
    EXPECT_EQ(record.endgame, 3315);
    // The scores.
    EXPECT_EQ(record.sum, -243044);
    EXPECT_EQ(record.digest, 1661315823538753326ULL);
}

}  // namespace

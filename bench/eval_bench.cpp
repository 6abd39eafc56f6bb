// Static evaluation speed: evaluate() on a spread of positions, the pawn hash
// warm (as in the search, where most probes hit), and the pawn-structure
// computation that a hash miss costs.
#include <benchmark/benchmark.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"

namespace {

const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P5/P4PPP/R2QR1K1 w - - 0 15",
    "3r2k1/pp3ppp/2n1b3/2Pp4/3P4/2N1B3/P4PPP/3R2K1 w - - 0 20",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/4k3/8/2P5/8/5K2/8 w - - 0 1",
    "8/8/8/8/4k3/8/8/4KBN1 w - - 0 1",
};
constexpr int POSITION_COUNT = sizeof(POSITIONS) / sizeof(POSITIONS[0]);

void setUp(int index) {
    static bool ready = false;
    if (!ready) {
        ensureAttackTables();
        pawnHashAllocate(16);
        ready = true;
    }
    setPosition(POSITIONS[index]);
}

void BM_Evaluate(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(evaluate());
}
BENCHMARK(BM_Evaluate)->DenseRange(0, POSITION_COUNT - 1);

void BM_PawnStructureMiss(benchmark::State& state) {
    setUp(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(computePawnStructure());
}
BENCHMARK(BM_PawnStructureMiss)->Arg(0)->Arg(2)->Arg(6);

}  // namespace

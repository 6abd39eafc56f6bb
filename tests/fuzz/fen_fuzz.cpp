// Fuzz target: the FEN reader.
//
// Whatever text the reader accepts must give a consistent position; writing
// that position out and reading it back must give the same position again; a
// refused text must leave the previous position untouched. From every accepted
// position all moves are generated and made and unmade to two plies, checking
// the position after each make and unmake and the check evasions against the
// legal moves, so that odd but accepted positions reach the generators too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/position_check.h"
#include "moves/movegen.h"

namespace {

// Positions the text is read over: a refused text must leave each intact.
constexpr const char* BASELINES[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 3 40",
};

void expectConsistent(const char* where) {
    if (const char* fault = positionFault()) fuzzFail(where, fault);
}

bool sameMoves(const ScoredMove* a, int na, const ScoredMove* b, int nb) {
    if (na != nb) return false;
    for (int i = 0; i < na; ++i) {
        bool found = false;
        for (int j = 0; j < nb && !found; ++j) found = a[i].move == b[j].move;
        if (!found) return false;
    }
    return true;
}

// The legal moves among a generated list.
int legalOf(const ScoredMove* list, int count, ScoredMove* out) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (makeMove(list[i].move)) {
            unmakeMove();
            out[n++] = list[i];
        }
    return n;
}

void explore(int depth) {
    ScoredMove moves[MAX_MOVES];
    const int count = generateMoves(moves);
    fuzzExpect(count <= MAX_MOVES, "generateMoves wrote past the move list");

    ScoredMove legal[MAX_MOVES];
    const int legalCount = legalOf(moves, count, legal);

    // Captures and promotions: exactly the tactical moves of the full list, castling aside.
    ScoredMove captures[MAX_MOVES];
    const int captureCount = generateCaptures(captures);
    ScoredMove tactical[MAX_MOVES];
    int tacticalCount = 0;
    for (int i = 0; i < count; ++i)
        if (moves[i].move & MOVE_TACTICAL_MASK) tactical[tacticalCount++] = moves[i];
    fuzzExpect(sameMoves(captures, captureCount, tactical, tacticalCount),
               "generateCaptures differs from the captures and promotions of generateMoves");

    if (isInCheck(pos.side)) {
        ScoredMove evasions[MAX_MOVES];
        const int evasionCount = generateEvasions(evasions);
        ScoredMove legalEvasions[MAX_MOVES];
        const int n = legalOf(evasions, evasionCount, legalEvasions);
        fuzzExpect(sameMoves(legalEvasions, n, legal, legalCount),
                   "the legal check evasions differ from the legal moves");
    }

    for (int i = 0; i < count; ++i) {
        PositionSnapshot before;
        takeSnapshot(before);
        if (!makeMove(moves[i].move)) {
            fuzzExpect(matchesSnapshot(before), "a refused move changed the position");
            continue;
        }
        expectConsistent("position after makeMove");
        if (depth > 1) explore(depth - 1);
        unmakeMove();
        fuzzExpect(matchesSnapshot(before), "unmakeMove did not restore the position");
    }
    // The null move and back.
    PositionSnapshot before;
    takeSnapshot(before);
    if (!isInCheck(pos.side)) {
        NullUndo undo;
        makeNullMove(undo);
        unmakeNullMove(undo);
        fuzzExpect(matchesSnapshot(before), "the null move was not undone exactly");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ensureAttackTables();
        return true;
    }();
    (void)ready;

    // A FEN is short; longer inputs only slow the search for interesting ones.
    const std::string text(reinterpret_cast<const char*>(data), size < 400 ? size : 400);
    const char* baseline = BASELINES[size % 3];
    fuzzExpect(setPosition(baseline), "a baseline position was refused");

    PositionSnapshot before;
    takeSnapshot(before);
    if (!setPosition(text.c_str())) {
        fuzzExpect(matchesSnapshot(before), "a refused FEN changed the position");
        return 0;
    }
    expectConsistent("position read from the FEN");

    char fen[FEN_BUFFER_SIZE];
    std::memset(fen, 0, sizeof fen);
    writeFen(fen);
    fuzzExpect(std::strlen(fen) < 100, "the written FEN is 100 characters or longer", fen);

    PositionSnapshot read;
    takeSnapshot(read);
    fuzzExpect(setPosition(fen), "the written FEN was refused", fen);
    fuzzExpect(matchesSnapshot(read), "the written FEN reads back as another position", fen);
    char again[FEN_BUFFER_SIZE];
    writeFen(again);
    fuzzExpect(std::strcmp(fen, again) == 0, "writing the FEN twice gives two texts", again);

    explore(2);
    return 0;
}

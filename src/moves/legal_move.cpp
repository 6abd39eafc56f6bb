/*
 * Checks moves against the generator's list for the current position, then lets makeMove decide
 * legality, since a generated move can still be refused.
 */
#include "moves/legal_move.h"

#include "board/makemove.h"
#include "moves/movegen.h"

// Only squares and promotion are compared; the generator's own move is returned, so any other bits
// come from it and not from the caller.
Move generatedMatch(Move m) {
    if (m == 0) return 0;
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    for (int i = 0; i < n; ++i)
        if ((list[i].move & MOVE_SQUARES_AND_PROMOTION) == (m & MOVE_SQUARES_AND_PROMOTION))
            return list[i].move;
    return 0;
}

Move legalMatch(Move m) {
    const Move g = generatedMatch(m);
    if (g == 0 || !makeMove(g)) return 0;
    unmakeMove();
    return g;
}

Move firstLegalMove() {
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    for (int i = 0; i < n; ++i) {
        if (makeMove(list[i].move)) {
            unmakeMove();
            return list[i].move;
        }
    }
    return 0;
}

bool playMoveIfLegal(Move move) {
    compactHistory();
    const Move g = generatedMatch(move);
    return g != 0 && makeMove(g);
}

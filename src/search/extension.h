// How a move just made is classified for pruning and extension, at the root and below.
#pragma once
#include "board/position.h"
#include "eval/pawns.h"
#include "moves/move.h"
#include "search/margins.h"

struct MoveClass {
    bool quiet;  // gives no check and is no passed-pawn push to the sixth rank
    int ext;     // HALF_PLY for a queen promotion or a pawn reaching the seventh rank, else 0
};

// Rank indices (0 is White's first rank) of a pawn's sixth and seventh ranks.
constexpr int WHITE_SIXTH_RANK = 5;
constexpr int WHITE_SEVENTH_RANK = 6;
constexpr int BLACK_SIXTH_RANK = 2;
constexpr int BLACK_SEVENTH_RANK = 1;

// Call after makeMove(move) succeeded; givesCheck tells whether the side now to move
// is in check. Checks and passed-pawn pushes to the sixth rank are never pruned or
// reduced; a pawn reaching the seventh rank and a queen promotion are extended by
// half a ply. Under-promotions get nothing.
inline MoveClass classifyMove(Move move, bool givesCheck) {
    MoveClass c{!givesCheck, 0};
    const int mover = pos.xside;
    if (movePromoted(move) == mover * 8 + QUEEN) c.ext = HALF_PLY;
    const int to = moveTo(move);
    const int piece = cell(to);
    if (piece == WHITE * 8 + PAWN) {
        const int rank = rankOf(to);
        if (rank == WHITE_SEVENTH_RANK)
            c.ext = HALF_PLY;
        else if (c.quiet && rank == WHITE_SIXTH_RANK && isPassed(WHITE, to))
            c.quiet = false;
    } else if (piece == BLACK * 8 + PAWN) {
        const int rank = rankOf(to);
        if (rank == BLACK_SEVENTH_RANK)
            c.ext = HALF_PLY;
        else if (c.quiet && rank == BLACK_SIXTH_RANK && isPassed(BLACK, to))
            c.quiet = false;
    }
    return c;
}

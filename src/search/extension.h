// How a move just made is classified for pruning and extension, at the root and below.
#pragma once
#include "board/position.h"
#include "eval/pawns.h"
#include "moves/move.h"

struct MoveClass {
    bool quiet;  // gives no check and is no passed-pawn push to the sixth rank
    int ext;     // 2 (half a ply) for a queen promotion or a pawn reaching the seventh rank
};

// Call after makeMove(move) succeeded; givesCheck tells whether the side now to move is in check.
inline MoveClass classifyMove(u32 move, bool givesCheck) {
    MoveClass c{!givesCheck, 0};
    const int mover = pos.xside;
    if (movePromoted(move) == mover * 8 + QUEEN) c.ext = 2;
    const int to = moveTo(move);
    const int piece = cell(to);
    if (piece == WHITE * 8 + PAWN) {
        const int rank = rankOf(to);
        if (rank == 6)
            c.ext = 2;
        else if (c.quiet && rank == 5 && isPassed(WHITE, to))
            c.quiet = false;
    } else if (piece == BLACK * 8 + PAWN) {
        const int rank = rankOf(to);
        if (rank == 1)
            c.ext = 2;
        else if (c.quiet && rank == 2 && isPassed(BLACK, to))
            c.quiet = false;
    }
    return c;
}

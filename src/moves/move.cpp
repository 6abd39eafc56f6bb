// Appending promotions and en-passant captures to a move list.
#include "moves/move.h"

#include <initializer_list>

#include "board/position.h"

void addPromotions(ScoredMove* list, int& count, Square from, Square to) {
    // Read before the move is made, so a man on the target square means a capture.
    const u32 flags = cell(to) == EMPTY ? MF_PROMOTION : MF_PROMOTION | MF_CAPTURE;
    const u32 base = static_cast<u32>(pos.side * 8);
    // Queen first, the same order as putPromotions.
    for (u32 kind : {QUEEN, ROOK, BISHOP, KNIGHT})
        list[count++] = {makeMoveWord(from, to, flags, base + kind), 0};
}

void addEnPassant(ScoredMove* list, int& count, Square from, Square to) {
    // The target square itself is empty, so the capture flag is set outright; legality is left to
    // makeMove.
    list[count++] = {makeMoveWord(from, to, MF_CAPTURE | MF_EN_PASSANT), 0};
}

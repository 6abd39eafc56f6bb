/*
 * Judges the position in the shared board state by a fixed order of tests, the first that holds
 * naming the result; only the repetition test needs the caller's keys.
 */
#include "frontend/game_end.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"

namespace {

// The fifty-move rule: a hundred half-moves without a capture or a pawn move.

}  // namespace

bool insufficientMaterial() {
    bool lightBishop = false;
    bool darkBishop = false;
    int knights = 0;
    for (Square sq = 0; sq < 128; ++sq) {
        if (!isValidSquare(sq) || cell(sq) == EMPTY) continue;
        // The low three bits give the kind without the side, so both sides' pieces count together:
        // a knight each makes knights 2, which is not insufficient.
        switch (cell(sq) & 7) {
            case KING:
                break;
            case KNIGHT:
                ++knights;
                break;
            case BISHOP:
                ((fileOf(sq) + rankOf(sq)) % 2 == 0 ? darkBishop : lightBishop) = true;
                break;
            default:
                return false;  // a pawn, a rook or a queen
        }
    }
    const bool bishops = lightBishop || darkBishop;
    // With both flags still false this is true, so bare kings are settled here too.
    if (knights == 0) return !(lightBishop && darkBishop);
    return knights == 1 && !bishops;
}

GameEnd gameEnd(const std::vector<u64>& earlierKeys) {
    if (firstLegalMove() == 0) return sideToMoveInCheck() ? GameEnd::Checkmate : GameEnd::Stalemate;
    if (pos.fifty >= FIFTY_MOVE_PLIES) return GameEnd::FiftyMoves;
    int seen = 0;
    for (const u64 key : earlierKeys) seen += key == pos.hashKey;
    // Two earlier matches and the current position make three occurrences.
    if (seen >= 2) return GameEnd::Repetition;
    if (insufficientMaterial()) return GameEnd::InsufficientMaterial;
    return GameEnd::None;
}

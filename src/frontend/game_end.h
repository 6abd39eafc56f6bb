// Whether a game has ended in the current position, and how: mate, stalemate,
// the fifty-move rule, threefold repetition or material that can't mate.
#pragma once
#include <vector>

#include "board/types.h"

enum class GameEnd { None, Checkmate, Stalemate, FiftyMoves, Repetition, InsufficientMaterial };

// earlierKeys: the hash keys of the game's positions before the current one.
// Mate and stalemate come first: a mate on the hundredth half-move wins.
GameEnd gameEnd(const std::vector<u64>& earlierKeys);

// Neither side can mate by any series of moves: kings alone, a king and one
// minor piece against a king, or only bishops beside the kings, all on squares
// of one colour.
bool insufficientMaterial();

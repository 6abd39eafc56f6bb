// Matching moves that come from text or from tables (PV, transposition table,
// book) against the generator, so that only real moves of the position are
// played or printed.
#pragma once
#include "board/types.h"

// The first generated move of the current position with m's squares and promotion, or 0.
Move generatedMatch(Move m);
// The same, and only if makeMove accepts it; the position is left unchanged.
Move legalMatch(Move m);
// The first legal move of the current position in generation order, or 0.
Move firstLegalMove();
// Plays a move of which only from, to and promoted are known, after matching it
// against the generated moves. Also keeps the undo stack from overflowing in a
// long game.
bool playMoveIfLegal(Move move);

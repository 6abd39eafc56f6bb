// Matching moves that come from tables (PV, transposition table) against the
// generator, so that only real moves of the position are played or printed.
#pragma once
#include "board/types.h"

// The bytes that identify a move of a position: from, to and promoted.
constexpr u32 MOVE_SQUARES_AND_PROMOTION = 0xFF00FFFF;

// The first generated move of the current position with m's squares and promotion, or 0.
u32 generatedMatch(u32 m);
// The same, and only if makeMove accepts it; the position is left unchanged.
u32 legalMatch(u32 m);
// The first legal move of the current position in generation order, or 0.
u32 firstLegalMove();

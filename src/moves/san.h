// Reading a move in standard algebraic notation (Nf3, exd5, O-O, e8=Q, Rad1,
// N1f3, Nc3xd5, with or without +, #, ! and ?) or in coordinate form (e2e4,
// e7e8Q) against the legal moves of the current position.
#pragma once
#include "board/types.h"

enum class SanRead {
    Match,      // exactly one legal move fits the text
    NoMatch,    // no legal move fits, or the text is no move at all
    Ambiguous,  // more than one legal move fits
};

// The longest text read as a move, marks included; anything longer is no move.
constexpr int SAN_TEXT_MAX = 16;

// Reads at most length characters of text (less if a NUL comes first). On
// Match, move is the generated move word (flags included), else 0. The
// position is left as it was.
SanRead readSanMove(const char* text, int length, Move& move);

// Whether the text, blanks before it skipped, begins with an upper-case piece
// letter (P, N, B, R, Q, K), as a move in algebraic notation names its piece.
bool namesPiece(const char* text, int length);

// Whether the text (read as readSanMove reads it) is written as a move, legal
// or not: castling, or [piece] [file] [rank] [x : -] file rank [[=] promotion].
bool isMoveText(const char* text, int length);

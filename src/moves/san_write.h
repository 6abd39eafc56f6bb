// Writing a move in standard algebraic notation (Nf3, exd5, O-O, e8=Q+, Rad1#),
// as game scores print it.
#pragma once
#include "board/types.h"

// Room for the longest move text and its NUL ("Qa1xb2+" and the like).
constexpr int SAN_BUFFER_SIZE = 12;

// Writes the move, a legal move of the current position, in SAN with "+" or
// "#" into a buffer of SAN_BUFFER_SIZE bytes; returns the text's length. The
// origin file, rank or square is written only when another legal move of the
// same kind of piece reaches the same square. The position is left as it was.
int moveToSan(Move move, char* buffer);

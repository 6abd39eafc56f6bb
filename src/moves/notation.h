// Coordinate move notation (e2e4, e7e8q).
#pragma once
#include "board/types.h"

// Writes the move's text, at most 5 characters and a NUL, into buffer; returns its length.
int moveText(Move move, char* buffer);
// Prints the move's text followed by one space.
void moveToText(Move move);
bool textToMove(const char* text, Move& out);

// Moves in the search's reports. The UCI protocol writes a promotion piece in
// lower case (e7e8q); the console keeps the capitals of the coordinate notation.
#pragma once
#include "board/types.h"

// Writes the move's text for the current mode, NUL-terminated; returns its length.
int reportMoveText(Move move, char* buffer);
// Prints the move's text for the current mode followed by one space.
void printMove(Move move);

// The texts of the search's reports: moves as the dialect writes them, and
// numbers in integer arithmetic so that every build prints the same bytes.
#pragma once
#include "board/types.h"

// Writes the move's text for the dialect, NUL-terminated; returns its length.
// The UCI protocol writes a promotion piece in lower case (e7e8q); the console
// keeps the capitals of the coordinate notation.
int reportMoveText(Move move, bool uci, char* buffer);

constexpr int PAWNS_TEXT_SIZE = 32;

// Writes centipawns as pawns with two decimals ("0.35", "-1.20", "12.00") and a NUL;
// returns the length. Buffers for these texts hold PAWNS_TEXT_SIZE bytes.
int formatPawns(int centipawns, char* buffer);
// Writes hundredths as "%.2f" would write the value rounded to them ("1.24"); for
// a millisecond count ms, pass (ms + 5) / 10.
int formatHundredths(i64 hundredths, char* buffer);
// Number of characters of an unsigned 64-bit number in decimal.
int decimalLength(u64 n);

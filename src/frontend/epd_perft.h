// The "epdtest" runner: perft counts of every position of a file checked against
// the expected counts written after its FEN.
#pragma once

// Runs the file's positions and prints each depth's verdict and the totals;
// false only when the file can't be opened and read.
bool epdTest(const char* fileName);

// The console's text picture of the position ("board" and "d").
#pragma once

// Prints the board from white's side with rank numbers and file letters,
// white pieces in upper case and black in lower case, then the side to
// move, castling rights, en-passant square, half-move clock, move number,
// the FEN and the position key.
void printBoard();

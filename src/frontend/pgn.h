// The console's game in PGN, the notation game databases and interfaces read.
#pragma once
#include <string>

// The game record in PGN: the seven standard tags (Event, Site, Date, Round,
// White, Black, Result), SetUp and FEN when the game began from a set-up
// position, the moves in SAN with move numbers in lines of at most 79
// characters, and the result, followed by an empty line. A side is "Quolm"
// when the engine played any of its moves, else "Player". The result is that
// of a game ended by mate, stalemate, the fifty-move rule, repetition or
// insufficient material, else "*".
std::string gamePgn();

// Appends the PGN text to the named regular file, created when missing. False,
// with the file as it was, when it can't be written.
bool appendGamePgn(const char* path);

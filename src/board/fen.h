// FEN reading and writing.
#pragma once

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int FEN_BUFFER_SIZE = 128;

// Sets the global Position from text; on false the Position is unchanged.
bool setPosition(const char* text);
// setPosition(START_FEN), printing "Illegal position (FEN) !\n" on refusal.
void setStartPosition();
// Writes the FEN of the Position, NUL-terminated, into a buffer of FEN_BUFFER_SIZE bytes.
void writeFen(char* buffer);

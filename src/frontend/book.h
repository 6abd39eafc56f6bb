// PolyGlot opening book "book.bin".
#pragma once
#include <cstdio>

#include "board/types.h"

struct BookEntry {
    u64 key;
    u16 move;
    u16 weight;
    u16 learn0;
    u16 learn1;
};

inline constexpr const char* BOOK_FILE_NAME = "book.bin";
constexpr int BOOK_ENTRY_BYTES = 16;
// A probe reads at most this many records of one position. No position has
// more than 218 legal moves, so a sound book never holds more moves for one;
// the bound keeps a corrupt book (a million records for one key) from eating
// the time of the move, as 256 reads take well under a millisecond.
constexpr i32 BOOK_PROBE_MAX_ENTRIES = 256;

extern std::FILE* bookFile;
extern i32 bookEntryCount;

// Opens BOOK_FILE_NAME in the working directory.
void bookOpen();
// Opens the named book file (bookOpen with another name).
void bookOpenFile(const char* fileName);
void bookClose();
bool bookProbe(Move& move);
u64 bookKey();
i32 bookFindFirst(u64 key);
bool bookReadEntry(i32 index, BookEntry& entry);
u64 bookReadBE(int bytes);
i32 randomBelow(i32 n);

// PolyGlot opening book "book.bin".
#pragma once
#include <cstdio>
#include <string>

#include "board/types.h"

struct BookEntry {
    u64 key;
    u16 move;
    u16 weight;
    u16 learn0;
    u16 learn1;
};

// The book's name until the console command "book" or the UCI option
// "BookFile" names another.
inline constexpr const char* BOOK_FILE_NAME = "book.bin";
constexpr int BOOK_ENTRY_BYTES = 16;
// A probe reads at most this many records of one position. No position has
// more than 218 legal moves, so a sound book never holds more moves for one;
// the bound keeps a corrupt book (a million records for one key) from eating
// the time of the move, as 256 reads take well under a millisecond.
constexpr i32 BOOK_PROBE_MAX_ENTRIES = 256;

extern std::FILE* bookFile;
extern i32 bookEntryCount;
// The book file chosen, as it was named (relative to the working directory).
extern std::string bookName;
// Whether the book is to be used at all (the UCI option OwnBook): while it is
// off, choosing a book only names it.
extern bool bookWanted;

// Opens the chosen book. Under the name BOOK_FILE_NAME it is the file in the
// working directory, else the book installed with the engine (install_dir.h):
// a GUI starts the engine in a directory of its own.
void bookOpen();
// Opens the named book file; on failure the book is closed.
void bookOpenFile(const char* fileName);
// Chooses the named book and opens it (BOOK_FILE_NAME for an empty name). When
// it is no book (missing, unreadable, no regular file) it returns false and
// the book in use and its name stay as they were.
bool bookChoose(const std::string& name);
// OwnBook: on opens the chosen book, off closes it until it is switched on.
void bookSwitch(bool on);
void bookClose();
bool bookProbe(Move& move);
u64 bookKey();
i32 bookFindFirst(u64 key);
bool bookReadEntry(i32 index, BookEntry& entry);
u64 bookReadBE(int bytes);
i32 randomBelow(i32 n);

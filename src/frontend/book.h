// PolyGlot opening book "book.bin".
#pragma once
#include "board/types.h"

struct BookEntry {
    u64 key;
    u16 move;
    u16 weight;
    u16 learn0;
    u16 learn1;
};

extern i32 bookEntryCount;

void bookOpen();
void bookClose();
bool bookProbe(u32& move);
u64 bookKey();
i32 bookFindFirst(u64 key);
bool bookReadEntry(i32 index, BookEntry& entry);
u64 bookReadBE(int bytes);
i32 randomBelow(i32 n);

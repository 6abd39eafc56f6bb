#include "frontend/table_resize.h"

#include <algorithm>
#include <cstdio>

#include "eval/pawn_hash.h"
#include "frontend/protocol.h"
#include "search/tt.h"

namespace {

// The size the allocators make of a request when the memory is there.
int sizeFor(int megabytes, int largest) {
    int p = 8;
    while (p * 2 <= std::clamp(megabytes, 8, largest)) p *= 2;
    return p;
}

// The console gets a line and a blank line, a UCI interface an info string.
void reportShortfall(const char* table, int asked, long long bytes) {
    const int has = static_cast<int>(bytes / MB);
    if (has >= asked) return;
    if (uciMode)
        std::printf("info string not enough memory for a %d MB %s table, it has %d MB\n", asked, table, has);
    else
        std::printf("not enough memory for a %d MB %s table, it has %d MB\n\n", asked, table, has);
}

}  // namespace

void resizeHashTable(int megabytes) {
    ttAllocate(megabytes);
    reportShortfall("hash", sizeFor(megabytes, 1024), hashBytes);
}

void resizePawnHashTable(int megabytes) {
    pawnHashAllocate(megabytes);
    reportShortfall("pawn hash", sizeFor(megabytes, 128), pawnHashBytes);
}

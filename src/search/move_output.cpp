/*
 * Passes moves through moveText and, in UCI mode, lowers a capital fifth character in the caller's
 * buffer before it is printed.
 */
#include "search/move_output.h"

#include <cstdio>

#include "board/settings.h"
#include "moves/notation.h"

int reportMoveText(u32 move, char* buffer) {
    const int n = moveText(move, buffer);
    if (settings.uciMode == 1 && n == 5 && buffer[4] >= 'A' && buffer[4] <= 'Z')
        buffer[4] = buffer[4] - 'A' + 'a';
    return n;
}

void printMove(u32 move) {
    char buffer[8];
    reportMoveText(move, buffer);
    std::printf("%s ", buffer);
}

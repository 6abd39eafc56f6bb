// The principal-variation text of the UCI reports, completed from the
// transposition table when the PV table's line is shorter than the iteration.
#include "board/makemove.h"
#include "board/position.h"
#include "moves/move.h"
#include "search/legal_move.h"
#include "search/move_output.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/tt.h"

u32 ttPvLine[128];

void extendPvFromTt(int& count) {
    // Walks forward playing the table's moves, then takes them all back.
    int played = 0;
    while (count < 128) {
        const u32 m = ttBestMove();
        if (m == 0) break;
        const u32 g = generatedMatch(m);
        if (g == 0 || !makeMove(g)) break;
        ttPvLine[count++] = m;
        ++played;
    }
    while (played-- > 0) unmakeMove();
}

int buildPvText(char* buffer, int plies) {
    const u32* line = ss.pv[0];
    int count = ss.pvLength[0];
    if (count < plies) {
        const u32 b = ss.pv[0][0];
        const u32 g = b != 0 ? generatedMatch(b) : 0;
        if (g != 0 && makeMove(g)) {
            ttPvLine[0] = b;
            count = 1;
            extendPvFromTt(count);
            unmakeMove();
            line = ttPvLine;
        }
    }
    if (count >= 128) count = plies < count ? plies : count;
    int len = 0;
    for (int i = 0; i < count; ++i) {
        len += reportMoveText(line[i], buffer + len);
        buffer[len++] = ' ';
    }
    buffer[len] = 0;
    return count;
}

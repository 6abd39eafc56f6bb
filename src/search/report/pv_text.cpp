#include "search/report/pv_text.h"

#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "search/report/mate_line.h"
#include "search/search_state.h"
#include "search/tt.h"

Move ttPvLine[128];

void extendPvFromTt(int& count) {
    // Walks forward playing the table's moves, then takes them all back.
    int played = 0;
    while (count < 128) {
        const Move m = ttBestMove();
        if (m == 0) break;
        const Move g = generatedMatch(m);
        if (g == 0 || !makeMove(g)) break;
        ttPvLine[count++] = m;
        ++played;
    }
    while (played-- > 0) unmakeMove();
}

namespace {

// The table walk from the PV's first move into ttPvLine; the number of moves, 0 when
// that move can't be played.
int walkFromFirstMove() {
    const Move b = ss.pv[0][0];
    const Move g = b != 0 ? generatedMatch(b) : 0;
    if (g == 0 || !makeMove(g)) return 0;
    ttPvLine[0] = b;
    int count = 1;
    extendPvFromTt(count);
    unmakeMove();
    return count;
}

// The line of a mate score as the search left it: the PV table's line, then the
// table's moves from the position at its end, into ttPvLine.
int pvThenTable() {
    int count = 0;
    while (count < ss.pvLength[0] && count < 128) {
        const Move g = generatedMatch(ss.pv[0][count]);
        if (g == 0 || !makeMove(g)) break;
        ttPvLine[count++] = g;
    }
    const int fromPv = count;
    if (count > 0) extendPvFromTt(count);
    for (int i = 0; i < fromPv; ++i) unmakeMove();
    return count;
}

Move mateLineMoves[MAX_PLY];

}  // namespace

int lineToReport(const Move*& line, int plies, int score, ScoreBound bound) {
    const int reach = matePlies(score);
    line = ss.pv[0];
    int count = ss.pvLength[0];
    if (reach > 0 && bound != ScoreBound::Exact) return legalMatch(ss.pv[0][0]) != 0 ? 1 : 0;
    if (reach > 0) {
        // Without a line of the PV table, the table's line from the best move.
        int known = pvThenTable();
        if (known == 0) known = walkFromFirstMove();
        if (known == 0) return count;
        line = mateLineMoves;
        return mateLine(ttPvLine, known, reach, mateLineMoves);
    }
    if (count < plies) {
        const int walked = walkFromFirstMove();
        if (walked > 0) {
            line = ttPvLine;
            count = walked;
        }
    }
    // A walk that ran into a cycle of the table is cut to the plies wanted.
    if (line == ttPvLine && count >= 128 && plies < count) count = plies;
    return count;
}

int cutAtGameEnd(const Move* line, int count) {
    int played = 0;
    int kept = count;
    for (int i = 0; i < count; ++i) {
        const Move g = generatedMatch(line[i]);
        if (g == 0 || !makeMove(g)) break;
        ++played;
        if (pos.fifty >= FIFTY_MOVE_PLIES || repeatsEarlier()) {
            kept = i + 1;
            break;
        }
    }
    while (played-- > 0) unmakeMove();
    return kept;
}

int buildPvLine(ShownLine& shown, int plies, int score, ScoreBound bound) {
    const Move* line = nullptr;
    const int reported = lineToReport(line, plies, score, bound);
    const int count = cutAtGameEnd(line, reported);
    for (int i = 0; i < count; ++i) shown.moves[i] = line[i];
    shown.length = count;
    return count;
}

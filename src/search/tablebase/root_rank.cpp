/*
 * Orders root moves by worth and then distance, and counts the leading ones that tie with the
 * first. The count relies on the sort having put equals side by side.
 */
#include "search/tablebase/root_rank.h"

#include <algorithm>

int tbResultWorth(TbWdl wdl, bool rule50) {
    const int worth = static_cast<int>(wdl);
    if (rule50) return worth;
    return worth > 0 ? 2 : worth < 0 ? -2 : 0;
}

int tbRankRootMoves(TbRootResult& root, bool rule50) {
    TbMoveResult* first = root.moves;
    TbMoveResult* last = root.moves + root.count;
    std::stable_sort(first, last, [rule50](const TbMoveResult& a, const TbMoveResult& b) {
        const int worthA = tbResultWorth(a.wdl, rule50);
        const int worthB = tbResultWorth(b.wdl, rule50);
        if (worthA != worthB) return worthA > worthB;
        if (worthA > 0) return a.dtz < b.dtz;
        if (worthA < 0) return a.dtz > b.dtz;
        // Draws compare equal, so the stable sort leaves them in order.
        return false;
    });
    if (root.count == 0) return 0;
    const int best = tbResultWorth(root.moves[0].wdl, rule50);
    const bool byDistance = best == 2 || best == -2;
    int kept = 0;
    // Wins with distances 3, 3 and 7 give 2.
    while (kept < root.count && tbResultWorth(root.moves[kept].wdl, rule50) == best &&
           (!byDistance || root.moves[kept].dtz == root.moves[0].dtz))
        ++kept;
    return kept;
}

/*
 * Limits the search to the root moves the tablebases rank best and gives it a score from their
 * result. Each early return leaves the limits as they came in, so the search then runs as if there
 * were no tables.
 */
#include "frontend/tablebase_root.h"

#include <algorithm>

#include "board/position.h"
#include "search/tablebase/root_rank.h"
#include "search/tablebase/tablebase.h"
#include "search/tablebase/tb_options.h"

void keepTablebaseRootMoves(SearchLimits& limits) {
    const int largest = std::min(tbLargest(), tbOptions.probeLimit);
    if (largest == 0 || pos.castle != 0 || menOnBoard() > largest) return;
    static TbRootResult root;
    if (!tbProbeRoot(root)) return;
    // Only the moves the search may play.
    if (limits.rootMoveCount > 0) {
        // Compacts the array in place; kept never passes i, so no unread entry is overwritten.
        int kept = 0;
        for (int i = 0; i < root.count; ++i) {
            // This is the end of the list, which std::find returns for a move that is not in it.
            const Move* allowed = limits.rootMoves + limits.rootMoveCount;
            const Move* from = limits.rootMoves;
            if (std::find(from, allowed, root.moves[i].move) != allowed) root.moves[kept++] = root.moves[i];
        }
        root.count = kept;
        // None of the requested moves has a result, so the request stands unchanged.
        if (kept == 0) return;
    }
    const int best = tbRankRootMoves(root, tbOptions.rule50);
    // The ranking returns how many moves at the front of the array to keep; they replace the
    // requested list.
    limits.rootMoveCount = best;
    for (int i = 0; i < best; ++i) limits.rootMoves[i] = root.moves[i].move;
    // A win the nearer the higher, by the distance to the next capture or pawn move.
    const int worth = tbResultWorth(root.moves[0].wdl, tbOptions.rule50);
    // Capped at MAX_PLY to bound how far a long distance can move the score.
    const int distance = std::min(static_cast<int>(root.moves[0].dtz), MAX_PLY);
    limits.tbRoot = true;
    // A win at distance 15 scores TB_WIN_SCORE - 15, above one at 20; a worth other than 2 or -2
    // is itself the score.
    limits.tbRootScore = worth == 2 ? TB_WIN_SCORE - distance : worth == -2 ? distance - TB_WIN_SCORE : worth;
}

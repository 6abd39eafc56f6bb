// The tablebase probe of a node of the search.
#pragma once
#include <algorithm>

#include "board/position.h"
#include "search/margins.h"
#include "search/search_state.h"
#include "search/tablebase/root_rank.h"
#include "search/tablebase/tablebase.h"
#include "search/tablebase/tb_options.h"
#include "search/tt.h"

// A tablebase result is stored this much deeper than the node it was found at:
// no search of the position finds more.
constexpr int TB_STORE_DEPTH_BONUS = 6 * ONE_PLY;

// The probe settings of a thread's search, from the options and the tables
// loaded, as the search starts.
inline void tablebaseSearchStart(SearchState& s) {
    s.tbProbeMen = tbLargest() == 0 ? 0 : std::min(tbLargest(), static_cast<int>(tbOptions.probeLimit));
    s.tbProbeDepth = tbOptions.probeDepth * ONE_PLY;
    s.tbRule50 = tbOptions.rule50;
    s.tbHits = 0;
}

// The score of a tablebase result at ply: a win TB_WIN_SCORE - ply, so that the
// nearer win scores higher, a loss the negation, a draw 0, and a cursed win or
// blessed loss (a draw by the fifty-move rule) 1 or -1.
constexpr int tablebaseScore(int worth, int ply) {
    return worth == 2 ? TB_WIN_SCORE - ply : worth == -2 ? ply - TB_WIN_SCORE : worth;
}

// Below the root, right after a capture or pawn move (so that the fifty-move
// counter is 0 and the tables' counting holds), in a position without castling
// rights of few enough men and at a node deep enough: the WDL tables' result. A
// win is a lower bound (a mate may score more), a loss an upper bound, a draw
// exact. When the bound is enough for the window the result is stored in the
// transposition table with its bound and decides the node (true, with score).
// Otherwise a PV node searches on within it: a win raises alpha to it, a loss
// caps what the node returns (ceiling).
[[gnu::always_inline]] inline bool tablebaseDecides(int& alpha, int beta, int depth, int ply, bool pvNode,
                                                    int& ceiling, int& score) {
    if (ss.tbProbeMen == 0 || pos.fifty != 0 || ply == 0 || depth < ss.tbProbeDepth || pos.castle != 0 ||
        menOnBoard() > ss.tbProbeMen)
        return false;
    TbWdl wdl = TbWdl::Draw;
    if (!tbProbeWdl(wdl)) return false;
    ++ss.tbHits;
    const int worth = tbResultWorth(wdl, ss.tbRule50);
    const int value = tablebaseScore(worth, ply);
    const int bound = worth == 2 ? BOUND_LOWER : worth == -2 ? BOUND_UPPER : BOUND_EXACT;
    if (bound == BOUND_EXACT || (bound == BOUND_LOWER ? value >= beta : value <= alpha)) {
        ttStore(std::min(depth + TB_STORE_DEPTH_BONUS, STORABLE_DEPTH_LIMIT - 1), scoreToTt(value, ply),
                bound, 0);
        score = value;
        return true;
    }
    if (pvNode) {
        if (bound == BOUND_LOWER)
            alpha = std::max(alpha, value);
        else
            ceiling = value;
    }
    return false;
}

#include "frontend/analysis/game_analysis.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "board/move_word.h"
#include "board/position.h"
#include "board/variant.h"
#include "eval/wdl_model.h"
#include "search/tt.h"

namespace {

bool sameMove(Move a, Move b) {
    return a != 0 && (a & MOVE_SQUARES_AND_PROMOTION) == (b & MOVE_SQUARES_AND_PROMOTION);
}

void setStart(const PgnGame& game) {
    chess960Mode = game.chess960;
    setPosition(game.startFen.empty() ? START_FEN : game.startFen.c_str());
}

}  // namespace

// Backwards, from the last position to the first: the search of a position
// then finds in the table what the searches of the positions after it stored,
// the very lines it will look at, so each search starts as if it had already
// seen the game's continuation. Forwards the table would hold only positions
// the game has left behind.
void analyseGame(const PgnGame& game, const AnalysisLimits& limits, AnalysedGame& out,
                 AnalysisProgress progress) {
    const int n = static_cast<int>(game.moves.size());
    out.positions.assign(static_cast<std::size_t>(n + 1), PositionScore{});
    out.material.assign(static_cast<std::size_t>(n + 1), 0);
    out.judgements.assign(static_cast<std::size_t>(n), MoveJudgement{});
    out.playedBest.assign(static_cast<std::size_t>(n), false);
    for (SideSummary& s : out.sides) s = SideSummary{};

    setStart(game);
    out.firstSide = pos.side;
    out.firstMoveNumber = pos.moveNumber;
    for (const Move m : game.moves) makeMove(m);
    ttClear();
    for (int k = n; k >= 0; --k) {
        out.material[static_cast<std::size_t>(k)] = wdlMaterial();
        searchPosition(limits, out.positions[static_cast<std::size_t>(k)]);
        if (progress != nullptr) progress(n + 1 - k, n + 1);
        if (k > 0) unmakeMove();
    }

    for (int k = 0; k < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const PositionScore& before = out.positions[i];
        const PositionScore& after = out.positions[i + 1];
        const bool best = before.length > 0 && sameMove(before.line[0], game.moves[i]);
        out.playedBest[i] = best;
        out.judgements[i] = judgeMove(before.score, out.material[i], after.score, out.material[i + 1], best);
        SideSummary& side = out.sides[(out.firstSide + k) % 2];
        ++side.moves;
        side.centipawnLoss += out.judgements[i].centipawnLoss;
        ++side.marks[static_cast<int>(out.judgements[i].mark)];
    }
}

int averageLoss(const SideSummary& side) {
    if (side.moves == 0) return 0;
    return static_cast<int>((side.centipawnLoss + side.moves / 2) / side.moves);
}

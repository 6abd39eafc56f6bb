#include "frontend/analysis/game_analysis.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/move_word.h"
#include "board/position.h"
#include "board/variant.h"
#include "eval/wdl_model.h"
#include "frontend/analysis/table_snapshot.h"
#include "search/tt.h"

namespace {

bool sameMove(Move a, Move b) {
    return a != 0 && (a & MOVE_SQUARES_AND_PROMOTION) == (b & MOVE_SQUARES_AND_PROMOTION);
}

void setStart(const PgnGame& game) {
    chess960Mode = game.chess960;
    setPosition(game.startFen.empty() ? START_FEN : game.startFen.c_str());
}

// Any return of the search to a position of the game's history counts as a
// draw (the search's repetition rule). In the game, a position seen once
// before the analysed one is no draw when reached again, only one seen twice
// is (the third time). So while a position is searched, the history's
// positions that stand there once are hidden from the rule: their keys are
// changed, and put back before the board moves again. Returns the number of
// history positions the rule still sees.
constexpr u64 HIDDEN_KEY = 0x9E3779B97F4A7C15ULL;

int hideSingleRepeats(std::vector<int>& hidden) {
    hidden.clear();
    std::unordered_map<u64, int> seen;
    for (int i = 0; i < pos.histCount; ++i) ++seen[pos.history[i].hashKey];
    ++seen[pos.hashKey];
    for (int i = 0; i < pos.histCount; ++i) {
        if (seen[pos.history[i].hashKey] >= 2) continue;
        pos.history[i].hashKey ^= HIDDEN_KEY;
        hidden.push_back(i);
    }
    return pos.histCount - static_cast<int>(hidden.size());
}

void showHidden(const std::vector<int>& hidden) {
    for (const int i : hidden) pos.history[i].hashKey ^= HIDDEN_KEY;
}

// A blunder's second look searches this many times as long (or this many
// plies deeper, with a depth limit), unless its depth is given.
constexpr i32 SECOND_LOOK_TIME = 2;
constexpr i32 SECOND_LOOK_PLIES = 2;

// Move k, played from the position on the board, whose search and the search
// of the position after it are done. A move that looks like a blunder gets a
// second look, longer: the position it was played in searched again, whole
// and with the move played alone, so that both scores come from searches of
// the same position and of more depth (the first two searched different
// positions, perhaps to different depths), or to the depth the limits give
// for it, with no time limit. Both searches start from an empty table, the
// table of the game's later positions set aside: that table knows where the
// played move led, as far as the game went, and nothing of where the other
// moves lead, so with it the played move's line is seen deeper than the
// others', and a position lost whatever the mover plays can look lost by the
// played move alone. The smaller drop decides; the position keeps the longer
// search's score and line, and the table is put back for the positions before.
void judge(const PgnGame& game, int k, const AnalysisLimits& limits, AnalysedGame& out,
           TableSnapshot& snapshot) {
    const std::size_t i = static_cast<std::size_t>(k);
    PositionScore& before = out.positions[i];
    const PositionScore& after = out.positions[i + 1];
    const Move played = game.moves[i];
    const bool best = before.length > 0 && sameMove(before.line[0], played);
    MoveJudgement j = judgeMove(before.score, out.material[i], after.score, out.material[i + 1], best);
    if (j.mark == Mark::Blunder) {
        AnalysisLimits longer = limits;
        longer.movetimeMs *= SECOND_LOOK_TIME;
        if (longer.depth != 0) longer.depth = std::min(longer.depth + SECOND_LOOK_PLIES, MAX_ANALYSIS_DEPTH);
        if (limits.blunderDepth != 0) {
            longer.movetimeMs = 0;
            longer.depth = limits.blunderDepth;
        }
        const bool setAside = tableSave(snapshot);
        if (setAside) ttClear();
        PositionScore whole;
        PositionScore alone;
        searchPosition(longer, whole, 0);
        searchPosition(longer, alone, played);
        if (setAside) tableRestore(snapshot);
        if (whole.plies > 0 && alone.plies > 0) {
            const bool bestAgain = whole.length > 0 && sameMove(whole.line[0], played);
            const MoveJudgement again =
                judgeMove(whole.score, out.material[i], -alone.score, out.material[i + 1], bestAgain);
            if (again.drop < j.drop) j = again;
            if (whole.plies >= before.plies) before = whole;
        }
    }
    out.playedBest[i] = before.length > 0 && sameMove(before.line[0], played);
    out.judgements[i] = j;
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
    std::vector<int> hidden;
    TableSnapshot snapshot{};
    int drawsBefore = -1;
    for (int k = n; k >= 0; --k) {
        out.material[static_cast<std::size_t>(k)] = wdlMaterial();
        // The table holds what the searches of the later positions found, and
        // a draw by repetition found there is no draw where fewer positions of
        // the history repeat: the table starts again when that number changes.
        const int draws = hideSingleRepeats(hidden);
        if (drawsBefore >= 0 && draws != drawsBefore) ttClear();
        drawsBefore = draws;
        searchPosition(limits, out.positions[static_cast<std::size_t>(k)]);
        if (k < n) judge(game, k, limits, out, snapshot);
        showHidden(hidden);
        if (progress != nullptr) progress(n + 1 - k, n + 1);
        if (k > 0) unmakeMove();
    }

    for (int k = 0; k < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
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

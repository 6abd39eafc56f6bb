/*
 * Chooses between tablebase results and the score model for the figures of a line.
 * wdlFiguresNewSearch stores the root's material and table results in file-level state, and
 * wdlFiguresOfLine reads that state for each line, so the first must run before the search
 * reports.
 */
#include "frontend/report/wdl_figures.h"

#include <algorithm>

#include "board/position.h"
#include "moves/legal_move.h"
#include "search/tablebase/tablebase.h"
#include "search/tablebase/tb_options.h"

namespace {

// Until the first search sets them, these values make the model answer, with the starting
// material.
int rootMaterial = WDL_START_MATERIAL;
bool rootInTables = false;
// The root's moves and their results; static, it is too large for the stack.
TbRootResult rootResults;

Wdl tableFigures(TbWdl result) {
    // With the fifty-move rule on, a cursed win counts as a draw (0 1000 0); with it off, as a win
    // (1000 0 0).
    switch (result) {
        case TbWdl::Win:
            return {1000, 0, 0};
        case TbWdl::CursedWin:
            return tbOptions.rule50 ? Wdl{0, 1000, 0} : Wdl{1000, 0, 0};
        case TbWdl::BlessedLoss:
            return tbOptions.rule50 ? Wdl{0, 1000, 0} : Wdl{0, 0, 1000};
        case TbWdl::Loss:
            return {0, 0, 1000};
        default:
            return {0, 1000, 0};
    }
}

}  // namespace

void wdlFiguresNewSearch() {
    rootMaterial = wdlMaterial();
    const int largest = std::min(tbLargest(), tbOptions.probeLimit);
    // The probe comes last, so it runs only for a root that passes the other tests; when it is
    // skipped, rootResults may hold an earlier root and rootInTables keeps it from being read.
    rootInTables = largest > 0 && pos.castle == 0 && menOnBoard() <= largest && firstLegalMove() != 0 &&
                   tbProbeRoot(rootResults);
}

Wdl wdlFiguresOfLine(int score, const ShownLine& line) {
    if (rootInTables && line.length > 0) {
        // A first move not found among the results falls through to the model.
        for (int i = 0; i < rootResults.count; ++i)
            if (rootResults.moves[i].move == line.moves[0]) return tableFigures(rootResults.moves[i].wdl);
    }
    return wdlOf(score, rootMaterial);
}

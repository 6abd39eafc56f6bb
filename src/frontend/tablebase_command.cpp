/*
 * Loads tablebases and prints what they say of the global position. Loading replaces the stored
 * path and reports its outcome in the dialect in use. Printing first answers the cases that need
 * no probe, then probes the root, ranks its moves and writes one line for each.
 */
#include "frontend/tablebase_command.h"

#include <cstdio>

#include "board/attack.h"
#include "board/position.h"
#include "frontend/protocol.h"
#include "moves/legal_move.h"
#include "moves/san_write.h"
#include "search/tablebase/root_rank.h"
#include "search/tablebase/tablebase.h"
#include "search/tablebase/tb_options.h"

namespace {

const char* resultWord(TbWdl wdl) {
    // Has no default, so that a compiler can warn when an enumerator is not handled; the return
    // after the switch covers values outside the enumeration.
    switch (wdl) {
        case TbWdl::Loss:
            return "loss";
        case TbWdl::BlessedLoss:
            return "blessed loss";
        case TbWdl::Draw:
            return "draw";
        case TbWdl::CursedWin:
            return "cursed win";
        case TbWdl::Win:
            return "win";
    }
    return "draw";
}

// "win, DTZ 15"; a draw has no distance.
void printResult(TbWdl wdl, i32 dtz) {
    if (wdl == TbWdl::Draw)
        std::fputs("draw", stdout);
    else
        std::printf("%s, DTZ %d", resultWord(wdl), dtz);
}

// One line of what loading said, in the dialect in use.
void say(const char* text) { std::printf(uciMode ? "info string %s\n" : "%s\n", text); }

}  // namespace

void setTablebasePath(const char* text) {
    const TbLoadReport report = tbLoad(text);
    // The path is kept only if at least one table was found; otherwise it is stored as empty.
    tbOptions.path = report.tables > 0 ? text : "";
    for (const std::string& problem : report.problems) say(problem.c_str());
    char line[96];
    std::snprintf(line, sizeof line, "found %d tablebases of up to %d pieces", report.tables, report.largest);
    say(line);
    // Console answers end with a blank line; a UCI interface gets only info strings.
    if (!uciMode) std::fputs("\n", stdout);
}

void printTablebaseResult() {
    const char* side = pos.side == WHITE ? "White" : "Black";
    // Tested first, so that the piece count message below never speaks of tables of up to 0
    // pieces.
    if (tbLargest() == 0) {
        std::fputs("no tablebases loaded (tbpath <folders>)\n\n", stdout);
        return;
    }
    if (pos.castle != 0) {
        std::fputs("not in the tablebases: castling rights\n\n", stdout);
        return;
    }
    if (menOnBoard() > tbLargest()) {
        std::printf("not in the tablebases: %d pieces, tables of up to %d\n\n", menOnBoard(), tbLargest());
        return;
    }
    // With no move to rank, the rules decide without a probe: in check the side to move has lost,
    // otherwise it is a draw.
    if (firstLegalMove() == 0) {
        std::printf("%s to move: %s\n\n", side, isInCheck(pos.side) ? "checkmated, loss" : "stalemate, draw");
        return;
    }
    // Static storage keeps the result off the stack; each call reuses the same object.
    static TbRootResult root;
    if (!tbProbeRoot(root)) {
        std::fputs("the tablebases give no result for this position\n\n", stdout);
        return;
    }
    // Must come before the loop, which prints the moves in array order and relies on the ranking
    // for best first.
    tbRankRootMoves(root, tbOptions.rule50);
    std::printf("%s to move: ", side);
    printResult(root.wdl, root.dtz);
    std::fputs("\n", stdout);
    for (int i = 0; i < root.count; ++i) {
        char san[SAN_BUFFER_SIZE];
        moveToSan(root.moves[i].move, san);
        std::printf("%s: ", san);
        printResult(root.moves[i].wdl, root.moves[i].dtz);
        std::fputs("\n", stdout);
    }
    std::fputs("\n", stdout);
}

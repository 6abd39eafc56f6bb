/*
 * Turns one search record into one line of UCI output. The record's kind picks the branch, which
 * appends its fields to a local buffer, and the buffer is written once at the end. Score lines may
 * also carry win, draw and loss figures, which rely on wdlFiguresNewSearch having run for the
 * current search.
 */
#include "frontend/report/uci_report.h"

#include "frontend/engine_options.h"
#include "frontend/report/report_format.h"
#include "frontend/report/report_text.h"
#include "frontend/report/wdl_figures.h"
#include "search/search_state.h"

namespace {

// Each word brings its own leading space, so that a score with neither bound adds nothing to the
// line.
const char* boundText(ScoreBound bound) {
    switch (bound) {
        case ScoreBound::Lower:
            return " lowerbound";
        case ScoreBound::Upper:
            return " upperbound";
        default:
            return "";
    }
}

// Makes the argument match %llu also where u64 is a different type of the same width, such as
// unsigned long.
unsigned long long wide(u64 n) { return static_cast<unsigned long long>(n); }

// " tbhits N" when the search probes tablebases.
void appendTbHits(ReportText& out, const SearchReport& r) {
    if (r.tablebases) appendText(out, " tbhits %llu", wide(r.tbHits));
}

void writeLine(ReportText& out, const SearchReport& r) {
    // Scores at or beyond MATE_BOUND on either side are sent as a distance in moves, the rest as
    // centipawns.
    const bool mate = r.score >= MATE_BOUND || r.score <= -MATE_BOUND;
    appendText(out, "info depth %d seldepth %d ", r.depth, r.selDepth);
    // A multiPv of 0 or less leaves the field out.
    if (r.multiPv > 0) appendText(out, "multipv %d ", r.multiPv);
    appendText(out, "score %s %d", mate ? "mate" : "cp", mate ? mateInMoves(r.score) : r.score);
    if (options.showWdl) {
        // The line goes along with the score because its first move may have a tablebase result,
        // which then replaces the model's figures.
        const Wdl w = wdlFiguresOfLine(r.score, r.line);
        appendText(out, " wdl %d %d %d", w.win, w.draw, w.loss);
    }
    appendText(out, "%s time %d nodes %llu nps %llu hashfull %d", boundText(r.bound), r.timeMs, wide(r.nodes),
               wide(r.nps), r.hashfull);
    appendTbHits(out, r);
    appendText(out, " pv ");
    appendMoves(out, r.line, true);
    appendText(out, " \n");
}

}  // namespace

void writeUciReport(const SearchReport& r) {
    // The braces zero the length, which appendText uses as its write position.
    ReportText out{};
    switch (r.kind) {
        case ReportKind::CurrentMove:
            appendText(out, "info currmove ");
            appendMove(out, r.move, true);
            appendText(out, " currmovenumber %d\n", r.moveNumber);
            break;
        case ReportKind::Progress:
            appendText(out, "info time %d nodes %llu nps %llu hashfull %d", r.timeMs, wide(r.nodes),
                       wide(r.nps), r.hashfull);
            appendTbHits(out, r);
            appendText(out, "\n");
            break;
        case ReportKind::Line:
            writeLine(out, r);
            break;
        case ReportKind::NoMoveLine:
            // The root has no legal move: in check it is lost (mate 0, figures 0 0 1000),
            // otherwise stalemate (cp 0, figures 0 1000 0).
            appendText(out, "info depth 0 seldepth 0 score %s%s time %d nodes %llu nps %llu hashfull %d",
                       r.inCheck ? "mate 0" : "cp 0",
                       options.showWdl ? (r.inCheck ? " wdl 0 0 1000" : " wdl 0 1000 0") : "", r.timeMs,
                       wide(r.nodes), wide(r.nps), r.hashfull);
            appendTbHits(out, r);
            appendText(out, "\n");
            break;
        case ReportKind::BookMove: {
            char text[8];
            // Formatted directly because appendMove would leave a space before the line feed.
            reportMoveText(r.move, true, text);
            appendText(out, "info string book move %s\n", text);
            break;
        }
        case ReportKind::BestMove:
            // Move 0 means there is nothing to play; it is sent as the null move 0000, with no
            // ponder move.
            if (r.move == 0) {
                appendText(out, "bestmove 0000\n");
                break;
            }
            appendText(out, "bestmove ");
            appendMove(out, r.move, true);
            // appendMove has already left the space that separates "ponder" from the best move.
            if (r.ponder != 0) {
                appendText(out, "ponder ");
                appendMove(out, r.ponder, true);
            }
            appendText(out, "\n");
            break;
        default:
            // Returns before writeText, so that a record of another dialect puts nothing on
            // standard output.
            return;
    }
    writeText(out);
}

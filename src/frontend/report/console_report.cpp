#include "frontend/report/console_report.h"

#include "frontend/report/report_format.h"
#include "frontend/report/report_text.h"
#include "search/limits.h"
#include "search/search_state.h"

namespace {

// "<depth> <nodes><pad> <score> <moves>": the score in pawns from White's side,
// its column kept with one place for a minus sign.
void writeLine(ReportText& out, const SearchReport& r) {
    const int shown = activeLimits.engineSide == 1 ? -r.score : r.score;
    appendText(out, "%2d %llu", r.depth, static_cast<unsigned long long>(r.nodes));
    const int pad = (shown >= 0 ? 11 : 10) - decimalLength(r.nodes);
    for (int i = 0; i < pad; ++i) appendText(out, " ");
    char pawns[PAWNS_TEXT_SIZE];
    formatPawns(shown, pawns);
    appendText(out, " %s ", pawns);
    appendMoves(out, r.line, false);
    appendText(out, "\n");
}

// Thousands of nodes per second and seconds; nothing when no time could be measured.
// The speed (when the search took measurable time), then the tablebase hits of
// a search that probes the tables.
void writeSpeed(ReportText& out, const SearchReport& r) {
    const u64 kilonodes = r.nodes / 1000;
    const u64 speed = r.timeMs > 0 ? kilonodes * 1000 / static_cast<u64>(r.timeMs) : 0;
    if (speed > 0) {
        char seconds[PAWNS_TEXT_SIZE];
        formatHundredths((static_cast<i64>(r.timeMs) + 5) / 10, seconds);
        appendText(out, "   %llu Kn/s,  %s sec\n", static_cast<unsigned long long>(speed), seconds);
    }
    if (r.tablebases) appendText(out, "   %llu tablebase hits\n", static_cast<unsigned long long>(r.tbHits));
}

void writeMove(ReportText& out, const SearchReport& r) {
    if (r.move == 0) {
        appendText(out, r.inCheck ? "\nreceives mate in 0.\n\n" : "\nstalemate.\n\n");
        return;
    }
    appendText(out, "\nmove ");
    appendMove(out, r.move, false);
    appendText(out, "\n\n");
    const int a = r.score < 0 ? -r.score : r.score;
    if (a < MATE_BOUND) return;
    if (a == MATE_SCORE - 1)
        appendText(out, "\ncheckmate.\n\n");
    else if (r.score > 0)
        appendText(out, "\ngives mate in %d.\n\n", (MATE_SCORE + 1 - r.score) / 2);
    else
        appendText(out, "\nreceives mate in %d.\n\n", (r.score + MATE_SCORE) / 2);
}

}  // namespace

void writeConsoleReport(const SearchReport& r) {
    ReportText out{};
    switch (r.kind) {
        case ReportKind::ConsoleLine:
            writeLine(out, r);
            break;
        case ReportKind::ConsoleSpeed:
            writeSpeed(out, r);
            break;
        case ReportKind::ConsoleMove:
            writeMove(out, r);
            break;
        default:
            return;
    }
    writeText(out);
}

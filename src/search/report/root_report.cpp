/*
 * Keeps copies of the latest root report and the latest exact one, so that their line can return
 * to the PV table's first row after the search overwrites it. A bound report replaces only the
 * first copy. noteIterationDone then raises selDepth in the copies from that iteration.
 */
#include "search/report/root_report.h"

#include <cstring>

RootReport latestReport;
RootReport latestExactReport;
Move consoleLineMove = 0;

void clearRootReports() {
    latestReport.move = 0;
    latestReport.shown.length = 0;
    latestExactReport.move = 0;
    latestExactReport.shown.length = 0;
    consoleLineMove = 0;
}

void noteRootReport(Move move, int score, ScoreBound bound, int plies, const ShownLine& shown) {
    RootReport& r = latestReport;
    // If only the previous report starts with this move, its stored line stays; if neither does,
    // the line becomes the move alone.
    const bool sameLine = move == ss.pv[0][0] && ss.pvLength[0] > 0;
    if (sameLine) {
        r.length = ss.pvLength[0];
        std::memcpy(r.line, ss.pv[0], sizeof(Move) * static_cast<std::size_t>(r.length));
    } else if (move != r.move) {
        r.length = 1;
        r.line[0] = move;
    }
    r.move = move;
    r.score = score;
    r.bound = bound;
    r.plies = plies;
    r.selDepth = ss.selDepth;
    r.nodes = ss.nodes;
    r.shown = shown;
    if (bound == ScoreBound::Exact) latestExactReport = r;
}

void noteIterationDone(int plies) {
    if (latestReport.plies != plies) return;
    latestReport.selDepth = ss.selDepth;
    if (latestExactReport.move == latestReport.move && latestExactReport.plies == plies)
        latestExactReport.selDepth = ss.selDepth;
}

void restorePvLine(const RootReport& r) {
    std::memcpy(ss.pv[0], r.line, sizeof(Move) * static_cast<std::size_t>(r.length));
    // A line of MAX_PLY moves leaves no room for the ending zero.
    if (r.length < MAX_PLY) ss.pv[0][r.length] = 0;
    ss.pvLength[0] = r.length;
}

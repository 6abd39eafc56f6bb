#include "search/report/root_lines.h"

#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/report/pv_text.h"
#include "search/report/root_report.h"
#include "search/search_host.h"
#include "search/search_state.h"
#include "search/threads/thread_reports.h"
#include "search/tt.h"

namespace {

// A UCI search reports its time, nodes and speed before every seventh root move.
constexpr int PROGRESS_EVERY_MOVES = 7;

// The score a line shows: in a root of the tablebases, an exact score that is no
// mate and no tablebase result shows the root's result instead.
int shownScore(int s, ScoreBound bound, int multipv) {
    if (!activeLimits.tbRoot || multipv != 0 || bound != ScoreBound::Exact) return s;
    return s > -TB_WIN_BOUND && s < TB_WIN_BOUND ? activeLimits.tbRootScore : s;
}

}  // namespace

SearchSpeed searchSpeed() {
    SearchSpeed sp;
    sp.elapsed = elapsedMs(searchStartMs);
    sp.nps = sp.elapsed > 0 ? (searchNodes() / static_cast<u64>(sp.elapsed)) * 1000 : 0;
    return sp;
}

SearchReport timedReport(ReportKind kind) {
    SearchReport r{};
    r.kind = kind;
    const SearchSpeed sp = searchSpeed();
    r.timeMs = sp.elapsed;
    r.nps = sp.nps;
    r.nodes = searchNodes();
    r.hashfull = ttHashfullPermill();
    r.tablebases = ss.tbProbeMen != 0;
    r.tbHits = searchTbHits();
    return r;
}

void reportCurrentMove(Move move, int k) {
    SearchReport r{};
    r.kind = ReportKind::CurrentMove;
    r.move = move;
    r.moveNumber = k;
    searchHost.report(r);
    if (k % PROGRESS_EVERY_MOVES == 0) searchHost.report(timedReport(ReportKind::Progress));
}

void reportConsoleLine(int s, int depth, ScoreBound bound, u64 nodes) {
    SearchReport r{};
    r.kind = ReportKind::ConsoleLine;
    r.depth = depth / ONE_PLY;
    r.nodes = nodes;
    r.score = shownScore(s, bound, 0);
    const Move* line = nullptr;
    r.line.length = lineToReport(line, 0, s, bound);
    for (int i = 0; i < r.line.length; ++i) r.line.moves[i] = line[i];
    searchHost.report(r);
    consoleLineMove = r.line.length > 0 ? line[0] : 0;
}

void reportUciLine(int multipv, int s, ScoreBound bound, int depth) {
    ShownLine line;
    const int plies = depth / ONE_PLY;
    buildPvLine(line, plies, s, bound);
    // A search of one line keeps what it reported for the line that closes it.
    if (multipv == 0) noteRootReport(ss.pv[0][0], s, bound, plies, line);
    reportUciLineMoves(multipv, s, bound, plies, ss.selDepth, line);
}

void reportUciLineMoves(int multipv, int s, ScoreBound bound, int plies, int selDepth,
                        const ShownLine& line) {
    SearchReport r = timedReport(ReportKind::Line);
    r.depth = plies;
    r.selDepth = selDepth;
    r.multiPv = multipv;
    r.score = shownScore(s, bound, multipv);
    r.bound = bound;
    r.line = line;
    searchHost.report(r);
}

void reportNewBest(int score, int depth, ScoreBound bound) {
    if (activeLimits.uci) {
        reportUciLine(0, score, bound, depth);
        return;
    }
    // The console shows no line for a one-move line; the report is kept all the
    // same, for the line of the move played.
    noteRootReport(ss.pv[0][0], score, bound, depth / ONE_PLY, ShownLine{});
    if (ss.pvLength[0] != 1) reportConsoleLine(score, depth, bound, ss.nodes);
}

/*
 * Runs iterative deepening for several root lines. Each depth calls the root search repeatedly
 * with an open window, adding every line's first move to the excluded list so that the next call
 * must find another. The finished lines are ranked, reported together, and their first moves seed
 * the next depth. Row 0 of ss.pv carries the seed in and the line out.
 */
#include "search/multi_line.h"

#include "search/clock/iteration_stop.h"
#include "search/report/pv_text.h"
#include "search/report/root_lines.h"
#include "search/report/root_report.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/strength.h"

namespace {

// One line of a multi-line search, kept until its depth is done.
struct RootLine {
    int score;
    // Part of score: ranking counts it, reported scores have it subtracted.
    int bonus;
    Move first;
    Move second;
    ShownLine shown;
};

RootLine lines[MAX_MULTI_PV];
Move previousFirst[MAX_MULTI_PV];

}  // namespace

int runMultiLine(int depthLimit, int wanted) {
    int depth = ONE_PLY;
    int score = 0;
    int previousCount = 0;
    Move best[2] = {0, 0};
    ss.newBestOutputOff = true;
    for (int iteration = 1; iteration <= depthLimit; ++iteration) {
        ss.selDepth = 0;
        ss.rootExcludedCount = 0;
        int found = 0;
        while (found < wanted) {
            ss.pv[0][0] = found < previousCount ? previousFirst[found] : 0;
            const int s = rootSearch(-INFINITE_SCORE, INFINITE_SCORE, depth);
            // A stopped search's score is discarded; with three root moves and five lines wanted,
            // the fourth pass searches none and found stays 3.
            if (ss.stop || ss.rootMovesSearched == 0) break;
            RootLine& line = lines[found++];
            line.first = ss.pv[0][0];
            line.second = ss.pvLength[0] > 1 ? ss.pv[0][1] : 0;
            line.bonus = rootMoveBonus(line.first);
            line.score = s;
            buildPvLine(line.shown, depth / ONE_PLY, s - line.bonus);
            // The first line of a depth is its best: the move played if the search
            // ends before the depth is done.
            if (found == 1)
                noteRootReport(line.first, s - line.bonus, ScoreBound::Exact, depth / ONE_PLY, line.shown);
            ss.rootExcluded[ss.rootExcludedCount++] = line.first;
        }
        // Taken before ranking, so a stop midway plays the new depth's first line; with none
        // found, the previous depth's best stands.
        if (found > 0) {
            best[0] = lines[0].first;
            best[1] = lines[0].second;
        }
        if (ss.stop) break;
        if (found == 0) break;
        // Ranked by score; the order of equal scores is the order found.
        for (int i = 1; i < found; ++i) {
            // Scores 30, 50, 50 become 50, 50, 30: the strict comparison never moves a line past
            // its equal.
            const RootLine moved = lines[i];
            int j = i;
            while (j > 0 && lines[j - 1].score < moved.score) {
                lines[j] = lines[j - 1];
                --j;
            }
            lines[j] = moved;
        }
        for (int i = 0; i < found; ++i) {
            previousFirst[i] = lines[i].first;
            if (!ss.outputOff)
                reportUciLineMoves(i + 1, lines[i].score - lines[i].bonus, ScoreBound::Exact, depth / ONE_PLY,
                                   ss.selDepth, lines[i].shown);
        }
        noteIterationDone(depth / ONE_PLY);
        previousCount = found;
        score = lines[0].score;
        best[0] = lines[0].first;
        best[1] = lines[0].second;
        if (iterationEndsSearch(iteration, score)) break;
        depth += ONE_PLY;
    }
    ss.rootExcludedCount = 0;
    ss.newBestOutputOff = false;
    // Row 0 still holds whatever the last root search left, often a lower-ranked line.
    ss.pv[0][0] = best[0];
    ss.pv[0][1] = best[1];
    // Comes from the last completed depth, even when best is from an interrupted one; 0 if none
    // completed.
    return score;
}

// The lines that close a search: the UCI line before "bestmove" and the console line
// of the move played.
#include "search/report/closing_line.h"

#include <sstream>

#include "eval/evaluate.h"
#include "search/limits.h"
#include "search/report/root_report.h"
#include "search/search_setup.h"
#include "search/think.h"

namespace {

class Closing : public SearchTest {
protected:
    static std::vector<std::string> lines(const std::string& out) { return outputLines(out); }
    // The UCI search of the current position; the board stays as it is.
    std::vector<std::string> uciThink() {
        limits.uci = true;
        const std::string out = captureOutput([&] { think(limits); });
        limits.uci = false;
        return lines(out);
    }
    // A report on a line of the current position, as the root would note it.
    static void report(std::initializer_list<const char*> moves, int score, ScoreBound bound, int plies,
                       const char* text) {
        int n = 0;
        for (const char* m : moves) {
            ss.pv[0][n++] = mv(m);
            EXPECT_TRUE(makeMove(ss.pv[0][n - 1]));
        }
        for (int i = 0; i < n; ++i) unmakeMove();
        ss.pvLength[0] = n;
        // The moves the report shows, from their text.
        ShownLine shown{};
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            Move m = 0;
            EXPECT_TRUE(textToMove(word.c_str(), m)) << word;
            shown.moves[shown.length++] = m;
        }
        noteRootReport(ss.pv[0][0], score, bound, plies, shown);
    }
    static int staticAfter(const char* move) {
        EXPECT_TRUE(makeMove(mv(move)));
        const int s = -evaluate();
        unmakeMove();
        return s;
    }
};

TEST_F(Closing, NodeLimitedSearchClosesWithItsTotal) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    limits.nodes = 30000;
    const std::vector<std::string> out = uciThink();
    limits.nodes = 0;
    ASSERT_GE(out.size(), 2u);
    std::vector<std::string> m;
    ASSERT_TRUE(matchPattern(out.back().c_str(), "bestmove % *", m)) << out.back();
    const std::string best = m[0];
    m.clear();
    const std::string& closing = out[out.size() - 2];
    ASSERT_TRUE(matchPattern(
        closing.c_str(), "info depth # seldepth # score cp # time # nodes 30000 nps # hashfull # pv % *", m))
        << closing;
    EXPECT_EQ(m[6], best);
    EXPECT_EQ(ss.nodes, 30000u) << "the search stops at its limit";
    // The depth is the deepest one reported, the score that of its last report.
    int deepest = 0;
    std::string lastScore;
    for (std::size_t i = 0; i + 2 < out.size(); ++i) {
        std::vector<std::string> f;
        if (!matchPattern(out[i].c_str(), "info depth # seldepth # score cp #* pv % *", f)) continue;
        deepest = std::max(deepest, std::stoi(f[0]));
        if (f[4] == best) lastScore = f[2];
    }
    EXPECT_EQ(m[0], std::to_string(deepest));
    EXPECT_EQ(m[2], lastScore);
}

TEST_F(Closing, EveryEndOfASearchHasItsLine) {
    // A finished fixed-depth search, a multi-line search, and one with "go mate".
    load("r4rk1/5ppp/p3q1n1/2p2NQ1/4n3/P3P3/1B3PPP/1R3RK1 w - - 0 1");
    struct Case {
        int depth;
        int multiPv;
        int mateMoves;
        const char* pattern;
    };
    const Case cases[] = {
        {3, 1, 0, "info depth 3 seldepth # score cp # time # nodes # nps # hashfull # pv % *"},
        {3, 3, 0, "info depth 3 seldepth # multipv 1 score cp # time # nodes # nps # hashfull # pv % *"},
        {0, 1, 3, "info depth # seldepth # score mate 3 time # nodes # nps # hashfull # pv g5h6 % % % %  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ttClear();
        limits.maxDepth = c.depth;
        limits.multiPv = c.multiPv;
        limits.mateMoves = c.mateMoves;
        const std::vector<std::string> out = uciThink();
        limits.multiPv = 1;
        limits.mateMoves = 0;
        ASSERT_GE(out.size(), 2u);
        std::vector<std::string> m;
        EXPECT_TRUE(matchPattern(out[out.size() - 2].c_str(), c.pattern, m)) << out[out.size() - 2];
        std::vector<std::string> b;
        ASSERT_TRUE(matchPattern(out.back().c_str(), "bestmove % *", b)) << out.back();
        EXPECT_NE(out[out.size() - 2].find(" pv " + b[0] + " "), std::string::npos) << out[out.size() - 2];
    }
}

TEST_F(Closing, LineRepeatsTheLatestReportOnTheMovePlayed) {
    load("r4rk1/5ppp/p3q1n1/2p2NQ1/4n3/P3P3/1B3PPP/1R3RK1 w - - 0 1");
    activeLimits.uci = true;
    ss.nodes = 777;
    // A bound is shown as a plain score.
    clearRootReports();
    ss.selDepth = 9;
    report({"g5g4", "a8d8"}, 35, ScoreBound::Exact, 5, "g5g4 a8d8 ");
    report({"g5h5"}, 60, ScoreBound::Lower, 6, "g5h5 ");
    std::vector<std::string> m;
    std::string out = captureOutput([&] { reportClosingLine(mv("g5h5")); });
    EXPECT_TRUE(matchPattern(
        out, "info depth 6 seldepth 9 score cp 60 time # nodes 777 nps # hashfull # pv g5h5  \n"))
        << out;
    // A mate score that was only a bound gives way to the move's exact score.
    clearRootReports();
    report({"g5h6", "e6e5", "b2e5", "g7h6", "f5h6"}, 9995, ScoreBound::Exact, 6, "g5h6 e6e5 b2e5 g7h6 f5h6 ");
    report({"g5h6"}, 9975, ScoreBound::Upper, 7, "g5h6 ");
    out = captureOutput([&] { reportClosingLine(mv("g5h6")); });
    EXPECT_TRUE(matchPattern(out,
                             "info depth 6 seldepth 9 score mate 3 time # nodes 777 nps # hashfull # pv g5h6 "
                             "e6e5 b2e5 g7h6 f5h6  \n"))
        << out;
    // Without one, the bound's mate is completed as an exact one would be.
    clearRootReports();
    report({"g5h6"}, 9995, ScoreBound::Lower, 7, "g5h6 ");
    out = captureOutput([&] { reportClosingLine(mv("g5h6")); });
    EXPECT_TRUE(matchPattern(
        out, "info depth 7 seldepth 9 score mate 3 time # nodes 777 nps # hashfull # pv g5h6 % % % %  \n"))
        << out;
    // A move the search said nothing on: depth 0 and the static evaluation after it.
    clearRootReports();
    report({"g5g4"}, 35, ScoreBound::Exact, 5, "g5g4 ");
    out = captureOutput([&] { reportClosingLine(mv("b2g7")); });
    const std::string zero = "info depth 0 seldepth 0 score cp " + std::to_string(staticAfter("b2g7")) +
                             " time # nodes 777 nps # hashfull # pv b2g7  \n";
    EXPECT_TRUE(matchPattern(out, zero.c_str())) << out;
    activeLimits.uci = false;
}

TEST_F(Closing, ConsoleShowsTheLineOfTheMovePlayed) {
    // At depth 1 the last line shown is d5c4 d2c4; e7e6 became best with a line of
    // its own move alone, which the console does not print as it comes.
    load("2kr1bnr/pppqpppp/2n5/3p4/6b1/3P1NP1/PPPNPPBP/R1BQ1RK1 w - - 3 7");
    ASSERT_TRUE(makeMove(mv("c2c4")));
    limits.maxDepth = 1;
    const std::string out = captureOutput([&] { think(limits); });
    EXPECT_TRUE(matchPattern(out, " 1 # *#.# d5c4 d2c4 \n 1 # *#.# e7e6 \n*\nmove e7e6 \n\n")) << out;
    // When the move played heads the last line shown, nothing is added.
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(makeMove(mv("e2e4")));
    limits.maxDepth = 2;
    const std::string second = captureOutput([&] { think(limits); });
    std::string lastShown;
    std::string played;
    std::vector<std::string> shown;
    for (const std::string& l : lines(second)) {
        std::vector<std::string> m;
        if (matchPattern(l.c_str(), " # # * #.# % *", m)) {
            lastShown = m[5];
            shown.push_back(l);
        }
        if (l.rfind("move ", 0) == 0) played = l.substr(5, l.find(' ', 5) - 5);
    }
    EXPECT_FALSE(played.empty()) << second;
    EXPECT_EQ(lastShown, played) << second;
    ASSERT_GE(shown.size(), 2u) << second;
    EXPECT_NE(shown[shown.size() - 2], shown.back()) << "no line twice: " << second;
}

TEST_F(Closing, BookMoveLineIsDepthZero) {
    load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    activeLimits.uci = true;
    const std::string out = captureOutput([&] { reportDepthZeroLine(mv("g1f3")); });
    activeLimits.uci = false;
    const std::string expected = "info depth 0 seldepth 0 score cp " + std::to_string(staticAfter("g1f3")) +
                                 " time # nodes 0 nps 0 hashfull # pv g1f3  \n";
    EXPECT_TRUE(matchPattern(out, expected.c_str())) << out;
}

}  // namespace

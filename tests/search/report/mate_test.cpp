// Mates as the engine reports them: the distance shown in the console and in UCI
// is the true one from the root, and the line printed with it is that mate.
#include <cmath>
#include <sstream>

#include "search/limits.h"
#include "search/pvs.h"
#include "search/report/pv_text.h"
#include "search/search_setup.h"
#include "search/think.h"

namespace {

class Mate : public SearchTest {
protected:
    struct UciResult {
        int mate = 0;  // the "score mate" of the last info line, 0 when it gave none
        std::vector<std::string> pv;
        std::string bestmove;
    };

    // Searches the current position to depth plies in console mode and returns the
    // output; the engine's move is left played, as the console leaves it.
    std::string consoleSearch(int depth) {
        limits.uci = false;
        limits.maxDepth = depth;
        return captureOutput([&] { think(limits); });
    }

    // Searches the current position to depth plies in UCI mode (the board stays as it is).
    UciResult uciSearch(int depth) {
        limits.uci = true;
        limits.maxDepth = depth;
        const std::string out = captureOutput([&] { think(limits); });
        limits.uci = false;
        UciResult r;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            std::vector<std::string> parts;
            if (matchPattern(l.c_str(), "info depth # seldepth # score mate # * pv *", parts)) {
                r.mate = std::stoi(parts[2]);
                r.pv.clear();
                std::istringstream moves(parts[4]);
                for (std::string m; moves >> m;) r.pv.push_back(m);
            } else if (matchPattern(l.c_str(), "info depth # seldepth # score cp *", parts)) {
                r.mate = 0;
                r.pv.clear();
            } else if (l.rfind("bestmove ", 0) == 0) {
                r.bestmove = l.substr(9, l.find(' ', 9) - 9);
            }
        }
        return r;
    }

    // Whether the moves, played from the current position, are legal in turn and end
    // with the side to move checkmated. The position is left as it was.
    static bool endsInMate(const std::vector<std::string>& line) {
        int played = 0;
        bool legal = true;
        for (const std::string& t : line) {
            u32 m = 0;
            if (!textToMove(t.c_str(), m) || (m = legalMatch(m)) == 0 || !makeMove(m)) {
                legal = false;
                break;
            }
            ++played;
        }
        const bool mated = legal && sideToMoveInCheck() && firstLegalMove() == 0;
        for (int i = 0; i < played; ++i) unmakeMove();
        return mated;
    }

    // The moves of the last score line of a console search ("depth nodes score moves").
    static std::vector<std::string> lastConsoleLine(const std::string& out) {
        std::vector<std::string> moves;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            std::vector<std::string> parts;
            if (!matchPattern(l.c_str(), " # # * #.# *", parts) &&
                !matchPattern(l.c_str(), "# # * #.# *", parts))
                continue;
            moves.clear();
            std::istringstream m(parts.back());
            for (std::string t; m >> t;) moves.push_back(t);
        }
        return moves;
    }

    static std::string consoleVerdict(int moves) {
        return moves == 1 ? "\ncheckmate.\n\n" : "\ngives mate in " + std::to_string(moves) + ".\n\n";
    }
};

TEST_F(Mate, MateScoreWindowDoesNotPruneTheMate) {
    // Qh6 mates in three; an aspiration window among mate scores used to prune the
    // mating line near the horizon and report a far longer mate.
    const char* fen = "r4rk1/5ppp/p3q1n1/2p2NQ1/4n3/P3P3/1B3PPP/1R3RK1 w - - 0 1";
    load(fen);
    const std::string out = consoleSearch(7);
    EXPECT_NE(out.find("\nmove g5h6 \n\n\ngives mate in 3.\n\n"), std::string::npos) << out;
    load(fen);
    ttClear();
    const UciResult r = uciSearch(7);
    EXPECT_EQ(r.mate, 3);
    EXPECT_EQ(r.bestmove, "g5h6");
    EXPECT_EQ(r.pv.size(), 5u);
    EXPECT_TRUE(endsInMate(r.pv)) << "the line printed is the mate it reports";
}

TEST_F(Mate, TableKeepsMatesAsDistancesFromThePosition) {
    struct Case {
        int score, ply, stored;
    };
    const Case cases[] = {
        {9995, 3, 9998},     // mate given two plies below a node at ply 3
        {-9996, 4, -10000},  // mated at the node itself
        {-9994, 2, -9996},   // mated four plies below a node at ply 2
        // Below the band of tablebase wins (9743 to 9871, kept as distances
        // too) a score is kept as it is.
        {9742, 5, 9742},
        {-9742, 5, -9742},
        {0, 7, 0},
        {250, 1, 250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scoreToTt(c.score, c.ply), c.stored) << c.score << " at ply " << c.ply;
        EXPECT_EQ(scoreFromTt(c.stored, c.ply), c.score) << c.score << " at ply " << c.ply;
    }
    // Met again two plies nearer the root, the same mate is two plies nearer.
    EXPECT_EQ(scoreFromTt(scoreToTt(9995, 3), 1), 9997);
    EXPECT_EQ(scoreFromTt(scoreToTt(-9994, 2), 0), -9996);
}

TEST_F(Mate, MateFromTheTableCountsFromTheNodeThatReadsIt) {
    // Rd8 mates at once: from a node at ply 3 that is a mate at ply 4.
    load("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    pos.ply = 3;
    EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), 9996);
    const std::optional<TTEntry> e = ttFind();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->depth, 8);
    EXPECT_EQ(e->flags & 15, BOUND_EXACT);
    // Read back at ply 1 the same entry is a mate at ply 2, at the root one at ply 1.
    ss.nodes = 0;
    pos.ply = 1;
    EXPECT_EQ(searchNode(-30000, 30000, 8, true, false), 9998);
    EXPECT_EQ(ss.nodes, 0u) << "an answer from the table";
    pos.ply = 0;
}

// Positions with known mate distances (confirmed with an independent engine), each
// with its colour-flipped twin.
struct KnownMate {
    const char* fen;
    int moves;
};
const KnownMate KNOWN_MATES[] = {
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1},
    {"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 1},
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10", 2},
    {"r2Bk2r/ppp2ppp/3p4/2bNp3/2Pnn1b1/3P4/PP2NPPP/R2QKB1R b KQkq - 1 10", 2},
    {"8/8/8/7R/8/1k6/3K4/R7 w - - 4 3", 3},
    {"r7/3k4/1K6/8/7r/8/8/8 b - - 4 3", 3},
    {"r4rk1/5ppp/p3q1n1/2p2NQ1/4n3/P3P3/1B3PPP/1R3RK1 w - - 0 1", 3},
    {"1r3rk1/1b3ppp/p3p3/4N3/2P2nq1/P3Q1N1/5PPP/R4RK1 b - - 0 1", 3},
    {"3r3k/6pp/8/6N1/8/1Q6/8/6K1 w - - 0 1", 4},
    {"6k1/8/1q6/8/6n1/8/6PP/3R3K b - - 0 1", 4},
    {"3r2k1/6pp/8/6N1/8/8/8/1Q4K1 w - - 0 1", 5},
    {"1q4k1/8/8/8/6n1/8/6PP/3R2K1 b - - 0 1", 5},
};

TEST_F(Mate, UciReportsTheTrueDistanceAndItsLineAlsoInTheNextSearch) {
    for (const KnownMate& k : KNOWN_MATES) {
        SCOPED_TRACE(k.fen);
        load(k.fen);
        ttClear();
        const UciResult first = uciSearch(2 * k.moves + 1);
        EXPECT_EQ(first.mate, k.moves);
        ASSERT_EQ(first.pv.size(), static_cast<std::size_t>(2 * k.moves - 1));
        EXPECT_TRUE(endsInMate(first.pv));
        EXPECT_EQ(first.bestmove, first.pv[0]);
        if (k.moves == 1) continue;
        // The game goes on along the line; the table still holds the first search.
        for (int i = 0; i < 2; ++i) {
            u32 m = 0;
            ASSERT_TRUE(textToMove(first.pv[i].c_str(), m));
            ASSERT_TRUE(makeMove(legalMatch(m)));
        }
        const UciResult second = uciSearch(2 * k.moves + 1);
        EXPECT_EQ(second.mate, k.moves - 1);
        ASSERT_EQ(second.pv.size(), static_cast<std::size_t>(2 * k.moves - 3));
        EXPECT_TRUE(endsInMate(second.pv));
    }
}

TEST_F(Mate, ConsoleReportsTheTrueDistanceAlsoInTheNextSearch) {
    for (const KnownMate& k : KNOWN_MATES) {
        SCOPED_TRACE(k.fen);
        load(k.fen);
        ttClear();
        const std::string first = consoleSearch(2 * k.moves + 1);
        EXPECT_NE(first.find(consoleVerdict(k.moves)), std::string::npos) << first;
        EXPECT_EQ(pos.histCount, 1) << "the engine's move is played";
        if (k.moves == 1) continue;
        // The last score line shows the whole mate, from the root position.
        const std::vector<std::string> shown = lastConsoleLine(first);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(2 * k.moves - 1)) << first;
        unmakeMove();
        EXPECT_TRUE(endsInMate(shown)) << first;
        ASSERT_TRUE(makeMove(mv(shown.empty() ? "a1a1" : shown[0].c_str())));
        // The opponent answers with the defence the search expected.
        const u32 reply = legalMatch(ss.pv[0][1]);
        ASSERT_NE(reply, 0u);
        ASSERT_TRUE(makeMove(reply));
        const std::string second = consoleSearch(2 * k.moves + 1);
        EXPECT_NE(second.find(consoleVerdict(k.moves - 1)), std::string::npos) << second;
    }
}

TEST_F(Mate, SecondSearchAfterTheMovesOfTheFirst) {
    // After Rb5 Kc4 the table holds the first search's mate, counted from the old
    // root; Rb1 now mates in two (Kd4 Rb4).
    load("8/8/8/7R/8/1k6/3K4/R7 w - - 4 3");
    EXPECT_EQ(uciSearch(7).mate, 3);
    ASSERT_TRUE(makeMove(mv("h5b5")));
    ASSERT_TRUE(makeMove(mv("b3c4")));
    const UciResult r = uciSearch(7);
    EXPECT_EQ(r.mate, 2);
    EXPECT_EQ(r.bestmove, "a1b1");
    EXPECT_TRUE(endsInMate(r.pv));
}

TEST_F(Mate, CheckmateOutranksTheFiftyMoveRule) {
    // Qh8 mates with the hundredth half-move: a mate, not a draw.
    struct Case {
        const char* fen;
        int depth;
        int mate;          // moves to mate, 0 for none (a draw)
        const char* best;  // the only mating move, or null where there are several
    };
    const Case cases[] = {
        {"k7/8/1K6/8/8/8/7Q/8 w - - 99 80", 4, 1, "h2h8"},
        {"k7/8/1K6/8/8/8/7Q/8 w - - 98 80", 4, 1, "h2h8"},
        // Kc7 Ka7 Qa2 (or Qh7 Kb8 Qb7) mates with the hundredth half-move from 97;
        // from 98 the clock runs out first.
        {"k7/8/2K5/8/8/8/7Q/8 w - - 97 80", 5, 2, nullptr},
        {"k7/8/2K5/8/8/8/7Q/8 w - - 98 80", 5, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        load(c.fen);
        ttClear();
        const UciResult r = uciSearch(c.depth);
        EXPECT_EQ(r.mate, c.mate);
        if (c.mate != 0) {
            if (c.best != nullptr) {
                EXPECT_EQ(r.bestmove, c.best);
            }
            EXPECT_TRUE(endsInMate(r.pv));
        }
        load(c.fen);
        ttClear();
        const std::string out = consoleSearch(c.depth);
        if (c.best != nullptr) {
            EXPECT_NE(out.find(std::string("\nmove ") + c.best + " \n\n" + consoleVerdict(c.mate)),
                      std::string::npos)
                << out;
        } else if (c.mate != 0) {
            EXPECT_NE(out.find(consoleVerdict(c.mate)), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("mate"), std::string::npos) << out;
        }
    }
    // The draw of the last case scores 0 in UCI.
    load("k7/8/2K5/8/8/8/7Q/8 w - - 98 80");
    ttClear();
    limits.uci = true;
    limits.maxDepth = 5;
    const std::string out = captureOutput([&] { think(limits); });
    limits.uci = false;
    EXPECT_TRUE(matchPattern(out, "*info depth 5 seldepth # score cp 0 *")) << out;
}

// Mate positions from games (the distance in moves as an independent engine gives it,
// negative when the side to move is mated), among them every one of these where the
// engine's lines once stopped short of the mate or wandered off it.
const KnownMate MATE_POSITIONS[] = {
    {"4kr2/8/5p2/3Q3p/8/5PQ1/1P3KP1/R7 w - - 0 41", 1},
    {"4Qbnr/pb2p1pp/5p2/RP3k2/2Bp1B2/2N1P3/1P3PPP/4K1NR w K - 3 15", 2},
    {"4k1r1/2p3r1/1pR1p3/3pP2p/3P2qP/P4N2/1PQ4P/5R1K b - - 0 1", 2},
    {"4k3/7R/5R2/8/8/2P2P2/PP1K4/8 w - - 5 45", 2},
    {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 2},
    {"5r2/4Q2p/5R2/pP1P1pk1/P1P5/8/1B4PP/R2B2K1 w - - 1 36", 2},
    {"6Q1/8/3Q4/6K1/6P1/4N3/3P4/1k6 w - - 3 53", 2},
    {"6k1/5R2/7K/7P/8/8/8/8 w - - 1 83", 2},
    {"7R/6R1/7p/2P1B2k/2P2p2/1P1p4/3N1PPP/3K1BNR w - - 0 33", 2},
    {"8/8/8/3B4/8/2K2R2/8/3k4 w - - 9 61", 2},
    {"7k/5rR1/7K/7P/8/8/8/8 w - - 0 82", 3},
    {"8/3k4/5R2/8/7R/2P2P2/PP1K4/8 w - - 3 44", 3},
    {"8/6pp/3q1p2/3n1k2/1P6/3NQ2P/5PP1/6K1 w - - 0 1", 3},
    {"R7/6R1/7p/2P1Bp1k/2P5/1P1p4/3N1PPP/3K1BNR w - - 1 32", 3},
    {"3k4/2R5/8/1P5p/P4p2/2K1P3/7B/8 w - - 0 49", 4},
    {"8/8/2k5/8/5R1R/2P2P2/PP1K4/8 w - - 1 43", 4},
    {"8/8/PR6/6k1/8/1P3B2/3KP2P/8 w - - 1 51", 4},
    {"1nb2k1r/rpp5/p4PQp/3p4/P5q1/R3PB1N/2P3PP/1N2KR2 w - - 1 18", 5},
    {"8/1pP4p/pk2N3/4P3/8/3Q2P1/PP5P/5RK1 w - - 1 44", 5},
    {"8/1B6/8/8/3K4/5R2/8/1k6 w - - 5 59", 6},
    {"2K5/8/4q3/p5k1/8/6b1/8/5q2 w - - 2 73", -1},
    {"3r4/8/8/8/8/5bk1/8/4K3 w - - 22 81", -1},
    {"5rk1/PpN2pp1/p5n1/3Ppb2/2Q4P/2n3P1/P1PP1q2/1RBK1BNR w - - 1 19", -1},
    {"8/3p4/8/4pk1p/7r/5K2/8/2q3q1 w - - 0 49", -1},
    {"8/7K/8/8/2k5/1p6/5b2/1q4q1 w - - 2 83", -1},
    {"8/8/2p3p1/2k1b3/1rn5/K7/7R/4q3 w - - 1 71", -1},
    {"8/8/6p1/7k/6b1/8/5q1K/8 w - - 4 55", -1},
    {"8/8/8/2r1n3/K7/2k5/8/8 w - - 18 81", -1},
    {"3r2k1/p4p2/4p1p1/8/P2N2p1/3bb3/1r6/4K3 w - - 2 37", -2},
    {"7k/8/3n1p2/8/4K2p/1q6/2r5/8 w - - 6 62", -2},
    {"8/3r4/2q5/5k2/8/3K2p1/8/8 w - - 4 69", -2},
    {"8/8/7K/8/2k5/1p6/5b2/2q3q1 w - - 0 82", -2},
    {"r3k2r/6pp/2np4/1p3p2/P1p2P2/4q1bP/2b5/5K2 w kq - 0 33", -2},
    {"8/r7/2q5/5k2/2K5/6p1/8/8 w - - 2 68", -3},
    {"2k4r/2p4p/8/1p4p1/r2P1nP1/1q6/8/4R1K1 w - - 0 31", -4},
    {"3r2k1/p4p2/4p1p1/5b2/P5p1/4bN2/1r6/4K3 w - - 0 36", -4},
    {"8/8/8/8/2k4K/1pp5/5b2/6q1 w - - 1 80", -4},
    {"2k4r/2p4p/8/1p1nB1p1/r2P1pP1/1q6/8/4R1K1 w - - 0 30", -5},
    {"8/8/3bK2r/8/6R1/3kpq2/1pp5/8 w - - 4 62", -5},
    {"8/8/2P2B2/5rp1/6bp/3k3P/4pK2/8 w - - 1 55", -6},
    {"8/rq6/2K5/5k2/6p1/8/8/8 w - - 2 65", -6},
};

class MateLines : public Mate, public testing::WithParamInterface<KnownMate> {
protected:
    // Checks every line with a mate score that a search printed: an exact one plays
    // its mate out, a bound shows its first move alone. Returns the number of exact
    // mate lines; last is the last of them.
    static int checkMateLines(const std::string& out, std::vector<std::string>& last) {
        int exact = 0;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            std::vector<std::string> parts;
            if (!matchPattern(l.c_str(), "info depth # seldepth #*score mate #* time * pv *", parts))
                continue;
            std::vector<std::string> pv;
            std::istringstream moves(parts.back());
            for (std::string m; moves >> m;) pv.push_back(m);
            const int k = std::stoi(parts[3]);
            if (parts[4].find("bound") != std::string::npos) {
                EXPECT_EQ(pv.size(), 1u) << l;
                continue;
            }
            ++exact;
            EXPECT_EQ(static_cast<int>(pv.size()), k > 0 ? 2 * k - 1 : -2 * k) << l;
            EXPECT_TRUE(endsInMate(pv)) << l;
            last = pv;
        }
        return exact;
    }
};

TEST_P(MateLines, EveryMateScoreShowsItsMate) {
    const KnownMate& p = GetParam();
    const int depth = 2 * (p.moves > 0 ? p.moves : -p.moves) + 1;
    // A fixed depth, and for a mate to give "go mate" (stops once it has it).
    for (const int mateLimit : {0, p.moves > 0 ? p.moves : 0}) {
        SCOPED_TRACE(mateLimit);
        load(p.fen);
        ttClear();
        limits.mateMoves = mateLimit;
        limits.uci = true;
        limits.maxDepth = mateLimit > 0 ? 0 : depth;
        const std::string out = captureOutput([&] { think(limits); });
        limits.uci = false;
        limits.mateMoves = 0;
        std::vector<std::string> last;
        EXPECT_GT(checkMateLines(out, last), 0) << "no mate found:\n" << out;
        // The closing line is the last mate line, the move played its first move.
        const std::size_t bm = out.rfind("bestmove ");
        ASSERT_NE(bm, std::string::npos) << out;
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(out.compare(bm + 9, last[0].size() + 1, last[0] + " "), 0) << out;
        const std::size_t closing = out.rfind("info depth ", bm);
        EXPECT_NE(out.find("score mate", closing), std::string::npos) << out;
        if (mateLimit == 0) {
            // The console's lines with a mate score show the same mates.
            load(p.fen);
            ttClear();
            const std::string console = consoleSearch(depth);
            ASSERT_EQ(pos.histCount, 1) << "the engine's move is played";
            const u32 played = pos.history[0].move;
            unmakeMove();
            std::istringstream in(console);
            for (std::string l; std::getline(in, l);) {
                std::vector<std::string> parts;
                if (!matchPattern(l.c_str(), "# # * #.# *", parts) &&
                    !matchPattern(l.c_str(), " # # * #.# *", parts))
                    continue;
                const int shown = static_cast<int>(std::lround(std::stod(parts[3] + "." + parts[4]) * 100));
                const int plies = matePlies(shown);
                std::vector<std::string> pv;
                std::istringstream moves(parts.back());
                for (std::string m; moves >> m;) pv.push_back(m);
                if (plies == 0 || pv.size() == 1) continue;  // no mate, or a bound's first move
                EXPECT_EQ(static_cast<int>(pv.size()), plies) << l;
                EXPECT_TRUE(endsInMate(pv)) << l;
            }
            ASSERT_TRUE(makeMove(played));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MateLines, testing::ValuesIn(MATE_POSITIONS));

}  // namespace

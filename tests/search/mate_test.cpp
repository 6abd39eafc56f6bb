// Mates as the engine reports them: the distance shown in the console and in UCI
// is the true one from the root, and the line printed with it is that mate.
#include <sstream>

#include "search/pvs.h"
#include "search/think.h"
#include "search_setup.h"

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
    static std::string consoleSearch(int depth) {
        settings.uciMode = 0;
        settings.maxDepth = depth;
        return captureOutput([] { think(); });
    }

    // Searches the current position to depth plies in UCI mode (the board stays as it is).
    static UciResult uciSearch(int depth) {
        settings.uciMode = 1;
        settings.maxDepth = depth;
        const std::string out = captureOutput([] { think(); });
        settings.uciMode = 0;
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
        {9871, 5, 9871},    {-9871, 5, -9871}, {0, 7, 0}, {250, 1, 250},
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
    settings.uciMode = 1;
    settings.maxDepth = 5;
    const std::string out = captureOutput([] { think(); });
    settings.uciMode = 0;
    EXPECT_TRUE(matchPattern(out, "*info depth 5 seldepth # score cp 0 *")) << out;
}

}  // namespace

// Mates as the engine reports them: the distance shown in the console and in UCI
// is the true one from the root, and the line printed with it is that mate.
#include <sstream>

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

}  // namespace

// A position and its colour-flipped mirror (ranks mirrored, colours swapped,
// the other side to move) must get the same score from both evaluators. The
// only term allowed to differ is the middlegame king table on b1 / b8, which
// is worth one centipawn less to black.
#include "eval/colour_flip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/endgame_weights.h"
#include "eval/eval_setup.h"
#include "eval/evaluate.h"
#include "eval/square_tables.h"
#include "moves/movegen.h"

namespace {

class ColourFlip : public EvalTest {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

std::string fenOfPosition() {
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

struct Scores {
    int all;
    int middlegame;
    int endgame;
};

Scores scoresOf(const std::string& fen) {
    EXPECT_TRUE(setPosition(fen.c_str())) << fen;
    return {evaluate(), evaluateMiddlegame(), evaluateEndgame()};
}

// What the middlegame score of a position exceeds its mirror's by: the white
// king on b1 earns its table entry where the mirrored black king on b8 earns
// the black one, and the other way round; seen from the side to move.
int kingTableAllowance() {
    const int b1 = sqOf(1, 0);
    const int b8 = sqOf(1, 7);
    const int step = KING_PST[WHITE][b1] - KING_PST[BLACK][b8];
    int white = 0;
    if (kingSquare(WHITE) == b1) white += step;
    if (kingSquare(BLACK) == b8) white += step;
    return pos.side == WHITE ? white : -white;
}

// Checks the current position against its mirror; true when they agree.
bool agreesWithMirror(std::vector<std::string>& failures) {
    const std::string fen = fenOfPosition();
    const std::string mirror = colourFlip(fen);
    const bool middlegame = pos.pieceMaterialSum > ENDGAME_MATERIAL;
    const int allowance = kingTableAllowance();
    const Scores own = scoresOf(fen);
    const Scores flipped = scoresOf(mirror);
    EXPECT_TRUE(setPosition(fen.c_str()));

    const bool same = own.middlegame - flipped.middlegame == allowance && own.endgame == flipped.endgame &&
                      own.all - flipped.all == (middlegame ? allowance : 0);
    if (!same && failures.size() < 20)
        failures.push_back(fen + " (" + std::to_string(own.all) + " " + std::to_string(own.middlegame) + " " +
                           std::to_string(own.endgame) + ") vs " + mirror + " (" +
                           std::to_string(flipped.all) + " " + std::to_string(flipped.middlegame) + " " +
                           std::to_string(flipped.endgame) + ")");
    return same;
}

// Plays a legal move chosen by rng; false when there is none.
bool playRandomMove(std::mt19937& rng) {
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    std::vector<u32> legal;
    for (int i = 0; i < count; ++i) {
        if (makeMove(list[i].move)) {
            legal.push_back(list[i].move);
            unmakeMove();
        }
    }
    if (legal.empty()) return false;
    return makeMove(legal[rng() % legal.size()]);
}

struct Tally {
    int positions = 0;
    int differing = 0;
    int endgame = 0;
    int pawnless = 0;
    int kbn = 0;
    std::vector<std::string> failures;

    void check() {
        ++positions;
        if (pos.pieceMaterialSum <= ENDGAME_MATERIAL) ++endgame;
        if (pos.pawnCount == 0) ++pawnless;
        const int white = pos.pieceMaterial[WHITE], black = pos.pieceMaterial[BLACK];
        if (pos.pawnCount == 0 &&
            ((white == KBN_MATERIAL && black == 0) || (white == 0 && black == KBN_MATERIAL)))
            ++kbn;
        if (!agreesWithMirror(failures)) ++differing;
    }
};

std::string report(const Tally& t) {
    std::string text =
        std::to_string(t.differing) + " of " + std::to_string(t.positions) + " positions differ";
    for (const std::string& f : t.failures) text += "\n  " + f;
    return text;
}

// Openings, middlegames and endgames with and without pawns, from both sides.
const char* const PLAYOUT_STARTS[] = {
    START_FEN,
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R b KQ - 2 5",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "1k1r3r/ppp2ppp/2n5/3q4/3P4/2P5/P4PPP/R2QR1K1 b - - 0 15",
    "3r2k1/pp3ppp/2n1b3/2Pp4/3P4/2N1B3/P4PPP/3R2K1 w - - 0 20",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/pp3k2/2p1p3/3pPp2/3P1P2/2P3P1/PP4K1/8 w - - 0 30",
    "4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 b - - 0 1",
    "2r3k1/1p3pp1/p3p2p/8/3P4/P3PN2/1P3PPP/2R3K1 w - - 0 25",
    "6k1/5p2/4p1p1/1P5p/P6P/6P1/5PK1/8 b - - 0 40",
    "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1",
    "3qk3/8/8/8/8/8/8/1R2K1N1 w - - 0 1",
    "2b1k3/8/8/8/8/8/8/1N2KB2 w - - 0 1",
    "4k3/8/8/8/8/8/8/2B1K1N1 b - - 0 1",
    "2n1kb2/8/8/8/8/8/8/4K3 w - - 0 1",
};

TEST_F(ColourFlip, RandomPlayoutsScoreTheSameAsTheirMirrors) {
    std::mt19937 rng(20261222);
    Tally tally;
    for (const char* start : PLAYOUT_STARTS) {
        for (int game = 0; game < 4; ++game) {
            ASSERT_TRUE(setPosition(start)) << start;
            tally.check();
            for (int ply = 0; ply < 60 && pos.fifty < 100; ++ply) {
                if (!playRandomMove(rng)) break;
                // Re-read the position so that the undo history never fills.
                const std::string fen = fenOfPosition();
                ASSERT_TRUE(setPosition(fen.c_str())) << fen;
                tally.check();
            }
        }
    }
    EXPECT_EQ(tally.differing, 0) << report(tally);
    // The play-outs must reach the endgame evaluator and the pawnless endings, or
    // half of what is checked here would be left out.
    EXPECT_GT(tally.endgame, tally.positions / 4);
    EXPECT_GT(tally.pawnless, 100);
    EXPECT_GT(tally.kbn, 10);
}

// A board from pieces on random squares; empty when the squares collide or
// the position is not legal with that side to move.
std::string randomPlacement(std::mt19937& rng, const std::string& pieces, char side) {
    char board[64];
    for (char& c : board) c = '.';
    for (char piece : pieces) {
        const unsigned square = rng() % 64;
        const bool pawn = piece == 'P' || piece == 'p';
        if (board[square] != '.' || (pawn && (square < 8 || square >= 56))) return "";
        board[square] = piece;
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char c = board[rank * 8 + file];
            if (c == '.') {
                ++empty;
                continue;
            }
            if (empty) fen.push_back(static_cast<char>('0' + empty));
            empty = 0;
            fen.push_back(c);
        }
        if (empty) fen.push_back(static_cast<char>('0' + empty));
        if (rank) fen.push_back('/');
    }
    fen += std::string(" ") + side + " - - 0 1";
    return setPosition(fen.c_str()) ? fen : "";
}

// The mating guide for king, bishop and knight against king, for either
// strong side, both bishop colours and every placement of the lone king; and
// pawn endings, where passed pawns, their support and the kings meet.
TEST_F(ColourFlip, RandomEndingsScoreTheSameAsTheirMirrors) {
    std::mt19937 rng(1222);
    const char* const material[] = {"KBNk", "kbnK", "KPPPkpp", "KPPkp", "KPPPPkppp", "KRPPkrp", "KNPPkbp"};
    Tally tally;
    for (const char* pieces : material) {
        int placed = 0;
        while (placed < 300) {
            const std::string fen = randomPlacement(rng, pieces, (rng() & 1) ? 'w' : 'b');
            if (fen.empty()) continue;
            ++placed;
            tally.check();
        }
    }
    EXPECT_EQ(tally.differing, 0) << report(tally);
}

// The positions where the passed-pawn support and the mating guide were found
// to score a position and its mirror differently.
TEST_F(ColourFlip, KnownCases) {
    struct Case {
        const char* fen;
        int score;
    };
    const Case cases[] = {
        // Passed e5, supported from d4 one rank behind on the left (25); d4, with its
        // only neighbour ahead, gets no support.
        {"4k3/8/8/4P3/3P4/8/8/4K3 w - - 0 1", 301},
        // e5 is supported by d5 level on its left (35) once f3 stands behind it.
        {"4k3/8/8/3PP3/8/5P2/8/4K3 w - - 0 1", 450},
        // Black king, bishop and knight against the white king on e4.
        {"8/8/8/8/4k3/8/8/KBN5 b - - 0 1", -539},
    };
    for (const Case& c : cases) {
        load(c.fen);
        EXPECT_EQ(evaluate(), c.score) << c.fen;
        const std::string mirror = colourFlip(c.fen);
        load(mirror.c_str());
        EXPECT_EQ(evaluate(), c.score) << mirror;
    }
}

}  // namespace

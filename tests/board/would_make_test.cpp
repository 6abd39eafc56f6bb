// wouldMakeMove and countAcceptedMoves against makeMove and unmakeMove: the same
// verdict on every move, and the same Position afterwards, piece list order included.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../moves/moves_test_util.h"
#include "board/accept.h"
#include "board/makemove.h"
#include "moves/movegen.h"
#include "moves/perft.h"

namespace {

class WouldMake : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
};

// Every list in walk order, by piece code.
std::vector<std::vector<int>> listOrder() {
    std::vector<std::vector<int>> lists(16);
    for (int code = 1; code < 15; ++code)
        for (int s = listFirst(code); s < 120; s = nodeNext(s)) lists[code].push_back(s);
    return lists;
}

// The state that make and unmake are bound to restore, and the list order they leave.
struct Snapshot {
    std::vector<u8> board;
    std::vector<std::vector<int>> lists;
    Position state;  // everything but the board, the links and the undo stack
    std::vector<u32> historyMoves;
};

Snapshot snapshot() {
    Snapshot s{std::vector<u8>(pos.board, pos.board + 256), listOrder(), pos, {}};
    std::memset(s.state.board, 0, sizeof s.state.board);
    std::memset(s.state.links, 0, sizeof s.state.links);
    std::memset(s.state.history, 0, sizeof s.state.history);
    for (int i = 0; i < pos.histCount; ++i) s.historyMoves.push_back(pos.history[i].move);
    return s;
}

void expectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
    EXPECT_EQ(a.board, b.board) << what;
    EXPECT_EQ(a.lists, b.lists) << what;
    EXPECT_EQ(a.historyMoves, b.historyMoves) << what;
    EXPECT_EQ(a.state.epSquare, b.state.epSquare) << what;
    EXPECT_EQ(a.state.side, b.state.side) << what;
    EXPECT_EQ(a.state.xside, b.state.xside) << what;
    EXPECT_EQ(a.state.castle, b.state.castle) << what;
    EXPECT_EQ(a.state.fifty, b.state.fifty) << what;
    EXPECT_EQ(a.state.moveNumber, b.state.moveNumber) << what;
    EXPECT_EQ(a.state.ply, b.state.ply) << what;
    EXPECT_EQ(a.state.histCount, b.state.histCount) << what;
    EXPECT_EQ(a.state.hashKey, b.state.hashKey) << what;
    EXPECT_EQ(a.state.pawnKey, b.state.pawnKey) << what;
    EXPECT_EQ(a.state.pawnCount, b.state.pawnCount) << what;
    EXPECT_EQ(a.state.pieceMaterialSum, b.state.pieceMaterialSum) << what;
    EXPECT_EQ(a.state.checkState, b.state.checkState) << what;
    EXPECT_EQ(0, std::memcmp(a.state.pawnMaterial, b.state.pawnMaterial, sizeof a.state.pawnMaterial))
        << what;
    EXPECT_EQ(0, std::memcmp(a.state.pieceMaterial, b.state.pieceMaterial, sizeof a.state.pieceMaterial))
        << what;
    EXPECT_EQ(0, std::memcmp(a.state.pieceCount, b.state.pieceCount, sizeof a.state.pieceCount)) << what;
    EXPECT_EQ(0, std::memcmp(a.state.codeCount, b.state.codeCount, sizeof a.state.codeCount)) << what;
    EXPECT_EQ(0, std::memcmp(a.state.pawnBits, b.state.pawnBits, sizeof a.state.pawnBits)) << what;
}

bool playedAndTakenBack(u32 m) {
    if (!makeMove(m)) return false;
    EXPECT_TRUE(unmakeMove());
    return true;
}

// Runs `probe` and then, from the same start, `reference`; both must agree on
// the result and leave the same Position.
template <typename Probe, typename Reference>
void compare(Probe probe, Reference reference, const std::string& what) {
    const Position start = pos;
    const auto viaProbe = probe();
    const Snapshot afterProbe = snapshot();
    pos = start;
    const auto viaReference = reference();
    const Snapshot afterReference = snapshot();
    EXPECT_EQ(viaProbe, viaReference) << what;
    expectSame(afterProbe, afterReference, what);
}

// Every move of every generator, one by one and as a whole list, in positions
// met on random games: quiet moves, captures, promotions, castling, en
// passant, pins and checks all occur.
TEST_F(WouldMake, AgreesWithMakeOnRandomGames) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "8/1K5r/3p4/1Pp5/1R3p1k/8/4P1P1/8 w - c6 0 3",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/2KPp2r/8/8/8/8 w - e6 0 1",
    };
    std::mt19937 rng(77);
    int checks = 0, refusals = 0, enPassants = 0;
    for (int game = 0; game < 40; ++game) {
        ASSERT_TRUE(setPosition(starts[game % 8]));
        for (int ply = 0; ply < 60; ++ply) {
            ScoredMove lists[3][MAX_MOVES];
            const bool inCheck = isInCheck(pos.side);
            checks += inCheck;
            const int counts[3] = {generateMoves(lists[0]), generateCaptures(lists[1]),
                                   inCheck ? generateEvasions(lists[2]) : 0};
            const std::string fen = currentFen();
            for (int g = 0; g < 3; ++g) {
                for (int i = 0; i < counts[g]; ++i) {
                    const u32 m = lists[g][i].move;
                    refusals += !wouldMakeMove(m);
                    enPassants += (m & MOVE_EN_PASSANT_MASK) != 0;
                    compare([&] { return wouldMakeMove(m); }, [&] { return playedAndTakenBack(m); },
                            fen + " " + textOf(m));
                }
                compare([&] { return countAcceptedMoves(lists[g], counts[g]); },
                        [&] {
                            int n = 0;
                            for (int i = 0; i < counts[g]; ++i) n += playedAndTakenBack(lists[g][i].move);
                            return n;
                        },
                        fen + " list " + std::to_string(g));
            }
            if (testing::Test::HasFailure()) FAIL() << fen;
            ScoredMove legal[MAX_MOVES];
            const int n = countLegalMoves(legal);
            if (n == 0) break;
            ASSERT_TRUE(makeMove(legal[rng() % n].move));
        }
    }
    // The games did reach the cases the shortcuts treat apart.
    EXPECT_GT(checks, 20);
    EXPECT_GT(refusals, 100);
    EXPECT_GT(enPassants, 5);
}

// Cases chosen by hand: a pinned piece moving along and off its line, a king
// stepping along a checking line, castling through an attacked square, en
// passant uncovering a rank.
TEST_F(WouldMake, HandPickedVerdicts) {
    struct Case {
        const char* fen;
        const char* move;
        bool accepted;
    };
    const Case cases[] = {
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},   // along the pin
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", true},   // takes the pinner
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},  // off the pin
        {"4k3/8/8/8/b7/8/2N5/4K3 w - - 0 1", "c2e3", true},    // on no line with the king
        {"4k3/8/8/b7/8/2N5/8/4K3 w - - 0 1", "c3e4", false},   // pinned on the diagonal
        {"4k3/8/8/b7/8/2N5/3P4/4K3 w - - 0 1", "c3e4", true},  // the d2 pawn shields the king
        {"4k3/8/8/1b6/8/8/8/4K3 w - - 0 1", "e1e2", false},    // onto the bishop's diagonal
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1f1", false},     // along the checking rank
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1e2", true},      // off it
        {"4k3/8/8/8/8/8/5b2/4K2R w K - 0 1", "e1g1", false},   // castling out of check
        {"4k3/8/8/8/8/8/6b1/4K2R w K - 0 1", "e1g1", false},   // g1 is not attacked, f1 is
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        {"8/8/8/K2Pp2r/8/8/8/7k w - e6 0 1", "d5e6", false},  // both pawns leave the rank
        {"8/8/8/K2Pp3/8/8/8/7k w - e6 0 1", "d5e6", true},
        {"3qk3/8/8/8/8/8/3P4/3K4 w - - 0 1", "d2d4", true},    // pinned pawn pushes along the file
        {"4k3/8/8/8/8/8/1q1P1K2/8 w - - 0 1", "d2d3", false},  // pinned pawn leaves the rank
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        u32 text = 0;
        ASSERT_TRUE(textToMove(c.move, text));
        ScoredMove list[MAX_MOVES];
        const int count = isInCheck(pos.side) ? generateEvasions(list) : generateMoves(list);
        u32 m = 0;
        for (int i = 0; i < count; ++i)
            if ((list[i].move & 0xFF00FFFFu) == text) m = list[i].move;
        if (m == 0) {
            // Not even generated (an evasion generator's refusal): make must agree.
            EXPECT_FALSE(c.accepted) << c.fen << " " << c.move;
            continue;
        }
        EXPECT_EQ(wouldMakeMove(m), c.accepted) << c.fen << " " << c.move;
        EXPECT_EQ(playedAndTakenBack(m), c.accepted) << c.fen << " " << c.move;
    }
}

// A full undo stack: make refuses everything, and so do the tests without play.
TEST_F(WouldMake, FullUndoStackRefusesAll) {
    ASSERT_TRUE(setPosition(START_FEN));
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    pos.histCount = HISTORY_SIZE;
    EXPECT_FALSE(makeMove(list[0].move));
    EXPECT_FALSE(wouldMakeMove(list[0].move));
    EXPECT_EQ(countAcceptedMoves(list, count), 0);
    pos.histCount = 0;
    EXPECT_EQ(countAcceptedMoves(list, count), 20);
}

}  // namespace

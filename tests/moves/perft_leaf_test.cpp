// The last ply of perft counted by the legality test against the same commands
// with every leaf made and unmade: the printed output (counts, row order, hash
// statistics) and the piece lists afterwards must be identical.
#include "moves/perft_leaf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/makemove.h"
#include "moves/movegen.h"
#include "moves/perft.h"
#include "moves_test_util.h"

namespace {

std::string sourceDir() {
    if (const char* dir = std::getenv("QUOLM_SOURCE_DIR")) return dir;
    std::string file = __FILE__;  // .../tests/moves/perft_leaf_test.cpp
    return file.substr(0, file.rfind("/tests/"));
}

std::vector<std::string> refereePositions() {
    std::ifstream in(sourceDir() + "/tests/hardening/referee_positions.txt");
    std::vector<std::string> fens;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line);
    return fens;
}

// Every piece list, walked from its head, as text.
std::string pieceLists() {
    std::string out;
    for (int code = 1; code <= 14; ++code) {
        if (code == 7 || code == 8) continue;
        out += std::to_string(code) + ":";
        for (int s = listFirst(code); s < 120; s = nodeNext(s)) out += " " + std::to_string(s);
        out += "\n";
    }
    return out;
}

// What the commands print from the position, followed by the piece lists they
// leave behind, with the last ply counted one way or the other.
std::string session(const std::string& fen, bool byMake, const std::function<void()>& commands) {
    perftLeavesByMake = byMake;
    EXPECT_TRUE(setPosition(fen.c_str())) << fen;
    testing::internal::CaptureStdout();
    commands();
    std::string out = testing::internal::GetCapturedStdout();
    perftLeavesByMake = false;
    return out + pieceLists();
}

void expectSame(const std::string& fen, const std::function<void()>& commands) {
    const std::string reference = session(fen, true, commands);
    const std::string counted = session(fen, false, commands);
    EXPECT_EQ(counted, reference) << fen;
}

class PerftLeaf : public testing::Test {
protected:
    static void SetUpTestSuite() { buildTables(); }
    void TearDown() override { perftLeavesByMake = false; }
};

constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* STANDARD[] = {
    START_FEN,
    KIWIPETE,
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// The standard positions at depth 4: perft, divide, pawndiv with its
// statistics, and divide 1 after them, whose rows follow the piece-list order
// the earlier commands left behind.
TEST_F(PerftLeaf, StandardPositionsPrintTheSameAsMakingEveryLeaf) {
    for (const char* fen : STANDARD)
        expectSame(fen, [] {
            perft(4);
            divide(1);
            divide(3);
            pawnDivide(3);
            divide(2);
            xperft(2);
        });
}

// The case that a counter which skipped the piece-list side effect of the
// captures gets wrong: the rows of divide 1 after perft 4 from this position.
TEST_F(PerftLeaf, DivideRowsAfterPerftFollowTheListsMakeWouldLeave) {
    perftLeavesByMake = true;
    ASSERT_TRUE(setPosition(KIWIPETE));
    const std::string before = pieceLists();
    testing::internal::CaptureStdout();
    perft(4);
    testing::internal::GetCapturedStdout();
    const std::string after = pieceLists();
    perftLeavesByMake = false;
    // The reference itself moves pieces in the lists: the case is a real one.
    EXPECT_NE(after, before);
    expectSame(KIWIPETE, [] {
        perft(4);
        divide(1);
    });
}

TEST_F(PerftLeaf, RefereePositionsPrintTheSameAsMakingEveryLeaf) {
    const std::vector<std::string> fens = refereePositions();
    ASSERT_GT(fens.size(), 100u);
    for (const std::string& fen : fens)
        expectSame(fen, [] {
            perft(3);
            divide(1);
            pawnDivide(2);
            divide(2);
            xperft(1);
        });
}

// Puts the Position at the root FEN and, for child >= 0, plays the root's
// generated move of that index; false when that move is illegal.
bool reach(const std::string& fen, int child) {
    EXPECT_TRUE(setPosition(fen.c_str())) << fen;
    if (child < 0) return true;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    return child < count && makeMove(list[child].move);
}

struct Leaves {
    u64 count;
    std::string lists;
};

Leaves byMaking(const std::string& fen, int child) {
    reach(fen, child);
    ScoredMove list[MAX_MOVES];
    const int count = sideToMoveInCheck() ? generateEvasions(list) : generateMoves(list);
    u64 n = 0;
    for (int i = 0; i < count; ++i)
        if (makeMove(list[i].move)) {
            ++n;
            unmakeMove();
        }
    return {n, pieceLists()};
}

Leaves byListTest(const std::string& fen, int child) {
    reach(fen, child);
    ScoredMove list[MAX_MOVES];
    const bool inCheck = sideToMoveInCheck();
    const int count = inCheck ? generateEvasions(list) : generateMoves(list);
    const u64 n = countLegalLeaves(list, count, inCheck);
    return {n, pieceLists()};
}

// Straight against making each generated move, at the roots and at every
// child of them: the counts and the lists left behind are the same, for the
// counter over the move list and, where it applies, the one without a list.
TEST_F(PerftLeaf, CountsAndListsEqualMakingEachMove) {
    std::vector<std::string> fens = refereePositions();
    fens.insert(fens.end(), std::begin(STANDARD), std::end(STANDARD));
    int withoutList = 0;
    for (const std::string& fen : fens) {
        ASSERT_TRUE(setPosition(fen.c_str())) << fen;
        ScoredMove rootMoves[MAX_MOVES];
        const int rootCount = generateMoves(rootMoves);
        for (int child = -1; child < rootCount; ++child) {
            if (!reach(fen, child)) continue;
            const Leaves made = byMaking(fen, child);
            const Leaves tested = byListTest(fen, child);
            EXPECT_EQ(tested.count, made.count) << fen << " child " << child;
            EXPECT_EQ(tested.lists, made.lists) << fen << " child " << child;
            reach(fen, child);
            if (!sideToMoveInCheck() && countableWithoutList()) {
                ++withoutList;
                const u64 n = countLegalLeavesWithoutList();
                EXPECT_EQ(n, made.count) << fen << " child " << child;
                EXPECT_EQ(pieceLists(), made.lists) << fen << " child " << child;
            }
        }
    }
    // Both counters were exercised, the one without a list in most positions.
    EXPECT_GT(withoutList, 1000);
}

}  // namespace

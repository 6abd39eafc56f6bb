/*
 * Checks the precomputed attack, direction and distance tables, then isAttacked and isInCheck on
 * small positions set from FEN. The table tests read the arrays directly, while the position tests
 * act on the shared position that setPosition fills. Both need the tables built first, which the
 * fixture does once for the suite.
 */
#include "board/attack.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/position.h"

namespace {

// Sixteen indexes per rank, of which the low eight are squares: e4 is 3 * 16 + 4 = 52, and 8 lies
// just past h1.
constexpr int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }

class Attack : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
};

// The target comes first, and step leads from the source towards it: c1 is 2 and d3 is 35, hence
// 33. In these rows bits is 2 for a straight line, 4 for a diagonal and 8 for a knight's line.
TEST_F(Attack, TableEntries) {
    struct Case {
        const char* target;
        const char* source;
        int bits;
        int step;
    };
    const Case cases[] = {
        {"e4", "e1", 2, 16}, {"e1", "e4", 2, -16}, {"h8", "a1", 4, 17}, {"d3", "c1", 8, 33},
        {"c5", "a1", 8, 33}, {"a1", "h1", 2, -1},  {"b3", "a1", 8, 33}, {"a1", "b3", 8, -33},
    };
    for (const Case& c : cases) {
        const AttackEntry e = attackTable[sq(c.target)][sq(c.source)];
        EXPECT_EQ(e.bits, c.bits) << c.target << " " << c.source;
        EXPECT_EQ(e.step, c.step) << c.target << " " << c.source;
    }
    EXPECT_EQ(attackTable[sq("e4")][sq("e4")].bits, 0);
    EXPECT_EQ(attackTable[sq("e4")][sq("f6")].bits, 8);
    EXPECT_EQ(attackTable[sq("e4")][sq("f7")].bits, 0);
    EXPECT_EQ(attackTable[sq("a1")][8].bits, 0);  // an invalid source
}

// Here the starting square comes first. Knight jumps have direction 0, and distance counts king
// steps, so e4 to f6 is 2.
TEST_F(Attack, DistanceAndDirection) {
    EXPECT_EQ(direction[sq("a1")][sq("h8")], 17);
    EXPECT_EQ(direction[sq("h1")][sq("a1")], -1);
    EXPECT_EQ(direction[sq("a1")][sq("b3")], 0);
    EXPECT_EQ(direction[sq("e4")][sq("e4")], 0);
    EXPECT_EQ(direction[sq("h8")][sq("a1")], -17);
    EXPECT_EQ(direction[sq("a8")][sq("h1")], -15);
    EXPECT_EQ(distance[sq("a1")][sq("h8")], 7);
    EXPECT_EQ(distance[sq("e4")][sq("f6")], 2);
}

TEST_F(Attack, InitialPosition) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_FALSE(isInCheck(WHITE));
    EXPECT_FALSE(isInCheck(BLACK));
    EXPECT_TRUE(isAttacked(sq("f3"), WHITE));
    EXPECT_FALSE(isAttacked(sq("e4"), WHITE));
    EXPECT_TRUE(isAttacked(sq("f6"), BLACK));
    EXPECT_TRUE(isAttacked(sq("d2"), WHITE));  // own pieces count as attacked too
}

TEST_F(Attack, RayStopsAtFirstPiece) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/r3K3 w - - 0 1"));
    // f1 lies behind the king on e1, which blocks the rook's ray.
    EXPECT_FALSE(isAttacked(sq("f1"), BLACK));
    EXPECT_TRUE(isAttacked(sq("d1"), BLACK));
    EXPECT_TRUE(isInCheck(WHITE));
}

TEST_F(Attack, PawnsAttackOnlyDiagonally) {
    ASSERT_TRUE(setPosition("4k3/8/8/4p3/8/8/8/4K3 w - - 0 1"));
    EXPECT_FALSE(isAttacked(sq("e4"), BLACK));
    EXPECT_TRUE(isAttacked(sq("d4"), BLACK));
    EXPECT_TRUE(isAttacked(sq("f4"), BLACK));
    EXPECT_FALSE(isAttacked(sq("d6"), BLACK));
}

// From a1 (0) to c5 (66) is two steps of 33, so the table has a knight entry for it; isAttacked
// must still accept a single jump only.
TEST_F(Attack, KnightTwoStepEntryIsNoAttack) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/N3K3 w - - 0 1"));
    EXPECT_FALSE(isAttacked(sq("c5"), WHITE));
    EXPECT_TRUE(isAttacked(sq("b3"), WHITE));
    EXPECT_TRUE(isAttacked(sq("c2"), WHITE));
}

TEST_F(Attack, EachPieceKind) {
    // White: queen d1, rook h4, bishop b5, king g1; black king a8.
    ASSERT_TRUE(setPosition("k7/8/8/1B6/7R/8/8/3Q2K1 w - - 0 1"));
    struct Case {
        const char* square;
        bool attacked;
    };
    // Four squares are each reached by one piece alone: d8 by the queen, h8 by the rook, a6 by the
    // bishop and f2 by the king.
    const Case cases[] = {{"d8", true},  {"h1", true},  {"a4", true}, {"e8", true},  {"a6", true},
                          {"h8", true},  {"f2", true},  {"h2", true}, {"e3", false}, {"c8", false},
                          {"a5", false}, {"b8", false}, {"g8", false}};
    for (const Case& c : cases) EXPECT_EQ(isAttacked(sq(c.square), WHITE), c.attacked) << c.square;
}

}  // namespace

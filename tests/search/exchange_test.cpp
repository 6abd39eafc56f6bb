// The exchange evaluation finds the men bearing on the square from the occupancy
// bitboards. Checked here against a reference that builds the attacker lists by
// walking every piece list, over the captures of random games.
#include "search/exchange.h"

#include <gtest/gtest.h>

#include <random>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/move_word.h"
#include "board/position.h"
#include "moves/movegen.h"

namespace {

// The reference: attacker lists in list order (pawns, queens, rooks, bishops,
// knights, the first king), the mover's own x-ray, then the swap list.
struct Attackers {
    int sq[16];
    int count;
};

// A list that is full drops further men, so sq is never written past its end.
void push(Attackers& l, int sq) {
    if (l.count < 16) l.sq[l.count++] = sq;
}

// Returns the square of the first man met going from sq in steps of d, if it slides (or is a pawn
// with pawnsToo set) and has d among its steps; otherwise -1.
int xrayBehind(int sq, int d, bool pawnsToo) {
    int c = sq + d;
    while (cell(c) == EMPTY) c += d;
    if (!isValidSquare(c)) return -1;
    const int code = cell(c);
    const int kind = code & 7;
    const bool slider = kind == BISHOP || kind == ROOK || kind == QUEEN;
    if (!(slider || (pawnsToo && kind == PAWN))) return -1;
    for (const int* s = STEPS[code]; *s != 0; ++s)
        if (*s == d) return c;
    return -1;
}

// Leaves out f, whose man is already making the capture. The order of filling matters: of equally
// cheap men, referenceExchange picks the earliest in the list.
void collect(Attackers& l, int colour, int t, int f) {
    l.count = 0;
    const int pawn = colour * 8 + PAWN;
    // For t = 67 a white pawn is sought on 52 and 50, a black one on 82 and 84.
    const int o1 = colour == WHITE ? -15 : 15;
    const int o2 = colour == WHITE ? -17 : 17;
    if (t + o1 != f && cell(t + o1) == pawn) push(l, t + o1);
    if (t + o2 != f && cell(t + o2) == pawn) push(l, t + o2);
    const int kinds[3] = {QUEEN, ROOK, BISHOP};
    const int masks[3] = {6, 2, 4};
    for (int k = 0; k < 3; ++k)
        for (int sq = listFirst(colour * 8 + kinds[k]); sq < 120; sq = nodeNext(sq)) {
            const AttackEntry e = attackTable[t][sq];
            if (sq != f && (e.bits & masks[k]) && rayReaches(sq, e.step, t)) push(l, sq);
        }
    for (int sq = listFirst(colour * 8 + KNIGHT); sq < 120; sq = nodeNext(sq)) {
        const AttackEntry e = attackTable[t][sq];
        if (sq != f && (e.bits & 8) && sq + e.step == t) push(l, sq);
    }
    const int k = kingSquare(colour);
    if (k < 120 && k != f) {
        const AttackEntry e = attackTable[t][k];
        // The 6 admits either kind of line at any distance, so the equality is what limits the
        // king to a neighbouring square.
        if ((e.bits & 6) && k + e.step == t) push(l, k);
    }
}

int referenceExchange(Move move) {
    const int f = moveFrom(move);
    const int t = moveTo(move);
    const int side = pos.side;
    Attackers lists[2];
    collect(lists[side ^ 1], side ^ 1, t, f);
    if (lists[side ^ 1].count == 0) return PIECE_VALUE[cell(t)];
    collect(lists[side], side, t, f);
    // Once the man has left f, a slider behind it on the same line from t can join in.
    if (direction[t][f] != 0) {
        const int x = xrayBehind(f, direction[t][f], false);
        if (x >= 0) push(lists[side], x);
    }
    int gain[32];
    gain[0] = PIECE_VALUE[cell(t)];
    int onSquare = PIECE_VALUE[cell(f)];
    int n = 1;
    int c = side ^ 1;
    while (lists[c].count > 0 && n < 32) {
        Attackers& l = lists[c];
        int pick = 0;
        int lowest = 951;
        for (int i = 0; i < l.count; ++i)
            if (PIECE_VALUE[cell(l.sq[i])] < lowest) {
                lowest = PIECE_VALUE[cell(l.sq[i])];
                pick = i;
            }
        const int from = l.sq[pick];
        // The last entry fills the hole, and its old slot takes the man uncovered behind the
        // capturer or is given up: A, B, C with A picked becomes C, B, x or C, B.
        l.sq[pick] = l.sq[l.count - 1];
        const int d = direction[t][from];
        const int x = d != 0 ? xrayBehind(from, d, true) : -1;
        if (x >= 0)
            l.sq[l.count - 1] = x;
        else
            --l.count;
        gain[n] = onSquare - gain[n - 1];
        onSquare = lowest;
        ++n;
        c ^= 1;
    }
    // Folds the swap list back, each side free to stop before a losing capture. With a man worth
    // 100 taken by one worth 300 and a single recapture, gain is 100, 200; -200 is below 100, so
    // the result is -200.
    for (int k = n - 1; k > 0; --k)
        if (-gain[k] < gain[k - 1]) gain[k - 1] = -gain[k];
    return gain[0];
}

TEST(Exchange, AgreesWithThePieceListReferenceAlongRandomGames) {
    ensureAttackTables();
    // Crowded centres, batteries, two knights or two rooks on one square, kings in
    // the exchange, many queens.
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8",
        "1q1r1rk1/2b1n1n1/1b1q1q2/2QpQ3/2QRQb2/1N1B1N2/6B1/3RK3 w - - 0 1",
        "3rr1k1/pp3ppp/2n5/3Np3/2B1P3/1N6/PPP2PPP/3RR1K1 w - - 0 1",
        "8/8/2k5/3p4/2N1N3/8/3R4/3RK3 w - - 0 1",
    };
    std::mt19937 rng(3);
    int compared = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 40; ++game) {
            ASSERT_TRUE(setPosition(fen));
            for (int ply = 0; ply < 50; ++ply) {
                ScoredMove list[MAX_MOVES];
                const int n = generateMoves(list);
                std::vector<Move> legal;
                for (int i = 0; i < n; ++i) {
                    const Move m = list[i].move;
                    // En passant finds t empty and a promotion changes the man on it, while the
                    // reference reads both values straight from the board.
                    if ((m & MOVE_CAPTURE_MASK) && !(m & (MOVE_EN_PASSANT_MASK | MOVE_PROMOTION_MASK))) {
                        ASSERT_EQ(staticExchange(m), referenceExchange(m))
                            << fen << " ply " << ply << " " << m;
                        ++compared;
                    }
                    if (makeMove(m)) {
                        unmakeMove();
                        legal.push_back(m);
                    }
                }
                if (legal.empty()) break;
                ASSERT_TRUE(makeMove(legal[rng() % legal.size()]));
            }
        }
    }
    // With at most 6 * 40 * 50 = 12000 positions visited, the floor keeps the test from passing on
    // hardly any captures.
    EXPECT_GT(compared, 20000);
}

}  // namespace

#include "eval/piece_attacks.h"

#include <gtest/gtest.h>

#include "board/makemove.h"
#include "eval/eval_setup.h"
#include "eval/mobility.h"
#include "moves/movegen.h"

namespace {

class PieceAttacks : public EvalTest {};

// The squares a piece on s reaches, walked on the 0x88 board: every empty square
// of each ray and the first piece of either colour on it.
u64 walk(int s, const int* steps, int n, bool slides) {
    u64 reached = 0;
    for (int i = 0; i < n; ++i) {
        int t = s + steps[i];
        while (isValidSquare(t)) {
            reached |= u64{1} << sq64(t);
            if (!slides || cell(t) != EMPTY) break;
            t += steps[i];
        }
    }
    return reached;
}

constexpr int DIAGONALS[4] = {17, -17, 15, -15};
constexpr int LINES[4] = {16, -16, 1, -1};
constexpr int JUMPS[8] = {14, -14, 18, -18, 31, -31, 33, -33};

// The mobility term of one piece as the walk gives it: the weight of every
// square reached that holds no own piece, and the count table at their number.
template <int M>
int walkedTerm(int colour, u64 reached, const i32 (&table)[M]) {
    int weight = 0;
    int count = 0;
    for (int t = 0; t < 120; ++t) {
        if (!isValidSquare(t) || !(reached & (u64{1} << sq64(t)))) continue;
        if (cell(t) != EMPTY && (cell(t) >> 3) == colour) continue;
        ++count;
        weight += MOBILITY_SQUARE[t];
    }
    return weight + table[count];
}

// Every square of the board as a slider's and a knight's origin, against the
// occupancy of each position met on a fixed pseudo-random play-out.
void checkEverySquare() {
    const u64 occ = pos.occupied[WHITE] | pos.occupied[BLACK];
    for (int s = 0; s < 120; ++s) {
        if (!isValidSquare(s)) continue;
        const int b = sq64(s);
        ASSERT_EQ(bishopAttacks(occ, b), walk(s, DIAGONALS, 4, true)) << fenOfPosition() << " square " << s;
        ASSERT_EQ(rookAttacks(occ, b), walk(s, LINES, 4, true)) << fenOfPosition() << " square " << s;
        ASSERT_EQ(knightAttacks(b), walk(s, JUMPS, 8, false)) << s;
        // The same by 0x88 square.
        ASSERT_EQ(bishopAttacksFrom(occ, s), bishopAttacks(occ, b)) << fenOfPosition() << " square " << s;
        ASSERT_EQ(rookAttacksFrom(occ, s), rookAttacks(occ, b)) << fenOfPosition() << " square " << s;
        ASSERT_EQ(knightAttacksFrom(s), knightAttacks(b)) << s;
    }
    // The terms of the pieces on the board.
    for (int s = 0; s < 120; ++s) {
        if (!isValidSquare(s) || cell(s) == EMPTY) continue;
        const int code = cell(s);
        const int colour = code >> 3;
        int term = 0;
        switch (code & 7) {
            case KNIGHT:
                term = walkedTerm(colour, walk(s, JUMPS, 8, false), KNIGHT_MOBILITY);
                EXPECT_EQ(knightMobility(s, colour), term) << fenOfPosition();
                break;
            case BISHOP:
                term = walkedTerm(colour, walk(s, DIAGONALS, 4, true), BISHOP_MOBILITY);
                EXPECT_EQ(bishopMobility(s, colour), term) << fenOfPosition();
                break;
            case ROOK:
                term = walkedTerm(colour, walk(s, LINES, 4, true), ROOK_MOBILITY);
                EXPECT_EQ(rookMobility(s, colour), term) << fenOfPosition();
                break;
            case QUEEN:
                term =
                    walkedTerm(colour, walk(s, DIAGONALS, 4, true) | walk(s, LINES, 4, true), QUEEN_MOBILITY);
                EXPECT_EQ(queenMobility(s, colour), term) << fenOfPosition();
                break;
            default:
                break;
        }
    }
}

TEST_F(PieceAttacks, MatchTheRayWalkOnPlayedOutPositions) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r1bq1rk1/pp2nppp/2n1p3/3pP3/2PP4/P1PB1N2/5PPP/R1BQK2R w KQ - 1 9",
    };
    u32 seed = 12345;
    for (const char* fen : starts) {
        load(fen);
        for (int ply = 0; ply < 120; ++ply) {
            checkEverySquare();
            if (HasFatalFailure()) return;
            ScoredMove list[MAX_MOVES];
            const int n = generateMoves(list);
            bool played = false;
            for (int tries = 0; tries < n && !played; ++tries) {
                seed = seed * 1103515245u + 12345u;
                played = makeMove(list[(seed >> 8) % static_cast<u32>(n)].move);
            }
            if (!played) break;
        }
    }
}

// The squares a slider on square k (bit rank * 8 + file) reaches along one
// direction over an occupancy, the first piece included.
u64 rayOnBits(int k, int fileStep, int rankStep, u64 occupied) {
    u64 reached = 0;
    int f = (k & 7) + fileStep;
    int r = (k >> 3) + rankStep;
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        const u64 bit = u64{1} << (r * 8 + f);
        reached |= bit;
        if (occupied & bit) break;
        f += fileStep;
        r += rankStep;
    }
    return reached;
}

// Every occupancy of both diagonals of every square, with pieces off the
// diagonals (which must not matter) taken from a fixed pseudo-random stream.
TEST_F(PieceAttacks, BishopEveryOccupancyOfItsDiagonals) {
    u64 seed = 99;
    for (int k = 0; k < 64; ++k) {
        const u64 diagonal = PIECE_ATTACKS.diagonal[k];
        const u64 anti = PIECE_ATTACKS.anti[k];
        u64 a = 0;
        do {
            u64 b = 0;
            do {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                const u64 occupied = a | b | (seed & ~(diagonal | anti)) | (seed >> 7 & (u64{1} << k));
                const u64 expected = rayOnBits(k, 1, 1, occupied) | rayOnBits(k, -1, -1, occupied) |
                                     rayOnBits(k, 1, -1, occupied) | rayOnBits(k, -1, 1, occupied);
                ASSERT_EQ(bishopAttacks(occupied, k), expected) << k << " " << occupied;
                b = (b - anti) & anti;
            } while (b != 0);
            a = (a - diagonal) & diagonal;
        } while (a != 0);
    }
}

// Every occupancy of the file and the rank of every square, with pieces off
// them taken from a fixed pseudo-random stream.
TEST_F(PieceAttacks, RookEveryOccupancyOfItsLines) {
    u64 seed = 7;
    for (int k = 0; k < 64; ++k) {
        const u64 self = u64{1} << k;
        const u64 file = (0x0101010101010101ULL << (k & 7)) & ~self;
        const u64 rank = (0xFFULL << (k & 56)) & ~self;
        u64 a = 0;
        do {
            u64 b = 0;
            do {
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                const u64 occupied = a | b | (seed & ~(file | rank)) | (seed >> 7 & self);
                const u64 expected = rayOnBits(k, 0, 1, occupied) | rayOnBits(k, 0, -1, occupied) |
                                     rayOnBits(k, 1, 0, occupied) | rayOnBits(k, -1, 0, occupied);
                ASSERT_EQ(rookAttacks(occupied, k), expected) << k << " " << occupied;
                b = (b - rank) & rank;
            } while (b != 0);
            a = (a - file) & file;
        } while (a != 0);
    }
}

// The rank table: a rook on d1 between pieces on b1 and g1 reaches c1, e1, f1
// and both blockers, and nothing past them.
TEST_F(PieceAttacks, RankStopsAtTheFirstBlockerEachWay) {
    const u64 occ = (u64{1} << 1) | (u64{1} << 3) | (u64{1} << 6);
    EXPECT_EQ(rankAttacks(occ, 3),
              (u64{1} << 1) | (u64{1} << 2) | (u64{1} << 4) | (u64{1} << 5) | (u64{1} << 6));
    // An empty eighth rank from h8: every other square of it.
    EXPECT_EQ(rankAttacks(u64{1} << 63, 63), u64{0x7F} << 56);
}

}  // namespace

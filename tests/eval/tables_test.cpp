/*
 * Pins the constant tables the evaluation reads. Sampled white entries are compared with literal
 * values, and the mirror test carries them over to black, so the two together cover both colours.
 * The other tests check relations: zeros off the board, symmetries and formulas of the count
 * tables, the extent of the pawn masks, and a whole-set pawn sum that must equal the
 * square-by-square one. Square tables are indexed with 16 steps per rank and masks with 8, so sq()
 * and bit() are not interchangeable.
 */
#include <gtest/gtest.h>

#include <bit>

#include "eval/mobility_tables.h"
#include "eval/pawn_masks.h"
#include "eval/pawn_weights.h"
#include "eval/piece_weights.h"
#include "eval/square_tables.h"

namespace {

// Index into a 128-entry square table: rank times 16 plus file, so e4 is 3 * 16 + 4 = 52. The name
// must be a lower-case file letter and a digit; nothing checks it.
constexpr int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }
// Bit number in a 64-bit mask: rank times 8 plus file, so e4 is 3 * 8 + 4 = 28.
constexpr int bit(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

struct Entry {
    const char* table;
    // White's half of a two-colour table, or the whole table where there is no split by colour, as
    // with KING_PST_EG.
    const SquareTable* white;
    const char* square;
    int value;
};

// White entries read from the diagrams; corners, the centre and the odd values out.
TEST(Tables, WhiteEntries) {
    const Entry entries[] = {
        {"PAWN_PST", &PAWN_PST[WHITE], "d2", -12},       {"PAWN_PST", &PAWN_PST[WHITE], "f3", -4},
        {"PAWN_PST", &PAWN_PST[WHITE], "c3", -2},        {"PAWN_PST", &PAWN_PST[WHITE], "e4", 15},
        {"PAWN_PST", &PAWN_PST[WHITE], "d6", 25},        {"PAWN_PST", &PAWN_PST[WHITE], "h7", 40},
        {"KNIGHT_PST", &KNIGHT_PST[WHITE], "a1", -20},   {"KNIGHT_PST", &KNIGHT_PST[WHITE], "f7", 0},
        {"KNIGHT_PST", &KNIGHT_PST[WHITE], "e7", 2},     {"KNIGHT_PST", &KNIGHT_PST[WHITE], "d5", 12},
        {"KNIGHT_PST", &KNIGHT_PST[WHITE], "g2", -5},    {"BISHOP_PST", &BISHOP_PST[WHITE], "b2", 7},
        {"BISHOP_PST", &BISHOP_PST[WHITE], "d1", -5},    {"BISHOP_PST", &BISHOP_PST[WHITE], "a1", 2},
        {"BISHOP_PST", &BISHOP_PST[WHITE], "d3", 6},     {"BISHOP_PST", &BISHOP_PST[WHITE], "g8", 2},
        {"ROOK_PST", &ROOK_PST[WHITE], "d7", 14},        {"ROOK_PST", &ROOK_PST[WHITE], "a1", -1},
        {"ROOK_PST", &ROOK_PST[WHITE], "h8", 4},         {"ROOK_PST", &ROOK_PST[WHITE], "c5", 3},
        {"QUEEN_PST", &QUEEN_PST[WHITE], "a1", -5},      {"QUEEN_PST", &QUEEN_PST[WHITE], "d7", 12},
        {"QUEEN_PST", &QUEEN_PST[WHITE], "e5", 9},       {"QUEEN_PST", &QUEEN_PST[WHITE], "h8", -2},
        {"KING_PST", &KING_PST[WHITE], "b1", 5},         {"KING_PST", &KING_PST[WHITE], "g1", 4},
        {"KING_PST", &KING_PST[WHITE], "h1", 2},         {"KING_PST", &KING_PST[WHITE], "f1", -2},
        {"KING_PST", &KING_PST[WHITE], "b2", -1},        {"KING_PST", &KING_PST[WHITE], "e5", -20},
        {"KING_PST", &KING_PST[WHITE], "a3", -10},       {"PAWN_PST_EG", &PAWN_PST_EG[WHITE], "d7", 50},
        {"PAWN_PST_EG", &PAWN_PST_EG[WHITE], "c7", 45},  {"PAWN_PST_EG", &PAWN_PST_EG[WHITE], "e3", 5},
        {"PAWN_PST_EG", &PAWN_PST_EG[WHITE], "e2", -12}, {"PAWN_PST_EG", &PAWN_PST_EG[WHITE], "a5", 12},
        {"KING_PST_EG", &KING_PST_EG, "h7", -11},        {"KING_PST_EG", &KING_PST_EG, "h2", -11},
        {"KING_PST_EG", &KING_PST_EG, "a5", -8},         {"KING_PST_EG", &KING_PST_EG, "e4", 12},
        {"KING_PST_EG", &KING_PST_EG, "b8", -15},        {"OUTPOST", &OUTPOST[WHITE], "d5", 12},
        {"OUTPOST", &OUTPOST[WHITE], "e4", 10},          {"OUTPOST", &OUTPOST[WHITE], "c6", 4},
        {"OUTPOST", &OUTPOST[WHITE], "b5", 2},           {"OUTPOST", &OUTPOST[WHITE], "d3", 0},
        {"MOBILITY_SQUARE", &MOBILITY_SQUARE, "d4", 4},  {"MOBILITY_SQUARE", &MOBILITY_SQUARE, "f6", 2},
        {"MOBILITY_SQUARE", &MOBILITY_SQUARE, "b4", 0},  {"SQUARE_COLOUR", &SQUARE_COLOUR, "a1", 1},
        {"SQUARE_COLOUR", &SQUARE_COLOUR, "b1", 0},      {"SQUARE_COLOUR", &SQUARE_COLOUR, "h8", 1},
        {"SQUARE_COLOUR", &SQUARE_COLOUR, "e4", 0},      {"SQUARE_COLOUR", &SQUARE_COLOUR, "a8", 0},
    };
    for (const Entry& e : entries) EXPECT_EQ((*e.white)[sq(e.square)], e.value) << e.table << " " << e.square;
}

TEST(Tables, BlackTablesAreRankMirrors) {
    const struct {
        const char* name;
        const ColourTables* t;
    } tables[] = {{"PAWN_PST", &PAWN_PST},       {"KNIGHT_PST", &KNIGHT_PST}, {"BISHOP_PST", &BISHOP_PST},
                  {"ROOK_PST", &ROOK_PST},       {"QUEEN_PST", &QUEEN_PST},   {"KING_PST", &KING_PST},
                  {"PAWN_PST_EG", &PAWN_PST_EG}, {"OUTPOST", &OUTPOST}};
    for (const auto& table : tables)
        for (int s = 0; s < 128; ++s) {
            if (!isValidSquare(s)) continue;
            // XOR with 0x70 flips the three rank bits and leaves the file: e7 is 0x64 and becomes
            // 0x14, which is e2.
            const int white = (*table.t)[WHITE][s ^ 0x70];
            // The one exception to the mirror: black's king on b8 scores 4 where white's on b1
            // scores 5. The table is recognised by its address, so the others still need an exact
            // mirror on b8.
            const int expected = (table.t == &KING_PST && s == sq("b8")) ? 4 : white;
            EXPECT_EQ((*table.t)[BLACK][s], expected) << table.name << " square " << s;
        }
    EXPECT_EQ(KING_PST[WHITE][sq("b1")], 5);
    EXPECT_EQ(KING_PST[BLACK][sq("b8")], 4);
    EXPECT_EQ(PAWN_PST[BLACK][sq("e7")], -12);
    EXPECT_EQ(OUTPOST[BLACK][sq("d4")], 12);
}

TEST(Tables, OffBoardEntriesAreZero) {
    const SquareTable* tables[] = {
        &PAWN_PST[WHITE],   &PAWN_PST[BLACK], &KNIGHT_PST[WHITE],  &KNIGHT_PST[BLACK],  &BISHOP_PST[WHITE],
        &BISHOP_PST[BLACK], &ROOK_PST[WHITE], &ROOK_PST[BLACK],    &QUEEN_PST[WHITE],   &QUEEN_PST[BLACK],
        &KING_PST[WHITE],   &KING_PST[BLACK], &PAWN_PST_EG[WHITE], &PAWN_PST_EG[BLACK], &OUTPOST[WHITE],
        &OUTPOST[BLACK],    &KING_PST_EG,     &MOBILITY_SQUARE,    &SQUARE_COLOUR};
    // A row of 16 indices holds eight squares and eight unused entries, such as 8 to 15 beside the
    // first rank.
    for (const SquareTable* t : tables)
        for (int s = 0; s < 128; ++s)
            if (!isValidSquare(s)) {
                EXPECT_EQ((*t)[s], 0) << s;
            }
}

TEST(Tables, OutpostValuesAreEven) {
    // An odd negative value fails as well, since its remainder is -1. Black's table follows
    // through the mirror test.
    for (int s = 0; s < 128; ++s) EXPECT_EQ(OUTPOST[WHITE][s] % 2, 0) << s;
}

TEST(Tables, CountTables) {
    EXPECT_EQ(KNIGHT_MOBILITY[0], -4);
    EXPECT_EQ(KNIGHT_MOBILITY[8], 4);
    EXPECT_EQ(BISHOP_MOBILITY[0], -5);
    EXPECT_EQ(BISHOP_MOBILITY[13], 8);
    EXPECT_EQ(ROOK_MOBILITY[4], -4);
    EXPECT_EQ(ROOK_MOBILITY[5], -1);
    EXPECT_EQ(ROOK_MOBILITY[8], 4);
    EXPECT_EQ(ROOK_MOBILITY[14], 10);
    EXPECT_EQ(QUEEN_MOBILITY[0], -3);
    EXPECT_EQ(QUEEN_MOBILITY[15], 3);
    EXPECT_EQ(QUEEN_MOBILITY[26], 7);
    EXPECT_EQ(QUEEN_MOBILITY[27], 0);
    EXPECT_EQ(SHIELD_WHITE[1], 2);
    EXPECT_EQ(SHIELD_WHITE[3], -8);
    EXPECT_EQ(SHIELD_BLACK[6], 2);
    EXPECT_EQ(SHIELD_BLACK[4], -8);
    // Black's table is white's read from the other end, so entry 6 equals white's entry 1, which
    // is 2. Entry 0 stands outside the mirror and is pinned to -12.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(SHIELD_BLACK[r], r == 0 ? -12 : SHIELD_WHITE[7 - r]) << r;
    for (int p = 0; p <= 8; ++p) {
        // Both adjustments are zero at five pawns and run in opposite directions: with none the
        // knight gets -30 and the rook 60, with eight the knight gets 18 and the rook -36.
        EXPECT_EQ(KNIGHT_PAWN_ADJUST[p], 6 * (p - 5));
        EXPECT_EQ(ROOK_PAWN_ADJUST[p], 12 * (5 - p));
    }
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(DOUBLED_PENALTY[r], DOUBLED_PENALTY[7 - r]);
        EXPECT_EQ(BACKWARD_PENALTY[r], BACKWARD_PENALTY[7 - r]);
        EXPECT_EQ(ISOLATED_PENALTY[r], ISOLATED_PENALTY[7 - r]);
        EXPECT_EQ(HALF_ISOLATED_PENALTY[r], HALF_ISOLATED_PENALTY[7 - r]);
    }
    // By the symmetry above this fixes entry 4 too.
    EXPECT_EQ(DOUBLED_PENALTY[3], 12);
    EXPECT_EQ(PASSED_RANK_BONUS[6], 50);
    EXPECT_EQ(PASSED_SUPPORT[0], 35);
    EXPECT_EQ(KING_PROXIMITY[1], 50);
    EXPECT_EQ(KING_PROXIMITY[7], 0);
}

TEST(Tables, FileMasks) {
    EXPECT_EQ(FILE_MASK[0], 0x0101010101010101ULL);
    EXPECT_EQ(FILE_MASK[7], 0x8080808080808080ULL);
    // An edge file has a single neighbour; nothing wraps round from file a to file h.
    EXPECT_EQ(NEIGHBOUR_FILES[0], FILE_MASK[1]);
    EXPECT_EQ(NEIGHBOUR_FILES[7], FILE_MASK[6]);
    EXPECT_EQ(NEIGHBOUR_FILES[4], FILE_MASK[3] | FILE_MASK[5]);
}

TEST(Tables, PassedMasks) {
    // a2: a3..a7 and b3..b7, not the eighth rank.
    u64 a2 = 0;
    for (const char* s : {"a3", "a4", "a5", "a6", "a7", "b3", "b4", "b5", "b6", "b7"}) a2 |= 1ULL << bit(s);
    EXPECT_EQ(PASSED_MASK[WHITE][bit("a2")], a2);
    // Files d, e and f on ranks 5 to 7, which makes 3 * 3 squares.
    EXPECT_EQ(std::popcount(PASSED_MASK[WHITE][bit("e4")]), 9);
    EXPECT_EQ(PASSED_MASK[WHITE][bit("e4")] & (1ULL << bit("d5")), 1ULL << bit("d5"));
    // The mask starts one rank ahead, so an enemy pawn level with this one does not count.
    EXPECT_EQ(PASSED_MASK[WHITE][bit("e4")] & (1ULL << bit("d4")), 0u);
    u64 h7 = 0;
    for (const char* s : {"h6", "h5", "h4", "h3", "h2", "g6", "g5", "g4", "g3", "g2"}) h7 |= 1ULL << bit(s);
    EXPECT_EQ(PASSED_MASK[BLACK][bit("h7")], h7);
    // From its seventh rank a pawn has only the last rank ahead, which the masks leave out. The
    // rank behind its starting rank is empty as well, as no pawn can stand there.
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(PASSED_MASK[WHITE][6 * 8 + f], 0u);  // seventh rank
        EXPECT_EQ(PASSED_MASK[WHITE][0 * 8 + f], 0u);  // first rank
        EXPECT_EQ(PASSED_MASK[BLACK][1 * 8 + f], 0u);  // black's seventh rank
        EXPECT_EQ(PASSED_MASK[BLACK][7 * 8 + f], 0u);  // eighth rank
    }
}

// The pawn values by whole ranks: the sum over any pawn set, white's or black's
// (read mirrored), is the sum of the square values.
TEST(Tables, PawnSquareSumIsTheSumOfTheSquareValues) {
    u64 seed = 3;
    for (int round = 0; round < 2000; ++round) {
        // Unsigned arithmetic wraps at 64 bits, so the sequence is well defined and every run
        // tests the same 2000 sets.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // A shift of 0 keeps the seed as it is; shifts of 1 to 4 thin it to about a quarter of the
        // bits. Bits on the first and last ranks stay in, so the sums must agree there too.
        const u64 pawns = seed & (seed >> (round % 5));
        int white = 0, black = 0;
        for (int k = 0; k < 64; ++k)
            if (pawns & (u64{1} << k)) {
                white += PAWN_PST[WHITE][sqOf(k & 7, k >> 3)];
                black += PAWN_PST[BLACK][sqOf(k & 7, k >> 3)];
            }
        EXPECT_EQ(pawnSquareSum(pawns), white) << pawns;
        // Swapping the bytes reverses the ranks and keeps the files: e7, bit 52, moves to e2, bit
        // 12. White's sum over the swapped set must therefore be black's over the original.
        EXPECT_EQ(pawnSquareSum(__builtin_bswap64(pawns)), black) << pawns;
    }
}

}  // namespace

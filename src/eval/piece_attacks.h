// Squares a knight or a slider reaches, as 64-bit sets (bit rank * 8 + file),
// from the occupancy of the board. A rank holds its line in one byte, so ranks
// read an 8 x 64 table. A diagonal holds one square of each file it crosses:
// one multiplication gathers its pieces into one byte, by file, and the same
// table (copied to every rank) gives the files reached, which the diagonal's
// mask turns back into squares. Files use one subtraction: the borrow of (file
// occupancy - slider bit) runs up to the first blocker, and the same on the
// byte-swapped board runs the other way.
#pragma once
#include <array>

#include "board/position.h"
#include "board/types.h"
#include "moves/line_masks.h"

struct PieceAttackTables {
    u64 file[64];         // the file of the square, the square itself left out
    u64 diagonal[64];     // a1-h8 direction
    u64 anti[64];         // h1-a8 direction
    u8 rank[8][64];       // [file][the six inner cells of the rank] -> files reached
    u64 lineFill[8][64];  // rank[][] with its byte copied to all eight ranks
};

constexpr PieceAttackTables makePieceAttackTables() {
    PieceAttackTables t{};
    for (int s = 0; s < 64; ++s) {
        const int f = s & 7;
        const int r = s >> 3;
        for (int q = 0; q < 64; ++q) {
            if (q == s) continue;
            const int qf = q & 7;
            const int qr = q >> 3;
            if (qf == f) t.file[s] |= u64{1} << q;
            if (qf - f == qr - r) t.diagonal[s] |= u64{1} << q;
            if (qf - f == r - qr) t.anti[s] |= u64{1} << q;
        }
    }
    for (int f = 0; f < 8; ++f)
        for (int inner = 0; inner < 64; ++inner) {
            const int occ = inner << 1;
            int reached = 0;
            for (int g = f + 1; g < 8; ++g) {
                reached |= 1 << g;
                if (occ & (1 << g)) break;
            }
            for (int g = f - 1; g >= 0; --g) {
                reached |= 1 << g;
                if (occ & (1 << g)) break;
            }
            t.rank[f][inner] = static_cast<u8>(reached);
            t.lineFill[f][inner] = static_cast<u64>(reached) * 0x0101010101010101ULL;
        }
    return t;
}
inline constexpr PieceAttackTables PIECE_ATTACKS = makePieceAttackTables();

// Squares of a file (mask without the slider's own square) that a slider on
// bit `b` reaches over `occupied`, its first blocker each way included.
[[gnu::always_inline]] inline u64 lineAttacks(u64 occupied, u64 b, u64 mask) {
    u64 forward = occupied & mask;
    u64 reverse = __builtin_bswap64(forward);
    forward -= b;
    reverse -= __builtin_bswap64(b);
    forward ^= __builtin_bswap64(reverse);
    return forward & mask;
}

[[gnu::always_inline]] inline u64 rankAttacks(u64 occupied, int s) {
    const int shift = s & 56;
    const int inner = static_cast<int>(occupied >> (shift + 1)) & 63;
    return u64{PIECE_ATTACKS.rank[s & 7][inner]} << shift;
}

// The squares of a diagonal (mask without the slider's own square) that a
// slider on square s reaches over `occupied`. Times the b-file, the piece on
// file g of the line lands on bit 57 + g: the inner files b to g come out as
// the six bits of the rank table's index, and no two products overlap, as the
// line has one square per file.
[[gnu::always_inline]] inline u64 diagonalLineAttacks(u64 occupied, int s, u64 mask) {
    constexpr u64 FILE_B = 0x0202020202020202ULL;
    const u64 inner = ((occupied & mask) * FILE_B) >> 58;
    return mask & PIECE_ATTACKS.lineFill[s & 7][inner];
}

[[gnu::always_inline]] inline u64 bishopAttacks(u64 occupied, int s) {
    return diagonalLineAttacks(occupied, s, PIECE_ATTACKS.diagonal[s]) |
           diagonalLineAttacks(occupied, s, PIECE_ATTACKS.anti[s]);
}

[[gnu::always_inline]] inline u64 rookAttacks(u64 occupied, int s) {
    return lineAttacks(occupied, u64{1} << s, PIECE_ATTACKS.file[s]) | rankAttacks(occupied, s);
}

// A knight's squares are the move generator's jump table.
[[gnu::always_inline]] inline u64 knightAttacks(int s) { return KNIGHT_JUMPS.v[s]; }

// The masks of a square by its 0x88 number, for walks of the piece lists
// (which hold 0x88 squares): one row per square, no conversion on the way.
struct SquareMasks {
    u64 bit;
    u64 file;
    u64 diagonal;
    u64 anti;
    u64 knight;
};
constexpr std::array<SquareMasks, 128> makeSquareMasks() {
    std::array<SquareMasks, 128> t{};
    for (int s = 0; s < 128; ++s) {
        if (s & 0x88) continue;
        const int k = sq64(s);
        t[s] = {squareBit(s), PIECE_ATTACKS.file[k], PIECE_ATTACKS.diagonal[k], PIECE_ATTACKS.anti[k],
                KNIGHT_JUMPS.v[k]};
    }
    return t;
}
inline constexpr std::array<SquareMasks, 128> SQUARE_MASKS = makeSquareMasks();

// bishopAttacks, rookAttacks and knightAttacks of a piece on the 0x88 square s.
[[gnu::always_inline]] inline u64 bishopAttacksFrom(u64 occupied, int s) {
    const SquareMasks& m = SQUARE_MASKS[s];
    return diagonalLineAttacks(occupied, s, m.diagonal) | diagonalLineAttacks(occupied, s, m.anti);
}
[[gnu::always_inline]] inline u64 rookAttacksFrom(u64 occupied, int s) {
    const SquareMasks& m = SQUARE_MASKS[s];
    const int shift = (s >> 1) & 56;
    const int inner = static_cast<int>(occupied >> (shift + 1)) & 63;
    return lineAttacks(occupied, m.bit, m.file) | u64{PIECE_ATTACKS.rank[s & 7][inner]} << shift;
}
[[gnu::always_inline]] inline u64 knightAttacksFrom(int s) { return SQUARE_MASKS[s].knight; }

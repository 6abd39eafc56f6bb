// Piece terms shared by the middlegame and endgame evaluators: seventh-rank
// queens, rook files and trapped rooks, bishop outposts and patterns, knight
// outposts, the bishop pair and the pawn-count adjustments.
#pragma once
#include <array>

#include "board/position.h"
#include "eval/pawn_masks.h"
#include "eval/piece_weights.h"
#include "eval/square_tables.h"

namespace pieces {
constexpr u8 WP = WHITE * 8 + PAWN;
constexpr u8 WR = WHITE * 8 + ROOK;
constexpr u8 BP = BLACK * 8 + PAWN;
constexpr u8 BR = BLACK * 8 + ROOK;
}  // namespace pieces

inline int queenSeventhWhite(int s, int blackKing) {
    return (rankOf(s) == 6 && rankOf(blackKing) == 7) ? QUEEN_SEVENTH : 0;
}
inline int queenSeventhBlack(int s, int whiteKing) {
    return (rankOf(s) == 1 && rankOf(whiteKing) == 0) ? QUEEN_SEVENTH : 0;
}

// Seventh rank, open and half-open files, doubling on an open file, the corner
// shut in by the own king, the centre files.
inline int rookBonusWhite(int s, int whiteKing) {
    const int f = fileOf(s);
    const int r = rankOf(s);
    int b = (r == 6) ? ROOK_SEVENTH : 0;
    if ((pos.pawnBits[WHITE] & FILE_MASK[f]) == 0) {
        if (pos.pawnBits[BLACK] & FILE_MASK[f]) {
            b += ROOK_HALF_OPEN;
        } else {
            b += ROOK_OPEN;
            if (r > 0 && cell(s - 16) == pieces::WR) b += ROOK_OPEN_DOUBLED;
        }
    }
    if ((s == sqOf(6, 0) || s == sqOf(7, 0)) && (whiteKing == sqOf(5, 0) || whiteKing == sqOf(6, 0)))
        b -= TRAPPED_ROOK;
    if (s <= sqOf(2, 0) && whiteKing <= sqOf(3, 0)) b -= TRAPPED_ROOK;
    if (f == 3 || f == 4) b += ROOK_CENTRE_FILE;
    return b;
}

inline int rookBonusBlack(int s, int blackKing) {
    const int f = fileOf(s);
    const int r = rankOf(s);
    int b = (r == 1) ? ROOK_SEVENTH : 0;
    if ((pos.pawnBits[BLACK] & FILE_MASK[f]) == 0) {
        if (pos.pawnBits[WHITE] & FILE_MASK[f]) {
            b += ROOK_HALF_OPEN;
        } else {
            b += ROOK_OPEN;
            if (r < 7 && cell(s + 16) == pieces::BR) b += ROOK_OPEN_DOUBLED;
        }
    }
    if ((s == sqOf(6, 7) || s == sqOf(7, 7)) && (blackKing == sqOf(5, 7) || blackKing == sqOf(6, 7)))
        b -= TRAPPED_ROOK;
    if (s >= sqOf(0, 7) && s <= sqOf(2, 7) && blackKing >= sqOf(0, 7) && blackKing <= sqOf(3, 7))
        b -= TRAPPED_ROOK;
    if (f == 3 || f == 4) b += ROOK_CENTRE_FILE;
    return b;
}

// A bishop shut in by a pawn, or one that blocks its own centre pawn. penalty 0
// means no pattern on that square; blockSquare < 0 means no blocking test.
struct BishopPattern {
    i32 penalty;
    i32 pawnSquare;
    i32 pawnCode;
    i32 blockSquare;
};
using BishopPatterns = std::array<std::array<BishopPattern, 128>, 2>;

constexpr BishopPatterns makeBishopPatterns() {
    BishopPatterns t{};
    struct Item {
        int bishop, pawn, pawnColour, block, penalty;
    };
    // White bishop squares; black uses the rank mirror with the pawn colours swapped.
    constexpr Item items[8] = {
        {sqOf(0, 6), sqOf(1, 5), BLACK, -1, 80},         {sqOf(1, 7), sqOf(2, 6), BLACK, -1, 80},
        {sqOf(7, 6), sqOf(6, 5), BLACK, -1, 80},         {sqOf(6, 7), sqOf(5, 6), BLACK, -1, 80},
        {sqOf(0, 5), sqOf(1, 4), BLACK, -1, 40},         {sqOf(7, 5), sqOf(6, 4), BLACK, -1, 40},
        {sqOf(2, 0), sqOf(3, 1), WHITE, sqOf(3, 2), 50}, {sqOf(5, 0), sqOf(4, 1), WHITE, sqOf(4, 2), 50},
    };
    for (const Item& it : items) {
        t[WHITE][it.bishop] = {it.penalty, it.pawn, it.pawnColour * 8 + PAWN, it.block};
        t[BLACK][it.bishop ^ 0x70] = {it.penalty, it.pawn ^ 0x70, (it.pawnColour ^ 1) * 8 + PAWN,
                                      it.block < 0 ? -1 : it.block ^ 0x70};
    }
    return t;
}
inline constexpr BishopPatterns BISHOP_PATTERN = makeBishopPatterns();

inline int bishopPattern(int s, int colour) {
    const BishopPattern& p = BISHOP_PATTERN[colour][s];
    if (p.penalty == 0 || cell(p.pawnSquare) != p.pawnCode) return 0;
    if (p.blockSquare >= 0 && cell(p.blockSquare) == EMPTY) return 0;
    return -p.penalty;
}

// Half the outpost value for each own pawn diagonally behind, plus the patterns.
inline int bishopTermWhite(int s) {
    int t = 0;
    if (cell(s - 17) == pieces::WP) t = OUTPOST[WHITE][s] / 2;
    if (cell(s - 15) == pieces::WP) t += OUTPOST[WHITE][s] / 2;
    return t + bishopPattern(s, WHITE);
}
inline int bishopTermBlack(int s) {
    int t = 0;
    if (cell(s + 17) == pieces::BP) t = OUTPOST[BLACK][s] / 2;
    if (cell(s + 15) == pieces::BP) t += OUTPOST[BLACK][s] / 2;
    return t + bishopPattern(s, BLACK);
}

// The full outpost value for each own pawn diagonally behind.
inline int knightOutpostWhite(int s) {
    return ((cell(s - 17) == pieces::WP) + (cell(s - 15) == pieces::WP)) * OUTPOST[WHITE][s];
}
inline int knightOutpostBlack(int s) {
    return ((cell(s + 17) == pieces::BP) + (cell(s + 15) == pieces::BP)) * OUTPOST[BLACK][s];
}

// The bishop pair (worth less the more pawns are left) and the knight and rook
// adjustments by the number of own pawns.
inline int pairAndPawnAdjust(int colour) {
    const int base = colour * 8;
    const int ownPawns = pos.codeCount[base + PAWN];
    int t = pos.codeCount[base + KNIGHT] * KNIGHT_PAWN_ADJUST[ownPawns] +
            pos.codeCount[base + ROOK] * ROOK_PAWN_ADJUST[ownPawns];
    if (pos.codeCount[base + BISHOP] >= 2) t += BISHOP_PAIR_BASE - pos.pawnCount;
    return t;
}

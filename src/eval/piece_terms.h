// Piece terms shared by the middlegame and endgame evaluators: seventh-rank
// queens, rook files and trapped rooks, bishop outposts and patterns, knight
// outposts, the bishop pair and the pawn-count adjustments.
#pragma once
#include <array>

#include "board/position.h"
#include "eval/pawn_masks.h"
#include "eval/piece_weights.h"
#include "eval/side_view.h"
#include "eval/square_tables.h"

// A queen on its seventh rank with the enemy king still on its eighth hems the
// king in and eats the pawns there.
template <int C>
inline int queenSeventh(int s, int enemyKing) {
    return (relativeRank(C, rankOf(s)) == 6 && relativeRank(C, rankOf(enemyKing)) == 7) ? QUEEN_SEVENTH : 0;
}

// A rook wants the seventh rank, an open or half-open file (more so doubled on
// an open one, the own rook directly behind), and the d- or e-file; a rook in a
// back-rank corner that the own king has walled in can't get out at all.
//
// The terms of the square alone (the seventh rank, the centre files) are folded
// into the rook's square values, so the evaluation reads one table for them.
constexpr ColourTables makeRookSquareTerms() {
    ColourTables t = ROOK_PST;
    for (int c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 128; ++s) {
            if (!isValidSquare(s)) continue;
            if (relativeRank(c, rankOf(s)) == 6) t[c][s] += ROOK_SEVENTH;
            if (fileOf(s) == 3 || fileOf(s) == 4) t[c][s] += ROOK_CENTRE_FILE;
        }
    return t;
}
inline constexpr ColourTables ROOK_SQUARE_TERMS = makeRookSquareTerms();

// The open and half-open file terms.
template <int C>
inline int rookFileTerm(int s) {
    const int f = fileOf(s);
    if (pos.pawnBits[C] & FILE_MASK[f]) return 0;
    if (pos.pawnBits[C ^ 1] & FILE_MASK[f]) return ROOK_HALF_OPEN;
    const bool doubled = relativeRank(C, rankOf(s)) > 0 && cell(s - forward(C)) == pieceCode(C, ROOK);
    return doubled ? ROOK_OPEN + ROOK_OPEN_DOUBLED : ROOK_OPEN;
}

// The walled-in corners: a rook on g1 or h1 with the king on f1 or g1, or on a1
// to c1 with the king on a1 to d1 (as side C sees the board). For each rook
// square, the files of the own back rank where the king walls it in (bit f).
using TrappingKingFiles = std::array<std::array<u8, 128>, 2>;
constexpr TrappingKingFiles makeTrappingKingFiles() {
    TrappingKingFiles t{};
    for (int c = WHITE; c <= BLACK; ++c) {
        const int g1 = relativeSquare(c, sqOf(6, 0)), h1 = relativeSquare(c, sqOf(7, 0));
        t[c][g1] = t[c][h1] = (1 << 5) | (1 << 6);
        for (int f = 0; f <= 2; ++f) t[c][relativeSquare(c, sqOf(f, 0))] = 0x0F;
    }
    return t;
}
inline constexpr TrappingKingFiles TRAPPING_KING_FILES = makeTrappingKingFiles();

// The own king's file as a bit when it stands on the own back rank, else 0:
// what TRAPPING_KING_FILES is tested against, once for all of a side's rooks.
template <int C>
inline int backRankKingFile(int ownKing) {
    const int king = relativeSquare(C, ownKing);
    return king < 8 ? 1 << king : 0;
}
template <int C>
inline int trappedRookTerm(int s, int kingFileBit) {
    return (TRAPPING_KING_FILES[C][s] & kingFileBit) ? -TRAPPED_ROOK : 0;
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
        t[WHITE][it.bishop] = {it.penalty, it.pawn, pieceCode(it.pawnColour, PAWN), it.block};
        t[BLACK][relativeSquare(BLACK, it.bishop)] = {it.penalty, relativeSquare(BLACK, it.pawn),
                                                      pieceCode(it.pawnColour ^ 1, PAWN),
                                                      it.block < 0 ? -1 : relativeSquare(BLACK, it.block)};
    }
    return t;
}
inline constexpr BishopPatterns BISHOP_PATTERN = makeBishopPatterns();

// A bishop that went for a pawn near the enemy corner is cut off by the next
// pawn and lost; one still at home behind its own d- or e-pawn, which can't
// advance because something stands in front of it, has no way out.
inline int bishopPattern(int s, int colour) {
    const BishopPattern& p = BISHOP_PATTERN[colour][s];
    if (p.penalty == 0 || cell(p.pawnSquare) != p.pawnCode) return 0;
    if (p.blockSquare >= 0 && cell(p.blockSquare) == EMPTY) return 0;
    return -p.penalty;
}

// The own pawns that stand diagonally behind a piece, 0 to 2: a piece they
// protect can't be driven off by a pawn-for-piece exchange.
template <int C>
inline int pawnsBehind(int s) {
    const int behind = s - forward(C);
    return (cell(behind - 1) == pieceCode(C, PAWN)) + (cell(behind + 1) == pieceCode(C, PAWN));
}

// A protected bishop earns half the outpost value per protecting pawn, and the
// patterns above.
template <int C>
inline int bishopTerm(int s) {
    const int behind = s - forward(C);
    int t = 0;
    if (cell(behind - 1) == pieceCode(C, PAWN)) t += OUTPOST[C][s] / 2;
    if (cell(behind + 1) == pieceCode(C, PAWN)) t += OUTPOST[C][s] / 2;
    return t + bishopPattern(s, C);
}

// A knight gains most from a protected outpost: the full value per protecting pawn.
template <int C>
inline int knightOutpost(int s) {
    return pawnsBehind<C>(s) * OUTPOST[C][s];
}

// The bishop pair (worth less the more pawns block the diagonals) and the
// knight and rook adjustments by the number of own pawns: knights like closed
// positions full of pawns, rooks open ones.
inline int pairAndPawnAdjust(int colour) {
    const int ownPawns = pos.codeCount[pieceCode(colour, PAWN)];
    int t = pos.codeCount[pieceCode(colour, KNIGHT)] * KNIGHT_PAWN_ADJUST[ownPawns] +
            pos.codeCount[pieceCode(colour, ROOK)] * ROOK_PAWN_ADJUST[ownPawns];
    if (pos.codeCount[pieceCode(colour, BISHOP)] >= 2) t += BISHOP_PAIR_BASE - pos.pawnCount;
    return t;
}

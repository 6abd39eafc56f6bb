#include "eval/pawns.h"

#include "board/attack.h"
#include "eval/bits.h"
#include "eval/pawn_weights.h"

namespace {
constexpr u8 WHITE_PAWN = WHITE * 8 + PAWN;
constexpr u8 BLACK_PAWN = BLACK * 8 + PAWN;
constexpr u8 WHITE_ROOK = WHITE * 8 + ROOK;
constexpr u8 BLACK_ROOK = BLACK * 8 + ROOK;
}  // namespace

int pawnStructureWhite(int s) {
    const u64 own = pos.pawnBits[WHITE];
    const int f = fileOf(s);
    const int r = rankOf(s);
    int score = (r == 6) ? SEVENTH_RANK_PAWN : 0;

    // Every pawn in front of the rearmost one of its file is doubled.
    if ((lowestBit(own & FILE_MASK[f]) >> 3) < r) score -= DOUBLED_PENALTY[r];

    if (f == 0) {
        score -= (cell(s - 15) == WHITE_PAWN) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else if (f == 7) {
        score -= (cell(s - 17) == WHITE_PAWN) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else {
        if (cell(s - 15) == WHITE_PAWN) score += PAWN_PROTECTED;
        if (cell(s - 17) == WHITE_PAWN) score += PAWN_PROTECTED;
    }

    const u64 neighbours = own & NEIGHBOUR_FILES[f];
    if (neighbours == 0) return score - ISOLATED_PENALTY[r];

    if (f == 0 || f == 7) {
        if ((lowestBit(neighbours) >> 3) > r) score -= BACKWARD_PENALTY[r];
        return score;
    }

    const u64 left = own & FILE_MASK[f - 1];
    const u64 right = own & FILE_MASK[f + 1];
    if (left == 0) {
        score -= HALF_ISOLATED_PENALTY[r];
        if ((lowestBit(right) >> 3) > r) score -= BACKWARD_PENALTY[r];
        return score;
    }
    if (right == 0) return score - HALF_ISOLATED_PENALTY[r];
    if ((lowestBit(left) >> 3) > r && (lowestBit(right) >> 3) > r) {
        score -= BACKWARD_PENALTY[r];
        if ((pos.pawnBits[BLACK] & FILE_MASK[f]) == 0) score -= BACKWARD_ON_OPEN_FILE;
    }
    return score;
}

int pawnStructureBlack(int s) {
    const u64 own = pos.pawnBits[BLACK];
    const int f = fileOf(s);
    const int r = rankOf(s);
    int score = (r == 1) ? SEVENTH_RANK_PAWN : 0;

    if ((highestBit(own & FILE_MASK[f]) >> 3) > r) score -= DOUBLED_PENALTY[r];

    if (f == 0) {
        score -= (cell(s + 17) == BLACK_PAWN) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else if (f == 7) {
        score -= (cell(s + 15) == BLACK_PAWN) ? EDGE_PAWN_PROTECTED : EDGE_PAWN_UNPROTECTED;
    } else {
        if (cell(s + 17) == BLACK_PAWN) score += PAWN_PROTECTED;
        if (cell(s + 15) == BLACK_PAWN) score += PAWN_PROTECTED;
    }

    const u64 neighbours = own & NEIGHBOUR_FILES[f];
    if (neighbours == 0) return score - ISOLATED_PENALTY[r];

    if (f == 0 || f == 7) {
        if ((highestBit(neighbours) >> 3) < r) score -= BACKWARD_PENALTY[r];
        return score;
    }

    const u64 left = own & FILE_MASK[f - 1];
    const u64 right = own & FILE_MASK[f + 1];
    if (left == 0) {
        score -= HALF_ISOLATED_PENALTY[r];
        if ((highestBit(right) >> 3) < r) score -= BACKWARD_PENALTY[r];
        return score;
    }
    if (right == 0) return score - HALF_ISOLATED_PENALTY[r];
    if ((highestBit(left) >> 3) < r && (highestBit(right) >> 3) < r) {
        score -= BACKWARD_PENALTY[r];
        if ((pos.pawnBits[WHITE] & FILE_MASK[f]) == 0) score -= BACKWARD_ON_OPEN_FILE;
    }
    return score;
}

PawnScores computePawnStructure() {
    PawnScores sums{0, 0};
    for (int s = listFirst(WHITE_PAWN); s < 120; s = nodeNext(s)) sums.white += pawnStructureWhite(s);
    for (int s = listFirst(BLACK_PAWN); s < 120; s = nodeNext(s)) sums.black += pawnStructureBlack(s);
    return sums;
}

int passedPawnEndgameWhite(int s) {
    const int f = fileOf(s);
    const int r = rankOf(s);
    const int k = sq64(s);
    int score = 0;

    // Support: the nearest own pawn on a neighbouring file with a lower bit index,
    // when the rearmost of them stands behind this pawn.
    const u64 neighbours = pos.pawnBits[WHITE] & NEIGHBOUR_FILES[f];
    if (neighbours != 0 && (lowestBit(neighbours) >> 3) < r) {
        const u64 below = neighbours & ((1ULL << k) - 1);
        score += PASSED_SUPPORT[(k - highestBit(below)) / 8];
    }

    score += PASSED_RANK_BONUS[r] + KING_PROXIMITY[distance[kingSquare(WHITE)][s]] -
             KING_PROXIMITY[distance[kingSquare(BLACK)][s]];

    for (int rook = listFirst(WHITE_ROOK); rook < 120; rook = nodeNext(rook))
        if (fileOf(rook) == f && rook < s) score += PASSED_ROOK_BEHIND;
    return score;
}

int passedPawnEndgameBlack(int s) {
    const int f = fileOf(s);
    const int r = rankOf(s);
    const int k = sq64(s);
    int score = 0;

    // Support by white's rule on the board seen from black's side, so that a
    // position and its colour-flipped mirror score alike.
    const u64 neighbours = mirrorRanks(pos.pawnBits[BLACK] & NEIGHBOUR_FILES[f]);
    if (neighbours != 0 && (lowestBit(neighbours) >> 3) < 7 - r) {
        const int mirrored = k ^ 56;
        const u64 below = neighbours & ((1ULL << mirrored) - 1);
        score += PASSED_SUPPORT[(mirrored - highestBit(below)) / 8];
    }

    score += PASSED_RANK_BONUS[7 - r] + KING_PROXIMITY[distance[kingSquare(BLACK)][s]] -
             KING_PROXIMITY[distance[kingSquare(WHITE)][s]];

    for (int rook = listFirst(BLACK_ROOK); rook < 120; rook = nodeNext(rook))
        if (fileOf(rook) == f && rook > s) score += PASSED_ROOK_BEHIND;
    return score;
}

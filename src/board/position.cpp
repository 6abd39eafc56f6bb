// The global Position and the routines that set it up from a filled board.
#include "board/position.h"

#include <cstring>

#include "board/zobrist.h"

// Setting up a position runs in a fixed order: clearPosition wipes the record, the caller fills in
// the squares and game state, and indexBoard derives the rest. The piece lists come before the
// castling tables, which find the kings through them. The incremental updates of make and unmake
// start from these derived values. All of it acts on the calling thread's own record.
constinit thread_local Position pos{};

void clearPosition() {
    std::memset(&pos, 0, sizeof pos);
    // The border must differ from EMPTY: rays step on while a cell is EMPTY, so this value stops
    // them at the edge.
    std::memset(pos.board, OFFBOARD, sizeof pos.board);
    for (int sq = 0; sq < 120; ++sq)
        if (isValidSquare(sq)) cell(sq) = EMPTY;
    pos.side = -1;
    pos.xside = -1;
    pos.checkState = -1;
    for (int i = 0; i < 4; ++i) pos.castleRook[i] = STANDARD_CASTLE_ROOK[i];
}

namespace {

// The rights kept by a move from or to each square, and the rights that do not
// stand on their standard squares, from the rights and their rook squares.
void indexCastling() {
    constexpr u8 RIGHTS[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
    constexpr int STANDARD_KING[2] = {4, 116};
    std::memset(pos.castleKeep, 0xFF, sizeof pos.castleKeep);
    pos.castleGeneral = 0;
    for (int i = 0; i < 4; ++i) {
        const u8 right = RIGHTS[i];
        if (!(pos.castle & right)) continue;
        const int colour = i / 2;
        const int king = kingSquare(colour);
        const int rook = pos.castleRook[i];
        // Without a king the list yields a head node (249 leads to 250 for White), which would
        // index past castleKeep.
        if (king < 120) pos.castleKeep[king] &= static_cast<u8>(~right);
        // With both white rights and the king on 4, castleKeep[4] becomes 0xFC and castleKeep[7]
        // 0xFE, so a capture on the rook's square drops the right too.
        pos.castleKeep[rook] &= static_cast<u8>(~right);
        if (king != STANDARD_KING[colour] || rook != STANDARD_CASTLE_ROOK[i]) pos.castleGeneral |= right;
    }
}

}  // namespace

void indexBoard() {
    std::memset(pos.links, 0, sizeof pos.links);
    // Chaining the heads makes an empty list lead straight to the next head, a value above 120
    // that ends a walk.
    for (int n = FIRST_HEAD; n < 255; ++n) {
        pos.links[n][LINK_NEXT] = static_cast<u8>(n + 1);
        pos.links[n + 1][LINK_PREV] = static_cast<u8>(n);
    }
    pos.pawnCount = 0;
    pos.pieceMaterialSum = 0;
    for (int c = 0; c < 2; ++c) {
        pos.pawnMaterial[c] = 0;
        pos.pieceMaterial[c] = 0;
        pos.pieceCount[c] = 0;
        pos.pawnBits[c] = 0;
        pos.occupied[c] = 0;
    }
    std::memset(pos.codeCount, 0, sizeof pos.codeCount);

    for (int sq = 0; sq < 120; ++sq) {
        if (!isValidSquare(sq) || cell(sq) == EMPTY) continue;
        const int code = cell(sq);
        const int colour = code >> 3;
        listInsert(code, sq);
        pos.occupied[colour] |= u64{1} << sq64(sq);
        switch (code & 7) {
            case PAWN:
                ++pos.codeCount[code];
                ++pos.pawnCount;
                pos.pawnMaterial[colour] += 100;
                pos.pawnBits[colour] |= u64{1} << sq64(sq);
                break;
            // Kings are listed and occupy a square, but enter no count or material sum.
            case KING:
                break;
            default:
                pos.pieceMaterialSum += PIECE_VALUE[code];
                pos.pieceMaterial[colour] += PIECE_VALUE[code];
                ++pos.pieceCount[colour];
                ++pos.codeCount[code];
                break;
        }
    }
    indexCastling();
    pos.hashKey = computeHashKey();
    pos.pawnKey = computePawnKey();
    pos.checkState = -1;
}

u64 computeHashKey() {
    u64 key = 0;
    for (int sq = 0; sq < 120; ++sq)
        if (isValidSquare(sq) && cell(sq) != EMPTY) key ^= zobristPiece(cell(sq), sq);
    key ^= zobristEp(pos.epSquare);
    key ^= zobristCastle(pos.castle);
    if (pos.side == BLACK) key ^= zobristSide(BLACK);
    return key;
}

u64 computePawnKey() {
    u64 key = 0;
    // EMPTY & 7 is 0, so empty squares need no test of their own.
    for (int sq = 0; sq < 120; ++sq)
        if (isValidSquare(sq) && (cell(sq) & 7) == PAWN) key ^= zobristPiece(cell(sq), sq);
    return key;
}

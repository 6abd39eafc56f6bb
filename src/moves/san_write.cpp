/*
 * Writes a move as SAN by reading the board before the move, then plays it to find the suffix.
 * moveToSan chooses between castling, pawn and piece forms, and for pieces other than the king
 * disambiguation tells it what the origin must show. Both work on the shared position, where a
 * successful makeMove is paired with an unmakeMove and a refused one is not.
 */
#include "moves/san_write.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/move_word.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "moves/move.h"
#include "moves/movegen.h"

namespace {

constexpr char PIECE_LETTER[8] = {'?', 'P', 'N', 'B', 'R', 'Q', 'K', '?'};

char fileLetter(Square sq) { return static_cast<char>('a' + fileOf(sq)); }
char rankDigit(Square sq) { return static_cast<char>('1' + rankOf(sq)); }

// What the origin must say: whether another legal move of the same kind of
// piece to the same square shares the origin's file, its rank, or neither.
void disambiguation(Move move, bool& needFile, bool& needRank) {
    needFile = false;
    needRank = false;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const int kind = cell(from) & 7;
    bool other = false;
    bool sameFile = false;
    bool sameRank = false;
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        const Square f = moveFrom(m);
        if (f == from || moveTo(m) != to || (cell(f) & 7) != kind) continue;
        if (movePromoted(m) != movePromoted(move)) continue;
        // A rival that make refuses, such as a pinned knight, needs no telling apart.
        if (!makeMove(m)) continue;
        unmakeMove();
        other = true;
        sameFile = sameFile || fileOf(f) == fileOf(from);
        sameRank = sameRank || rankOf(f) == rankOf(from);
    }
    if (!other) return;
    // Knights on b1 and f3 that both reach d2 share no file, so the file is enough: Nbd2. Rooks on
    // a1 and a5 going to a3 share the file but not the rank: R1a3.
    if (!sameFile) {
        needFile = true;
    } else if (!sameRank) {
        needRank = true;
    } else {
        needFile = true;
        needRank = true;
    }
}

}  // namespace

int moveToSan(Move move, char* buffer) {
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const int kind = cell(from) & 7;
    // Read from the board, so that a move word without its flags writes the same.
    const bool capture = cell(to) != EMPTY || (kind == PAWN && fileOf(from) != fileOf(to));
    const int fileStep = fileOf(to) - fileOf(from);
    int n = 0;
    const int flags = moveFlags(move);
    // Tested before the other forms because a castling word can have the king's own rook as its
    // destination, which would read as a capture. The side then comes from the right in the flags;
    // the king's step serves only words without the flag.
    if ((flags & MF_CASTLE) || (kind == KING && (fileStep == 2 || fileStep == -2))) {
        const bool kingSide = (flags & MF_CASTLE) ? kingSideRight(flags & 15) : fileStep > 0;
        for (const char* c = kingSide ? "O-O" : "O-O-O"; *c != '\0'; ++c) buffer[n++] = *c;
    } else if (kind == PAWN) {
        if (capture) {
            buffer[n++] = fileLetter(from);
            buffer[n++] = 'x';
        }
        buffer[n++] = fileLetter(to);
        buffer[n++] = rankDigit(to);
        if (rankOf(to) == 0 || rankOf(to) == 7) {
            const int promoted = movePromoted(move) & 7;
            buffer[n++] = '=';
            buffer[n++] = PIECE_LETTER[promoted >= KNIGHT && promoted <= QUEEN ? promoted : QUEEN];
        }
    } else {
        buffer[n++] = PIECE_LETTER[kind];
        bool needFile = false;
        bool needRank = false;
        if (kind != KING) disambiguation(move, needFile, needRank);
        if (needFile) buffer[n++] = fileLetter(from);
        if (needRank) buffer[n++] = rankDigit(from);
        if (capture) buffer[n++] = 'x';
        buffer[n++] = fileLetter(to);
        buffer[n++] = rankDigit(to);
    }
    // Played last, as the text above needs the piece still on its origin. The opponent is now to
    // move: in check, a legal reply means '+', none means '#'.
    if (makeMove(move)) {
        if (sideToMoveInCheck()) buffer[n++] = firstLegalMove() != 0 ? '+' : '#';
        unmakeMove();
    }
    buffer[n] = '\0';
    return n;
}

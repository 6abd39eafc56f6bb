// Coordinate move notation: e2e4, e7e8Q out; e2e4, e7e8q (either case) in.
#include "moves/notation.h"

#include <cstdio>

#include "board/position.h"
#include "board/variant.h"
#include "moves/move.h"

namespace {

// Promotion letters by kind (code & 7).
constexpr char PROMOTION_LETTER[8] = {0, 0, 'N', 'B', 'R', 'Q', 0, 0};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool readSquare(const char* text, int& square) {
    const char file = lower(text[0]);
    if (file < 'a' || file > 'h') return false;
    const char rank = text[1];
    if (rank < '1' || rank > '8') return false;
    square = (rank - '1') * 16 + (file - 'a');
    return true;
}

}  // namespace

int moveText(Move move, char* buffer) {
    const int from = moveFrom(move);
    const int flags = moveFlags(move);
    // Chess960 writes every castling as the king taking its own rook.
    const int to =
        (flags & MF_CASTLE) && chess960Mode ? pos.castleRook[castleIndex(flags & 15)] : moveTo(move);
    int n = 0;
    buffer[n++] = static_cast<char>('a' + (from & 7));
    buffer[n++] = static_cast<char>('1' + ((from >> 4) & 7));
    buffer[n++] = static_cast<char>('a' + (to & 7));
    buffer[n++] = static_cast<char>('1' + ((to >> 4) & 7));
    const char letter = PROMOTION_LETTER[movePromoted(move) & 7];
    if (letter != 0) buffer[n++] = letter;
    buffer[n] = '\0';
    return n;
}

void moveToText(Move move) {
    char buffer[8];
    moveText(move, buffer);
    std::printf("%s ", buffer);
}

bool textToMove(const char* text, Move& out) {
    out = 0;
    int from = 0, to = 0;
    if (!readSquare(text, from)) return false;
    out = static_cast<u32>(from);
    if (!readSquare(text + 2, to)) return false;
    // In Chess960 the king taking its own rook castles; a right whose king and
    // rook stand on their standard squares is played as e1g1 by the generator.
    if (chess960Mode && cell(from) == pos.side * 8 + KING && cell(to) == pos.side * 8 + ROOK) {
        for (int i = 0; i < 4; ++i) {
            const int right = 1 << i;
            if (i / 2 == pos.side && (pos.castle & right) && pos.castleRook[i] == to &&
                !(pos.castleGeneral & right))
                to = from + (kingSideRight(right) ? 2 : -2);
        }
    }
    out |= static_cast<u32>(to) << 8;
    const char c = lower(text[4]);
    if (c == '\0' || c == '\n' || c == ' ') return true;
    int kind = 0;
    switch (c) {
        case 'q':
            kind = QUEEN;
            break;
        case 'r':
            kind = ROOK;
            break;
        case 'b':
            kind = BISHOP;
            break;
        case 'n':
            kind = KNIGHT;
            break;
        default:
            return false;
    }
    out |= static_cast<u32>(pos.side * 8 + kind) << 24;
    return true;
}

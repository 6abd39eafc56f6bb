// FEN reading and writing.
#include "board/fen.h"

#include <algorithm>
#include <cstdio>

#include "board/attack.h"
#include "board/position.h"
#include "board/variant.h"

namespace {

constexpr char PIECE_LETTERS[16] = {0, 'P', 'N', 'B', 'R', 'Q', 'K', 0, 0, 'p', 'n', 'b', 'r', 'q', 'k', 0};

int pieceCode(char ch) {
    for (int code = 1; code < 15; ++code)
        if (PIECE_LETTERS[code] != 0 && PIECE_LETTERS[code] == ch) return code;
    return 0;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A pawn can stand on neither the first nor the last rank.
bool pawnOnEndRank() {
    for (int file = 0; file < 8; ++file)
        if ((cell(sqOf(file, 0)) & 7) == PAWN || (cell(sqOf(file, 7)) & 7) == PAWN) return true;
    return false;
}

// Each side has one king, at most 8 pawns and 16 men, and no more promoted
// pieces than its missing pawns allow.
bool materialFits() {
    int count[16] = {};
    for (int sq = 0; sq < 120; ++sq)
        if (isValidSquare(sq) && cell(sq) != EMPTY) ++count[cell(sq)];
    for (int c = 0; c < 2; ++c) {
        const int* n = count + c * 8;
        if (n[KING] != 1 || n[PAWN] > 8) return false;
        const int men = n[PAWN] + n[KNIGHT] + n[BISHOP] + n[ROOK] + n[QUEEN] + n[KING];
        if (men > 16) return false;
        auto extra = [](int have, int start) { return have > start ? have - start : 0; };
        const int promoted =
            extra(n[KNIGHT], 2) + extra(n[BISHOP], 2) + extra(n[ROOK], 2) + extra(n[QUEEN], 1);
        if (promoted > 8 - n[PAWN]) return false;
    }
    return true;
}

// The square of the king of colour on its back rank, or -1.
int backRankKing(int colour) {
    const int back = colour == WHITE ? 0 : 112;
    for (int file = 0; file < 8; ++file)
        if (cell(back + file) == colour * 8 + KING) return back + file;
    return -1;
}

// The outermost rook of colour on its back rank beyond the king towards the
// h-file (kingSide) or the a-file, or -1.
int outermostRook(int colour, int king, bool kingSide) {
    const int back = colour == WHITE ? 0 : 112;
    const int rook = colour * 8 + ROOK;
    if (kingSide) {
        for (int file = 7; file > fileOf(king); --file)
            if (cell(back + file) == rook) return back + file;
    } else {
        for (int file = 0; file < fileOf(king); ++file)
            if (cell(back + file) == rook) return back + file;
    }
    return -1;
}

// Reads the castling field: K, Q, k and q for the outermost rook on that side
// of the king, a file letter (A-H white, a-h black) for the rook on that file.
// A right whose rook is named by its file needs king and rook on the back rank,
// else the position is impossible (false); KQkq without them are dropped, as
// in any standard FEN, except in Chess960 where they are impossible too.
bool readCastling(const char* field) {
    for (const char* c = field; *c != '\0'; ++c) {
        const char ch = *c;
        if (ch == '-') continue;
        const int colour = (ch >= 'a' && ch <= 'z') ? BLACK : WHITE;
        const char upper = colour == BLACK ? static_cast<char>(ch - 'a' + 'A') : ch;
        const int king = backRankKing(colour);
        int rook = -1;
        bool named = false;
        if (upper == 'K' || upper == 'Q') {
            if (king >= 0) rook = outermostRook(colour, king, upper == 'K');
        } else {
            named = true;
            const int sq = (colour == WHITE ? 0 : 112) + (upper - 'A');
            if (king >= 0 && sq != king && cell(sq) == colour * 8 + ROOK) rook = sq;
        }
        if (rook < 0) {
            if (named || chess960Mode) return false;
            continue;
        }
        const int right = rook > king ? (colour == WHITE ? CASTLE_WK : CASTLE_BK)
                                      : (colour == WHITE ? CASTLE_WQ : CASTLE_BQ);
        const int index = castleIndex(right);
        if ((pos.castle & right) && pos.castleRook[index] != rook) return false;
        pos.castle |= static_cast<u8>(right);
        pos.castleRook[index] = static_cast<u8>(rook);
    }
    return true;
}

// Drops an en-passant square that no enemy pawn can just have passed over.
void dropUnfitEpSquare() {
    if (pos.epSquare != 0) {
        const int ep = pos.epSquare;
        const bool fits = pos.side == WHITE
                              ? rankOf(ep) == 5 && cell(ep) == EMPTY && cell(ep - 16) == BLACK * 8 + PAWN
                              : rankOf(ep) == 2 && cell(ep) == EMPTY && cell(ep + 16) == WHITE * 8 + PAWN;
        if (!fits) pos.epSquare = 0;
    }
}

// Reads the text into the Position; false when it holds no usable position.
bool readFen(const char* c) {
    clearPosition();

    // Board field: squares are counted from a8; the field ends just past h1.
    int n = 112;
    for (;;) {
        const char ch = *c;
        if (ch == '\0') return false;
        const int code = pieceCode(ch);
        if (code != 0) {
            if (n < 0 || n > 119 || !isValidSquare(n)) return false;
            cell(n) = static_cast<u8>(code);
            ++n;
        } else if (isDigit(ch)) {
            n += ch - '0';
        } else if (ch != ' ' && ch != '/') {
            ++n;
        }
        ++c;
        if (n == 8) break;
        if ((n & 0x88) != 0 && n > 0) n -= 24;
    }

    // Side to move.
    if (*c == '\0') return false;
    while (*c == ' ') ++c;
    if (*c == 'w' || *c == 'W') {
        pos.side = WHITE;
        pos.xside = BLACK;
    } else if (*c == 'b' || *c == 'B') {
        pos.side = BLACK;
        pos.xside = WHITE;
    } else {
        return false;
    }
    ++c;

    // The remaining fields are optional; an unexpected character ends the reading,
    // and the counters not read keep the values of a fresh game.
    pos.moveNumber = 1;
    constexpr int CASTLING_FIELD_SIZE = 8;
    char castling[CASTLING_FIELD_SIZE + 1] = {};
    [&] {
        while (*c == ' ') ++c;
        int letters = 0;
        for (;; ++c) {
            const char ch = *c;
            const bool letter = ch == 'K' || ch == 'Q' || ch == 'k' || ch == 'q' ||
                                (ch >= 'A' && ch <= 'H') || (ch >= 'a' && ch <= 'h');
            if (letter) {
                if (letters < CASTLING_FIELD_SIZE) castling[letters++] = ch;
            } else if (ch == ' ') {
                break;
            } else if (ch != '-') {
                return;
            }
        }

        while (*c == ' ') ++c;
        int file = 0, rank = 0;
        for (;; ++c) {
            if (*c >= 'a' && *c <= 'h')
                file = *c - 'a';
            else if (*c >= '1' && *c <= '8')
                rank = *c - '1';
            else if (*c == ' ')
                break;
            else if (*c != '-')
                return;
        }
        pos.epSquare = static_cast<u8>(rank * 16 + file);

        while (*c == ' ') ++c;
        while (*c != ' ') {
            if (*c == '\0') return;
            if (!isDigit(*c)) {
                ++c;
                continue;
            }
            int clock = 0;  // a larger clock is taken as the limit
            for (; isDigit(*c); ++c) clock = std::min(clock * 10 + (*c - '0'), FIFTY_LIMIT + 1);
            pos.fifty = static_cast<i16>(std::min(clock, FIFTY_LIMIT));
        }

        // A move number is at least 1: a negative one, 0 or none at all reads as 1.
        while (*c == ' ') ++c;
        int sign = 1;
        const char* d = c;
        if (*d == '-' || *d == '+') sign = *d++ == '-' ? -1 : 1;
        if (!isDigit(*d)) return;
        constexpr int MOVE_NUMBER_LIMIT = 999999999;  // keeps the counter far from overflow
        i64 value = 0;
        for (; isDigit(*d); ++d) {
            value = value * 10 + (*d - '0');
            if (value > MOVE_NUMBER_LIMIT) value = MOVE_NUMBER_LIMIT;
        }
        if (sign > 0 && value > 0) pos.moveNumber = static_cast<i32>(value);
    }();

    if (!materialFits() || pawnOnEndRank() || !readCastling(castling)) return false;
    dropUnfitEpSquare();
    indexBoard();
    ensureAttackTables();
    return !isInCheck(pos.xside);
}

}  // namespace

bool setPosition(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    static Position saved;
    saved = pos;
    if (readFen(text)) return true;
    pos = saved;
    return false;
}

void setStartPosition() {
    if (!setPosition(START_FEN)) std::fputs("Illegal position (FEN) !\n", stdout);
}

void writeFen(char* buffer) {
    char* out = buffer;
    for (int rank = 7; rank >= 0; --rank) {
        int run = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = cell(sqOf(file, rank));
            if (code == EMPTY) {
                ++run;
                continue;
            }
            if (run > 0) *out++ = static_cast<char>('0' + run);
            run = 0;
            if (code < 16 && PIECE_LETTERS[code] != 0) *out++ = PIECE_LETTERS[code];
        }
        if (run > 0) *out++ = static_cast<char>('0' + run);
        *out++ = rank > 0 ? '/' : ' ';
    }
    *out++ = pos.side == BLACK ? 'b' : 'w';
    *out++ = ' ';
    if (pos.castle == 0) *out++ = '-';
    constexpr u8 RIGHTS[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
    constexpr char LETTERS[4] = {'K', 'Q', 'k', 'q'};
    for (int i = 0; i < 4; ++i) {
        if (!(pos.castle & RIGHTS[i])) continue;
        // X-FEN: the side's letter for the outermost rook, its file otherwise.
        const int colour = i / 2;
        const int rook = pos.castleRook[i];
        const bool outermost = outermostRook(colour, kingSquare(colour), kingSideRight(RIGHTS[i])) == rook;
        *out++ = outermost ? LETTERS[i] : static_cast<char>((colour == WHITE ? 'A' : 'a') + fileOf(rook));
    }
    *out++ = ' ';
    if (pos.epSquare == 0) {
        *out++ = '-';
    } else {
        *out++ = static_cast<char>('a' + (pos.epSquare & 7));
        *out++ = static_cast<char>('1' + (pos.epSquare >> 4));
    }
    std::snprintf(out, static_cast<size_t>(FEN_BUFFER_SIZE - (out - buffer)), " %d %d", pos.fifty,
                  pos.moveNumber);
}

// Algebraic move reading: the text is taken apart into what it says (piece,
// origin file and rank where written, destination, promotion, capture mark or
// castling side), and every generated move that fits all of it and that make
// accepts is a candidate.
#include "moves/san.h"

#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "moves/move.h"
#include "moves/movegen.h"

namespace {

constexpr int UNSET = -1;

// What a move text says. A field left UNSET (or 0 for the kinds) is free.
struct SanPattern {
    int pieceKind;      // 0: any piece (a text that names both squares)
    int fromFile;       // UNSET or 0..7
    int fromRank;       // UNSET or 0..7
    int to;             // destination square; UNSET for castling
    int promotionKind;  // 0: the move must not promote
    bool capture;       // "x" or ":" written
    int castleFile;     // the king's destination file for castling, else UNSET
};

bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }
bool isMark(char c) { return c == '+' || c == '#' || c == '!' || c == '?'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int pieceKindOf(char c) {
    switch (c) {
        case 'P':
            return PAWN;
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        case 'K':
            return KING;
        default:
            return 0;
    }
}

// Promotion letters in either case, as the coordinate form writes them too.
int promotionKindOf(char c) {
    switch (c) {
        case 'N':
        case 'n':
            return KNIGHT;
        case 'B':
        case 'b':
            return BISHOP;
        case 'R':
        case 'r':
            return ROOK;
        case 'Q':
        case 'q':
            return QUEEN;
        default:
            return 0;
    }
}

// "O-O" and "O-O-O", also written with zeros or lower-case letters.
int castleFileOf(const char* t, int n) {
    if (n != 3 && n != 5) return UNSET;
    const char o = t[0];
    if (o != 'O' && o != '0' && o != 'o') return UNSET;
    for (int i = 0; i < n; ++i)
        if (t[i] != (i % 2 == 0 ? o : '-')) return UNSET;
    return n == 3 ? 6 : 2;
}

bool parse(const char* t, int n, SanPattern& p) {
    p = {0, UNSET, UNSET, UNSET, 0, false, UNSET};
    p.castleFile = castleFileOf(t, n);
    if (p.castleFile != UNSET) return true;

    int end = n;
    // Promotion: a piece letter after the destination, with or without "=".
    if (end >= 3 && promotionKindOf(t[end - 1]) != 0 && (isRank(t[end - 2]) || t[end - 2] == '=')) {
        p.promotionKind = promotionKindOf(t[end - 1]);
        --end;
        if (t[end - 1] == '=') --end;
    }
    if (end < 2 || !isFile(t[end - 2]) || !isRank(t[end - 1])) return false;
    p.to = sqOf(t[end - 2] - 'a', t[end - 1] - '1');
    end -= 2;

    int start = 0;
    if (start < end && pieceKindOf(t[start]) != 0) p.pieceKind = pieceKindOf(t[start++]);
    if (end > start && (t[end - 1] == 'x' || t[end - 1] == ':' || t[end - 1] == '-')) {
        p.capture = t[end - 1] != '-';
        --end;
    }
    if (start < end && isFile(t[start])) p.fromFile = t[start++] - 'a';
    if (start < end && isRank(t[start])) p.fromRank = t[start++] - '1';
    if (start != end) return false;

    // Without a piece letter, a text naming both squares is the coordinate
    // form (any piece); otherwise it is a pawn move.
    if (p.pieceKind == 0 && (p.fromFile == UNSET || p.fromRank == UNSET)) p.pieceKind = PAWN;
    return true;
}

bool fits(const SanPattern& p, Move m) {
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const int flags = moveFlags(m);
    if (p.castleFile != UNSET)
        return (flags & MF_CASTLE) != 0 && (kingSideRight(flags & 15) ? 6 : 2) == p.castleFile;
    // In Chess960 castling is also written as the king taking its own rook.
    if ((flags & MF_CASTLE) && chess960Mode && p.to == pos.castleRook[castleIndex(flags & 15)] &&
        (p.pieceKind == 0 || p.pieceKind == KING))
        return p.fromFile == UNSET || p.fromFile == fileOf(from);
    if (to != p.to) return false;
    const int kind = cell(from) & 7;
    if (p.pieceKind != 0 && kind != p.pieceKind) return false;
    if (p.fromFile != UNSET && fileOf(from) != p.fromFile) return false;
    if (p.fromRank != UNSET && rankOf(from) != p.fromRank) return false;
    // A pawn that changes file captures, and its text names the file it left.
    if (p.pieceKind == PAWN && p.fromFile == UNSET && fileOf(from) != fileOf(to)) return false;
    if (p.capture && (flags & MF_CAPTURE) == 0) return false;
    return (movePromoted(m) & 7) == p.promotionKind;
}

// Reads the text (blanks around it and trailing marks dropped) as a pattern;
// false when it is written as no move at all.
bool readPattern(const char* text, int length, SanPattern& p) {
    int n = 0;
    while (n < length && text[n] != '\0') ++n;
    while (n > 0 && isSpace(text[n - 1])) --n;
    while (n > 0 && isMark(text[n - 1])) --n;
    int start = 0;
    while (start < n && isSpace(text[start])) ++start;
    return n - start <= SAN_TEXT_MAX && parse(text + start, n - start, p);
}

}  // namespace

bool namesPiece(const char* text, int length) {
    int start = 0;
    while (start < length && isSpace(text[start])) ++start;
    return start < length && pieceKindOf(text[start]) != 0;
}

bool isMoveText(const char* text, int length) {
    SanPattern p;
    return readPattern(text, length, p);
}

SanRead readSanMove(const char* text, int length, Move& move) {
    move = 0;
    SanPattern p;
    if (!readPattern(text, length, p)) return SanRead::NoMatch;

    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        if (!fits(p, m) || !makeMove(m)) continue;
        unmakeMove();
        if (++found > 1) {
            move = 0;
            return SanRead::Ambiguous;
        }
        move = m;
    }
    return found == 1 ? SanRead::Match : SanRead::NoMatch;
}

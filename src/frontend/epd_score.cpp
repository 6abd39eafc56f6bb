// Scoring a played move against the graded SAN list of an EPD "c0" comment,
// e.g. "Nf3=10, Ng5=3".
#include "frontend/epd_score.h"

#include <climits>
#include <cstring>

#include "board/position.h"
#include "board/text.h"
#include "frontend/number.h"
#include "moves/move.h"

namespace {

// Only the first characters of an entry are read.
constexpr int ENTRY_TEXT_MAX = 8;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isEntryChar(char c) { return isLetter(c) || isDigit(c) || c == '-'; }

int pieceKindOfLetter(char c) {
    switch (c) {
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        default:
            return 0;
    }
}

// What one entry's text says about a move.
struct SanEntry {
    int fileCount;  // file letters after the last "x"
    int toFile;
    int fromFile;
    int rowCount;
    int toRow;
    int fromRow;
    int pieceKind;      // 0: a pawn move
    int promotionKind;  // 0: none written
};

SanEntry readEntry(const char* text, int length) {
    SanEntry e{};
    if (length > ENTRY_TEXT_MAX) length = ENTRY_TEXT_MAX;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c >= '1' && c <= '8') {
            e.fromRow = e.toRow;
            e.toRow = c - '1';
            ++e.rowCount;
        } else if (c >= 'a' && c <= 'h') {
            e.fromFile = e.toFile;
            e.toFile = c - 'a';
            ++e.fileCount;
        } else if (c == 'x') {
            e.fileCount = 0;
        } else if (c == 'K') {
            e.pieceKind = KING;
        } else if (pieceKindOfLetter(c) != 0) {
            if (i == 0) {
                e.pieceKind = pieceKindOfLetter(c);
            } else {
                e.promotionKind = pieceKindOfLetter(c);
            }
        }
    }
    return e;
}

bool entryMatches(const char* text, int length, Move move, int moved) {
    const SanEntry e = readEntry(text, length);
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int movedKind = moved & 7;
    const int promotedKind = movePromoted(move) & 7;
    const bool pieceOk = movedKind == (e.pieceKind != 0 ? e.pieceKind : PAWN);
    const bool toFileOk = e.toFile == fileOf(to);
    const bool fromFileOk = e.fromFile == fileOf(from);
    const bool toRowOk = e.toRow == rankOf(to);
    const bool fromRowOk = e.fromRow == rankOf(from);
    const bool promotionOk = e.promotionKind == promotedKind;

    bool bySquares = false;
    if (e.fileCount == 1 && e.rowCount == 1) {
        bySquares = toFileOk && toRowOk && pieceOk;
    } else if (e.fileCount == 1 && e.rowCount >= 2) {
        bySquares = toFileOk && fromRowOk && toRowOk && pieceOk;
    } else if (e.fileCount >= 2 && e.rowCount == 1) {
        bySquares = e.promotionKind != 0 ? fromFileOk && toFileOk && promotionOk
                                         : fromFileOk && toFileOk && toRowOk && pieceOk;
    } else if (e.fileCount >= 2 && e.rowCount >= 2) {
        bySquares = e.promotionKind != 0 ? fromFileOk && toFileOk && fromRowOk && toRowOk && promotionOk
                                         : fromFileOk && toFileOk && fromRowOk && toRowOk && pieceOk;
    }
    if (bySquares) return true;

    const bool kingFromE = movedKind == KING && fileOf(from) == 4;
    const std::string_view entry(text, static_cast<std::size_t>(length));
    if (startsWith(entry, "O-O-O")) return kingFromE && fileOf(to) == 2;
    if (startsWith(entry, "O-O")) return kingFromE && fileOf(to) == 6;
    return false;
}

}  // namespace

int epdScoreMoveFor(const char* list, Move move, int moved) {
    const char* p = list;
    if (*p == '"') ++p;
    int score = 0;
    // Every entry is read, however many there are; the last one that
    // matches decides.
    while (*p != '\0' && *p != '"' && *p != '\n') {
        const char* text = p;
        while (isEntryChar(*p)) ++p;
        const int length = static_cast<int>(p - text);
        int points = 0;
        while (*p != '\0' && !isLetter(*p)) {
            if (*p != '=') {
                ++p;
                continue;
            }
            ++p;
            while (*p != '\0' && !isDigit(*p)) ++p;
            points = 0;
            for (; isDigit(*p); ++p) {
                const int digit = *p - '0';
                points = points > (INT_MAX - digit) / 10 ? INT_MAX : points * 10 + digit;
            }
        }
        if (entryMatches(text, length, move, moved)) score = points;
    }
    return score;
}

int epdScoreMove(const char* list) {
    if (pos.histCount <= 0) return 0;  // nothing was played
    return epdScoreMoveFor(list, pos.history[0].move, pos.history[0].moved);
}

/*
 * Writes the global position to stdout as a diagram, followed by one labelled line for each part
 * of its state. The castling and en-passant helpers write no line end of their own: printBoard
 * puts the label before them and starts the next label with the newline that closes their line.
 */
#include "frontend/board_print.h"

#include <cstdio>

#include "board/fen.h"
#include "board/position.h"

namespace {

// Letter of a piece code (colour * 8 + kind); '.' for an empty square.
char pieceLetter(u8 code) {
    // White codes are 1 to 6 and black codes 9 to 14, so a black knight, 8 + 2 = 10, gives 'n'.
    constexpr char LETTERS[] = ".PNBRQK..pnbrqk.";
    return code < 16 ? LETTERS[code] : '.';
}

void printCastling() {
    if (pos.castle == 0) {
        std::fputs("-", stdout);
        return;
    }
    if (pos.castle & CASTLE_WK) std::fputs("K", stdout);
    if (pos.castle & CASTLE_WQ) std::fputs("Q", stdout);
    if (pos.castle & CASTLE_BK) std::fputs("k", stdout);
    if (pos.castle & CASTLE_BQ) std::fputs("q", stdout);
}

void printEnPassant() {
    // Square 0 is a1, which can't be an en-passant square, so 0 can stand for none.
    if (pos.epSquare == 0) {
        std::fputs("-", stdout);
        return;
    }
    std::printf("%c%c", 'a' + fileOf(pos.epSquare), '1' + rankOf(pos.epSquare));
}

}  // namespace

void printBoard() {
    std::fputs("\n  +-----------------+\n", stdout);
    for (int rank = 7; rank >= 0; --rank) {
        std::printf("%d |", rank + 1);
        for (int file = 0; file < 8; ++file) std::printf(" %c", pieceLetter(cell(sqOf(file, rank))));
        std::fputs(" |\n", stdout);
    }
    std::fputs("  +-----------------+\n    a b c d e f g h\n\n", stdout);

    std::printf("side to move:     %s\n", pos.side == WHITE ? "white" : "black");
    std::fputs("castling:         ", stdout);
    printCastling();
    std::fputs("\nen passant:       ", stdout);
    printEnPassant();
    // Widened to the longest type so that the clock prints whatever its width.
    std::printf("\nhalf-move clock:  %lld\n", static_cast<long long>(pos.fifty));
    std::printf("full-move number: %lld\n", static_cast<long long>(pos.moveNumber));
    char fen[FEN_BUFFER_SIZE];
    writeFen(fen);
    std::printf("fen:              %s\n", fen);
    std::printf("key:              %016llx\n\n", static_cast<unsigned long long>(pos.hashKey));
}

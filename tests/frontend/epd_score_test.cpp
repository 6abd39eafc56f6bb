#include "frontend/epd_score.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "board/position.h"
#include "moves/move.h"

namespace {

int sq(const char* name) { return sqOf(name[0] - 'a', name[1] - '1'); }

struct Played {
    u32 move;
    int moved;
};

Played played(const char* from, const char* to, int kind, int colour = WHITE, int promotedKind = 0,
              u32 flags = 0) {
    const u32 promoted = promotedKind == 0 ? 0 : static_cast<u32>(colour * 8 + promotedKind);
    return {makeMoveWord(sq(from), sq(to), flags, promoted), colour * 8 + kind};
}

struct ScoreCase {
    const char* list;
    Played move;
    int points;
};

const ScoreCase CASES[] = {
    // A knight to f3 is worth 10, a knight to g5 3, anything else 0.
    {"\"Nf3=10, Ng5=3\"", played("g1", "f3", KNIGHT), 10},
    {"\"Nf3=10, Ng5=3\"", played("f3", "g5", KNIGHT), 3},
    {"\"Nf3=10, Ng5=3\"", played("h3", "g5", KNIGHT), 3},
    {"\"Nf3=10, Ng5=3\"", played("e2", "e4", PAWN), 0},
    {"\"Nf3=10, Ng5=3\"", played("d1", "f3", QUEEN), 0},  // the piece must be a knight
    {"Nf3=10, Ng5=3", played("g1", "f3", KNIGHT), 10},    // no opening quote
    // Castling.
    {"\"O-O=10\"", played("e1", "g1", KING, WHITE, 0, MF_CASTLE), 10},
    {"\"O-O=10\"", played("e1", "c1", KING, WHITE, 0, MF_CASTLE), 0},
    {"\"O-O-O=10\"", played("e1", "c1", KING, WHITE, 0, MF_CASTLE), 10},
    {"\"O-O-O=10\"", played("e1", "g1", KING, WHITE, 0, MF_CASTLE), 0},
    {"\"O-O-O=10\"", played("e8", "c8", KING, BLACK, 0, MF_CASTLE), 10},
    {"\"O-O=4, O-O-O=7\"", played("e8", "g8", KING, BLACK, 0, MF_CASTLE), 4},
    {"\"O-O=10\"", played("e1", "g1", ROOK), 0},  // only a king castles
    {"\"O-O+=10\"", played("e1", "g1", KING, WHITE, 0, MF_CASTLE), 10},
    // A pawn capture names the destination only.
    {"\"exd5=10\"", played("e4", "d5", PAWN, WHITE, 0, MF_CAPTURE), 10},
    {"\"exd5=10\"", played("c4", "d5", PAWN, WHITE, 0, MF_CAPTURE), 10},
    {"\"exd5=10\"", played("c3", "d5", KNIGHT, WHITE, 0, MF_CAPTURE), 0},
    {"\"exd5=10\"", played("e4", "e5", PAWN), 0},
    // Disambiguation by file and by row.
    {"\"Nbd2=10\"", played("b1", "d2", KNIGHT), 10},
    {"\"Nbd2=10\"", played("f3", "d2", KNIGHT), 0},
    {"\"Nbd2=10\"", played("b3", "d2", KNIGHT), 10},
    {"\"R1a3=10\"", played("a1", "a3", ROOK), 10},
    {"\"R1a3=10\"", played("a5", "a3", ROOK), 0},
    {"\"R1a3=10\"", played("c3", "a3", ROOK), 0},
    {"\"Ra1a3=10\"", played("a1", "a3", ROOK), 10},
    {"\"Ra1a3=10\"", played("a1", "a3", QUEEN), 0},
    {"\"Nxe5=10\"", played("f3", "e5", KNIGHT, WHITE, 0, MF_CAPTURE), 10},
    {"\"Bxf7+=10\"", played("c4", "f7", BISHOP, WHITE, 0, MF_CAPTURE), 10},
    {"\"Kxe2=10\"", played("e1", "e2", KING, WHITE, 0, MF_CAPTURE), 10},
    {"\"Qxf7#=10\"", played("h5", "f7", QUEEN, WHITE, 0, MF_CAPTURE), 10},
    // Promotions: the coordinate form compares the piece, the short form does not.
    {"\"e7e8Q=10\"", played("e7", "e8", PAWN, WHITE, QUEEN, MF_PROMOTION), 10},
    {"\"e7e8Q=10\"", played("e7", "e8", PAWN, WHITE, KNIGHT, MF_PROMOTION), 0},
    {"\"e8Q=10\"", played("e7", "e8", PAWN, WHITE, QUEEN, MF_PROMOTION), 10},
    {"\"e8Q=10\"", played("e7", "e8", PAWN, WHITE, KNIGHT, MF_PROMOTION), 10},
    // "=Q" is passed over on the way to the points.
    {"\"e8=Q=10\"", played("e7", "e8", PAWN, WHITE, ROOK, MF_PROMOTION), 10},
    {"\"dxe8Q=10\"", played("d7", "e8", PAWN, WHITE, QUEEN, MF_PROMOTION | MF_CAPTURE), 10},
    {"\"de8Q=10\"", played("d7", "e8", PAWN, WHITE, QUEEN, MF_PROMOTION | MF_CAPTURE), 10},
    {"\"de8Q=10\"", played("d7", "e8", PAWN, WHITE, BISHOP, MF_PROMOTION | MF_CAPTURE), 0},
    {"\"b1=N=10\"", played("b2", "b1", PAWN, BLACK, KNIGHT, MF_PROMOTION), 10},
    {"\"b1=N=10\"", played("b2", "b1", KNIGHT, BLACK), 0},
    {"\"b1N=10\"", played("b2", "b1", PAWN, BLACK, KNIGHT, MF_PROMOTION), 10},
    // The last matching entry decides.
    {"\"Nf3=10, Nf3=4\"", played("g1", "f3", KNIGHT), 4},
    {"\"Nf3=10, Ngf3=6\"", played("g1", "f3", KNIGHT), 6},
    // An entry without points is worth 0; marks and spaces are passed over.
    {"\"Nf3, Ng5=3\"", played("g1", "f3", KNIGHT), 0},
    {"\"Nf3+ = 10; Ng5=3\"", played("g1", "f3", KNIGHT), 10},
    {"\"Nf3=0010\"", played("g1", "f3", KNIGHT), 10},
    // Nothing to read.
    {"\"\"", played("g1", "f3", KNIGHT), 0},
    {"", played("g1", "f3", KNIGHT), 0},
    {"\"=10\"", played("g1", "f3", KNIGHT), 0},
    {"\"Nf3=", played("g1", "f3", KNIGHT), 0},
    {"\"f=10, 3=10, -=10\"", played("g1", "f3", KNIGHT), 0},
    {"\"\nNf3=10\"", played("g1", "f3", KNIGHT), 0},
    // Huge points saturate instead of overflowing.
    {"\"Nf3=99999999999999999999\"", played("g1", "f3", KNIGHT), INT_MAX},
    // Only the first 8 characters of an entry are read: the "e5" here is past them.
    {"\"Nf3-----e5=2\"", played("g1", "f3", KNIGHT), 2},
    {"\"Nf3-----e5=2\"", played("f3", "e5", KNIGHT), 0},
    {"\"Ngf3----=6\"", played("g1", "f3", KNIGHT), 6},
};

TEST(EpdScoreMove, GradedListCases) {
    for (const ScoreCase& c : CASES) {
        EXPECT_EQ(epdScoreMoveFor(c.list, c.move.move, c.move.moved), c.points) << c.list;
    }
}

TEST(EpdScoreMove, ListsWithMoreThanEightEntries) {
    std::string list = "\"";
    const char* squares[] = {"a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4"};
    for (int i = 0; i < 12; ++i)
        list += std::string(i ? ", " : "") + squares[i] + "=" + std::to_string(i + 1);
    list += "\"";
    // Every entry counts, the twelfth too.
    for (int i = 0; i < 12; ++i) {
        const int to = sq(squares[i]);
        EXPECT_EQ(epdScoreMoveFor(list.c_str(), makeMoveWord(to - 16, to), WHITE * 8 + PAWN), i + 1)
            << squares[i];
    }
}

TEST(EpdScoreMove, VeryLongListsAndEntriesStayInBounds) {
    std::string list = "\"";
    for (int i = 0; i < 2000; ++i) list += "Qa1b2c3d4e5f6g7h8xxxxxxxxxxxxxx=1, ";
    list += std::string(5000, 'N') + "=2, Nf3=7\"";
    EXPECT_EQ(epdScoreMoveFor(list.c_str(), played("g1", "f3", KNIGHT).move, WHITE * 8 + KNIGHT), 7);
    EXPECT_EQ(epdScoreMoveFor(list.c_str(), played("e2", "e4", PAWN).move, WHITE * 8 + PAWN), 0);
}

TEST(EpdScoreMove, UsesTheFirstMoveOfTheGame) {
    pos.histCount = 0;
    EXPECT_EQ(epdScoreMove("\"a1=10\""), 0);  // nothing played yet
    const Played p = played("g1", "f3", KNIGHT);
    pos.history[0].move = p.move;
    pos.history[0].moved = static_cast<u8>(p.moved);
    pos.histCount = 1;
    EXPECT_EQ(epdScoreMove("\"Nf3=10, Ng5=3\""), 10);
    EXPECT_EQ(epdScoreMove("\"Ng5=3\""), 0);
    pos.histCount = 0;
}

}  // namespace

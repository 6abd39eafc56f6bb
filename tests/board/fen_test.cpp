#include "board/fen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position.h"

namespace {

std::string fenOf() {
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

TEST(Fen, StartPositionRoundTrip) {
    ASSERT_TRUE(setPosition(START_FEN));
    EXPECT_EQ(pos.castle, 15);
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(pos.fifty, 0);
    EXPECT_EQ(pos.moveNumber, 1);
    EXPECT_EQ(pos.side, WHITE);
    EXPECT_EQ(pos.xside, BLACK);
    EXPECT_EQ(fenOf(), START_FEN);
}

TEST(Fen, RoundTripsOfWrittenFens) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/8/8/8/8/4K3 b - - 100 250",
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        EXPECT_EQ(fenOf(), fen);
    }
    ASSERT_TRUE(setPosition(fens[0]));
    EXPECT_EQ(pos.epSquare, 0x24);
    EXPECT_EQ(pos.side, BLACK);
}

TEST(Fen, MissingCountersAreThoseOfAFreshGame) {
    ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"));
    EXPECT_EQ(pos.castle, 15);  // the rights read before the end are kept
    EXPECT_EQ(pos.epSquare, 0);
    EXPECT_EQ(pos.fifty, 0);
    EXPECT_EQ(pos.moveNumber, 1);
    EXPECT_EQ(fenOf(), START_FEN);

    const char* cut[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq ",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 ",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 x",
    };
    for (const char* fen : cut) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        EXPECT_EQ(pos.fifty, 0) << fen;
        EXPECT_EQ(pos.moveNumber, 1) << fen;
        EXPECT_EQ(fenOf(), START_FEN) << fen;
    }
    ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b"));
    EXPECT_EQ(pos.castle, 0);
    EXPECT_EQ(pos.side, BLACK);
    EXPECT_EQ(fenOf(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - - 0 1");

    // The counters of one position do not leak into the next one set.
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - - 77 140"));
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 w - -"));
    EXPECT_EQ(fenOf(), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

TEST(Fen, HalfMoveClockIsKeptExactly) {
    struct Case {
        const char* field;
        int fifty;
    };
    const Case cases[] = {
        {"0", 0},       {"45", 45},     {"100", 100},    {"127", 127},    {"128", 128},
        {"200", 200},   {"255", 255},   {"256", 256},    {"300", 300},    {"1000", 1000},
        {"9998", 9998}, {"9999", 9999}, {"10000", 9999}, {"65536", 9999}, {"99999999999999999999", 9999},
        {"x7", 7},      {"-", 0},       {"007", 7},
    };
    for (const Case& c : cases) {
        const std::string fen = std::string("4k3/8/8/8/8/8/8/4K3 w - - ") + c.field + " 3";
        ASSERT_TRUE(setPosition(fen.c_str())) << fen;
        EXPECT_EQ(pos.fifty, c.fifty) << c.field;
        EXPECT_EQ(pos.moveNumber, 3) << c.field;
        EXPECT_EQ(fenOf(), "4k3/8/8/8/8/8/8/4K3 w - - " + std::to_string(c.fifty) + " 3") << c.field;
    }
}

TEST(Fen, CountersRoundTrip) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 200 90",
        "4k3/8/8/8/8/8/8/4K3 b - - 128 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 300 151",
        "4k3/8/8/8/8/8/8/4K3 w - - 9999 999999999",
        "4k3/8/8/8/8/8/8/4K3 b - - 99 1",
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(setPosition(fen)) << fen;
        EXPECT_EQ(fenOf(), fen);
    }
}

TEST(Fen, MoveNumberIsAtLeastOneAndClamped) {
    struct Case {
        const char* field;
        int moveNumber;
    };
    const Case cases[] = {
        {"12 moves e2e4", 12},  // text after the number is ignored
        {"1", 1},
        {"+5", 5},
        {"99999999999999", 999999999},
        {"999999999", 999999999},
        {"0", 1},
        {"-1", 1},
        {"-99999999999", 1},
        {"-0", 1},
        {"x", 1},
        {"-", 1},
    };
    for (const Case& c : cases) {
        const std::string fen = std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 ") + c.field;
        ASSERT_TRUE(setPosition(fen.c_str())) << fen;
        EXPECT_EQ(pos.moveNumber, c.moveNumber) << c.field;
        EXPECT_EQ(fenOf(), "4k3/8/8/8/8/8/8/4K3 w - - 0 " + std::to_string(c.moveNumber)) << c.field;
    }
}

TEST(Fen, SlashesAreOptionalSquaresAreCounted) {
    ASSERT_TRUE(setPosition("rnbqkbnrpppppppp8888PPPPPPPPRNBQKBNR w KQkq - 0 1"));
    EXPECT_EQ(fenOf(), START_FEN);
}

TEST(Fen, RefusalsKeepThePreviousPosition) {
    ASSERT_TRUE(setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    const std::string before = fenOf();
    const u64 key = pos.hashKey;
    const char* refused[] = {
        "",
        "8/8/8/8/8/8/8/8",                                            // ends where the side is due
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",   // bad side letter
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",                // no side field
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ",                    // board ends early
        "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine on a rank shifts pieces on
        "79k/8/8/8/8/8/8/K7 w - - 0 1",                               // piece beyond the h-file
        "8/8/8/8/8/8/8/4K3 w - - 0 1",                                // no black king
        "k6k/8/8/8/8/8/8/4K3 w - - 0 1",                              // two black kings
        "4k3/8/8/8/8/8/8/8 w - - 0 1",                                // no white king
        "4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",                      // nine black pawns
        "4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1",                  // seventeen white men
        "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",                     // second queen with all pawns
        "4k3/8/8/8/8/8/PPPPPPPP/NNN1K3 w - - 0 1",                    // third knight with all pawns
        "4k3/8/8/8/8/8/8/4K2r b - - 0 1",                             // side not to move in check
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                            // side not to move in check
        "3k4/3K4/8/8/8/8/8/8 w - - 0 1",                              // kings touching
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                             // white pawn on rank 8
        "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",                             // white pawn on rank 1
        "4k2p/8/8/8/8/8/8/4K3 b - - 0 1",                             // black pawn on rank 8
        "4k3/8/8/8/8/8/8/4K2p b - - 0 1",                             // black pawn on rank 1
        "4k3/8/8/8/8/8/8/3pK3 w - - 0 1",                             // next to a king
    };
    for (const char* fen : refused) {
        EXPECT_FALSE(setPosition(fen)) << fen;
        EXPECT_EQ(fenOf(), before) << fen;
        EXPECT_EQ(pos.hashKey, key) << fen;
        EXPECT_EQ(pos.side, WHITE) << fen;
    }
}

TEST(Fen, PawnsNextToTheEndRanksAreAccepted) {
    EXPECT_TRUE(setPosition("4k3/P6P/8/8/8/8/p6p/4K3 w - - 0 1"));
    EXPECT_EQ(pos.pawnCount, 4);
    EXPECT_TRUE(setPosition("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1"));  // one step from promoting, with a capture
}

TEST(Fen, AcceptsPromotedPiecesForMissingPawns) {
    EXPECT_TRUE(setPosition("4k3/8/8/8/8/8/PPPPPPP1/QQ2K3 w - - 0 1"));
    EXPECT_TRUE(setPosition("4k3/8/8/8/8/8/PPPPPP2/NNNNK3 w - - 0 1"));
    EXPECT_FALSE(setPosition("4k3/8/8/8/8/8/PPPPPPP1/NNNNK3 w - - 0 1"));  // two extra knights, one pawn gone
    // Nine queens, two rooks, two bishops, two knights: all eight pawns promoted.
    EXPECT_TRUE(setPosition("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"));
    EXPECT_FALSE(setPosition("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNNQKB1 w - - 0 1"));  // a tenth queen
}

TEST(Fen, UnfitCastlingRightsAndEnPassantAreDropped) {
    struct Case {
        const char* fen;
        int castle;
        int ep;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, 0},
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", 2 | 4 | 8, 0},  // no rook on the king side
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", 4 | 8, 0},     // king off the back rank
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 15, 0},       // q: the b8 rook, the outermost
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1", 1 | 4, 0},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 0x53},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1", 0, 0},    // no black pawn on e5
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", 0, 0},    // wrong rank for White to move
        {"4k3/8/3p4/3pP3/8/8/8/4K3 w - d6 0 1", 0, 0},  // d6 not empty
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", 0, 0x24},
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - f3 0 1", 0, 0},
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3", 0, 0},  // the field ends the text
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        EXPECT_EQ(pos.castle, c.castle) << c.fen;
        EXPECT_EQ(pos.epSquare, c.ep) << c.fen;
    }
}

TEST(Fen, LowerAndUpperSideLetters) {
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 W - - 0 1"));
    EXPECT_EQ(pos.side, WHITE);
    ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/8/4K3 B - - 0 1"));
    EXPECT_EQ(pos.side, BLACK);
    EXPECT_EQ(pos.xside, WHITE);
}

}  // namespace

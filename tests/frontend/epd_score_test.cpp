#include "frontend/epd_score.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "frontend/epd.h"
#include "moves/legal_move.h"
#include "moves/move.h"
#include "moves/notation.h"

namespace {

using Points = std::vector<std::pair<const char*, int>>;
using Texts = std::vector<std::string>;

// Two knights can take back on d5, the one from c3 being the right one.
const char* const KNIGHTS = "r1bqkb1r/pp3ppp/2n1p3/3n4/8/2N1N3/PP1P1PPP/R1BQKB1R w KQkq -";
// Two pawns (and a knight) can take back on d4.
const char* const PAWNS = "r1bqkb1r/pp3ppp/2n1pn2/8/3p4/2P1PN2/PP3PPP/RNBQKB1R w KQkq -";
const char* const OPEN_GAME = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";
const char* const KING_PAWN = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
const char* const CASTLES = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
const char* const CASTLES_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
// Rooks on a1 and f1 reach d1; knights on g1 and g5 reach f3.
const char* const ROOKS = "4k3/8/8/6N1/8/8/8/R4RNK w - -";
const char* const PROMOTION = "8/P6k/8/8/8/8/8/K7 w - -";
const char* const BLACK_PROMOTION = "k7/8/8/8/8/8/1p6/7K b - -";
const char* const EN_PASSANT = "4k3/8/8/3pP3/8/8/8/4K3 w - d6";
// The rook mates on d8.
const char* const BACK_RANK = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";

std::string line(const char* fen, const std::string& operations) {
    return std::string(fen) + " " + operations;
}

// The generated word of a legal move given in coordinates.
u32 legalMove(const char* text) {
    u32 m = 0;
    if (!textToMove(text, m)) return 0;
    return legalMatch(m);
}

struct LineCase {
    std::string line;
    Points points;  // moves (coordinates) and the points each earns
    Texts unreadable;
};

// Lines from both kinds of suite: graded lists, and best or avoided moves.
const std::vector<LineCase>& lineCases() {
    static const std::vector<LineCase> cases = {
        // A graded list: the two recaptures on d5 each get their own points.
        {line(KNIGHTS, "bm Ncxd5; id \"knights\"; c0 \"Ncxd5=10, Nexd5=6, Bc4=3\";"),
         {{"c3d5", 10}, {"e3d5", 6}, {"f1c4", 3}, {"e1e2", 0}, {"d2d4", 0}, {"c3b5", 0}},
         {}},
        {line(KNIGHTS, "bm Ncxd5; c0 \"Nexd5=6, Ncxd5=10\";"), {{"c3d5", 10}, {"e3d5", 6}}, {}},
        {line(KNIGHTS, "bm Nc3xd5; c0 \"Nc3xd5=10, Ne3xd5=6, N3xd5=5\";"),
         {{"c3d5", 10}, {"e3d5", 6}, {"f1c4", 0}},
         {"N3xd5"}},
        // The same for the two pawns on d4.
        {line(PAWNS, "bm cxd4; id \"pawns\"; c0 \"cxd4=10, exd4=7, Nxd4=4\";"),
         {{"c3d4", 10}, {"e3d4", 7}, {"f3d4", 4}, {"b2b3", 0}, {"c3c4", 0}},
         {}},
        {line(PAWNS, "bm cxd4; c0 \"exd4=7, cxd4=10\";"), {{"c3d4", 10}, {"e3d4", 7}}, {}},
        // Ambiguous and illegal entries give nothing and are listed once.
        {line(KNIGHTS, "bm Ncxd5; c0 \"Nxd5=10, Bc4=3, Qxf7=8, Nxd5=9, zz=5, Ke2=1\";"),
         {{"c3d5", 0}, {"e3d5", 0}, {"f1c4", 3}, {"e1e2", 1}, {"d1f3", 0}},
         {"Nxd5", "Qxf7", "zz"}},
        {line(PAWNS, "bm cxd4; c0 \"xd4=10, d4=5, cxd5=3, exd4=7\";"),
         {{"c3d4", 0}, {"e3d4", 7}, {"f3d4", 0}},
         {"xd4", "d4", "cxd5"}},
        // Disambiguation by file and rank; an entry that names two moves is unreadable.
        {line(ROOKS, "bm Rfd1; c0 \"Rfd1=10, Rad1=5, Rd1=8, N1f3=4, N5f3=3, Nf3=9\";"),
         {{"f1d1", 10}, {"a1d1", 5}, {"g1f3", 4}, {"g5f3", 3}, {"a1b1", 0}},
         {"Rd1", "Nf3"}},
        // Castling, promotions, en passant and the coordinate form.
        {line(CASTLES, "bm O-O; c0 \"O-O=10, O-O-O+=4\";"), {{"e1g1", 10}, {"e1c1", 4}, {"h1h2", 0}}, {}},
        {line(CASTLES_BLACK, "bm O-O-O; c0 \"O-O-O=10, O-O=2\";"), {{"e8c8", 10}, {"e8g8", 2}}, {}},
        {line(PROMOTION, "bm a8=Q; c0 \"a8=Q=10, a8=N=2, a7a8R=1\";"),
         {{"a7a8Q", 10}, {"a7a8N", 2}, {"a7a8R", 1}, {"a7a8B", 0}, {"a1b1", 0}},
         {}},
        {line(PROMOTION, "bm a8Q; c0 \"a8Q=10, a8=10\";"), {{"a7a8Q", 10}, {"a7a8R", 0}}, {"a8"}},
        {line(BLACK_PROMOTION, "bm b1=Q; c0 \"b1=Q+=10, b1N=3, b2b1R=2\";"),
         {{"b2b1Q", 10}, {"b2b1N", 3}, {"b2b1R", 2}, {"b2b1B", 0}},
         {}},
        {line(EN_PASSANT, "bm exd6; c0 \"exd6=10, e6=4\";"), {{"e5d6", 10}, {"e5e6", 4}}, {}},
        {line(OPEN_GAME, "bm Bb5; c0 \"f1b5=10, g1f3=1, Bc4!=6, d4!?=5, Nc3?=2\";"),
         {{"f1b5", 10}, {"f1c4", 6}, {"d2d4", 5}, {"b1c3", 2}, {"h2h3", 0}},
         {"g1f3"}},
        // Suites without graded lists: two best moves.
        {line(OPEN_GAME, "bm Bb5 Bc4; id \"two best\";"),
         {{"f1b5", 10}, {"f1c4", 10}, {"d2d4", 0}, {"b1c3", 0}},
         {}},
        {line(KNIGHTS, "bm Ncxd5+; id \"one best\";"), {{"c3d5", 10}, {"e3d5", 0}}, {}},
        {line(PAWNS, "bm cxd4 ;"), {{"c3d4", 10}, {"e3d4", 0}, {"f3d4", 0}}, {}},
        // Moves to avoid.
        {line(KING_PAWN, "am Ke2 Qh5; id \"avoid\";"),
         {{"e1e2", 0}, {"d1h5", 0}, {"g1f3", 10}, {"d2d4", 10}},
         {}},
        {line(KING_PAWN, "id \"avoid first\"; am Qh5;"), {{"d1h5", 0}, {"d1g4", 10}}, {}},
        // Both: a best move that is not to be avoided.
        {line(OPEN_GAME, "bm Bb5 Bc4; am Bc4;"), {{"f1b5", 10}, {"f1c4", 0}, {"d2d4", 0}}, {}},
        // Unreadable best moves: the readable one still counts.
        {line(KNIGHTS, "bm Nxd5 Bc4;"), {{"f1c4", 10}, {"c3d5", 0}, {"e3d5", 0}}, {"Nxd5"}},
        // Nothing readable to grade against gives nothing, whatever is played.
        {line(KNIGHTS, "bm Nxd5 Qh8;"), {{"c3d5", 0}, {"e3d5", 0}, {"f1c4", 0}}, {"Nxd5", "Qh8"}},
        {line(KNIGHTS, "am Zz9;"), {{"c3d5", 0}, {"f1c4", 0}}, {"Zz9"}},
        // With a graded list, "bm" is not read.
        {line(OPEN_GAME, "bm Bc4; c0 \"Bb5=10\";"), {{"f1b5", 10}, {"f1c4", 0}}, {}},
        // Codes inside a quoted string are text of that string, not operations.
        {line(BACK_RANK, "id \"26 submarine\"; bm Rd8#;"), {{"d1d8", 10}, {"d1d2", 0}, {"g1f1", 0}}, {}},
        {line(BACK_RANK, "id \"c0 am bm\"; bm Rd8#;"), {{"d1d8", 10}, {"d1d2", 0}}, {}},
        {line(BACK_RANK, "id \"am Rd8\"; am Rd2 ;"), {{"d1d8", 10}, {"d1d2", 0}}, {}},
        {line(BACK_RANK, "c0 \"Rd8=10, Rd7=2, bm=5\"; bm Rd7;"),
         {{"d1d8", 10}, {"d1d7", 2}, {"g1f1", 0}},
         {"bm"}},
        {line(BACK_RANK, "id \"c0 Rd2=10\"; bm Rd8#;"), {{"d1d8", 10}, {"d1d2", 0}}, {}},
    };
    return cases;
}

class EpdScore : public testing::Test {
protected:
    static void SetUpTestSuite() {
        initDistanceTable();
        initDirectionTable();
        initAttackTable();
    }
    void TearDown() override { setPosition(START_FEN); }
};

TEST_F(EpdScore, EachLineGivesItsPointsToTheMovesItNames) {
    for (const LineCase& c : lineCases()) {
        const char* text = c.line.c_str();
        const char* end = epdPositionEnd(text);
        ASSERT_NE(end, nullptr) << text;
        ASSERT_TRUE(setPosition(std::string(text, end).c_str())) << text;
        EpdTask task;
        ASSERT_TRUE(epdReadTask(text, task)) << text;
        for (const auto& [coordinates, points] : c.points) {
            const u32 move = legalMove(coordinates);
            ASSERT_NE(move, 0u) << text << " " << coordinates;
            EXPECT_EQ(epdTaskScore(task, move), points) << text << " " << coordinates;
        }
        Texts unreadable;
        for (const EpdKey* key : {&task.graded, &task.best, &task.avoid})
            unreadable.insert(unreadable.end(), key->unreadable.begin(), key->unreadable.end());
        EXPECT_EQ(unreadable, c.unreadable) << text;
        EXPECT_EQ(epdTaskScore(task, 0), 0) << text;  // no move played
    }
}

TEST_F(EpdScore, ReadingLeavesThePositionAlone) {
    for (const LineCase& c : lineCases()) {
        const char* text = c.line.c_str();
        ASSERT_TRUE(setPosition(std::string(text, epdPositionEnd(text)).c_str()));
        char before[FEN_BUFFER_SIZE];
        writeFen(before);
        const u64 key = pos.hashKey;
        EpdTask task;
        epdReadTask(text, task);
        char after[FEN_BUFFER_SIZE];
        writeFen(after);
        EXPECT_STREQ(after, before) << text;
        EXPECT_EQ(pos.hashKey, key);
        EXPECT_EQ(pos.histCount, 0);
    }
}

TEST_F(EpdScore, WhatTheReportShowsBeforeTheScore) {
    struct Case {
        const char* operations;
        bool gradable;
        const char* shown;
    };
    const Case cases[] = {
        {"bm Bb5 Bc4; id \"x\";", true, "bm Bb5 Bc4"},
        {"bm Bb5;  c0 \"Bb5=10, Bc4=3\"; id \"x\";", true, "\"Bb5=10, Bc4=3\""},
        {"am Qh5 ;", true, "am Qh5"},
        {"bm Bb5; am Qh5;", true, "bm Bb5 am Qh5"},
        {"bm Bb5", true, "bm Bb5"},
        {"bm Bb5; c0 none;", true, ""},
        // No moves after the markers, and markers only inside quotes: nothing to grade.
        {"bm ;", false, ""},
        {"bm; id \"am Qh5\";", false, ""},
        {"id \"c0 Bc4=10\"; bm Bb5;", true, "bm Bb5"},
        {"bm Bb5; id \"list c0 \";", true, "bm Bb5"},
        {"bm; am;", false, ""},
    };
    ASSERT_TRUE(setPosition(OPEN_GAME));
    for (const Case& c : cases) {
        const std::string text = line(OPEN_GAME, c.operations);
        EpdTask task;
        EXPECT_EQ(epdReadTask(text.c_str(), task), c.gradable) << c.operations;
        EXPECT_EQ(task.shown, c.shown) << c.operations;
    }
}

TEST_F(EpdScore, WhereThePositionTextEnds) {
    struct Case {
        const char* operations;
        const char* rest;  // the line from where the position text ends; null: not a suite line
    };
    const Case cases[] = {
        {"bm Kb1;", "bm Kb1;"},
        {"am Kb1; bm Kb2;", "am Kb1; bm Kb2;"},
        // Codes inside quoted strings are no operations.
        {"id \"bm\"; am Kb1;", "am Kb1;"},
        {"id \"26 submarine\"; bm Rd8#;", "bm Rd8#;"},
        {"c0 \"bm=10, am=5\"; id \"bm am\"; bm Kb1;", "bm Kb1;"},
        {"id \"bm\";", nullptr},
        // A quote that is never closed is only a character.
        {"id \"unclosed; bm Kb1;", "bm Kb1;"},
        {"id \"Hamburg am Main\"; am Kb1;", "am Kb1;"},
        {"id \"x\";am Kb1", "am Kb1"},
        {"id \"Hamburg am Main\";", nullptr},
        {"c0 \"Kb1=10\";", nullptr},
        {"game; amKb1;", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = line("8/8/8/8/8/8/8/K1k5 w - -", c.operations);
        const char* end = epdPositionEnd(text.c_str());
        if (c.rest == nullptr) {
            EXPECT_EQ(end, nullptr) << text;
        } else {
            ASSERT_NE(end, nullptr) << text;
            EXPECT_STREQ(end, c.rest) << text;
        }
    }
}

TEST_F(EpdScore, OperationsAreFoundByTheirCodesOutsideQuotes) {
    struct Case {
        const char* line;
        const char* code;
        const char* rest;  // the line from the operation found; null: none
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/K1k5 w - - bm Kb1; id \"x\";", "id", "id \"x\";"},
        {"8/8/8/8/8/8/8/K1k5 w - - id \"bm\"; bm Kb1;", "bm", "bm Kb1;"},
        {"8/8/8/8/8/8/8/K1k5 w - - id \"a c0 b\"; c0 \"Kb1=10\";", "c0", "c0 \"Kb1=10\";"},
        {"8/8/8/8/8/8/8/K1k5 w - - id \"a c0 b\";", "c0", nullptr},
        {"8/8/8/8/8/8/8/K1k5 w - - c0 \"id=1\"; id \"x\";", "id", "id \"x\";"},
        {"8/8/8/8/8/8/8/K1k5 w - - c0 \"id=1\";", "id", nullptr},
        {"bm Kb1;", "bm", "bm Kb1;"},
        {"bm", "bm", "bm"},
        {"id \"x\";bm Kb1", "bm", "bm Kb1"},
        // Only as a word of its own.
        {"xbm Kb1; bmx; bm", "bm", "bm"},
        {"\"\"bm", "bm", nullptr},
        {"\"", "bm", nullptr},
        {"", "bm", nullptr},
    };
    for (const Case& c : cases) {
        const char* found = epdFindOperation(c.line, c.code);
        if (c.rest == nullptr) {
            EXPECT_EQ(found, nullptr) << c.line << " " << c.code;
        } else {
            ASSERT_NE(found, nullptr) << c.line << " " << c.code;
            EXPECT_STREQ(found, c.rest) << c.line << " " << c.code;
        }
    }
}

struct ListCase {
    const char* fen;
    const char* list;
    const char* move;
    int points;
};

// Reading graded lists: quotes, marks, points and their separators.
const ListCase LIST_CASES[] = {
    {START_FEN, "\"Nf3=10, Nc3=3\"", "g1f3", 10},
    {START_FEN, "\"Nf3=10, Nc3=3\"", "b1c3", 3},
    {START_FEN, "\"Nf3=10, Nc3=3\"", "e2e4", 0},
    {START_FEN, "Nf3=10, Nc3=3", "g1f3", 10},  // no opening quote
    {START_FEN, "\"Nf3, Nc3=3\"", "g1f3", 0},  // no points
    {START_FEN, "\"Nf3+ = 10; Nc3=3\"", "g1f3", 10},
    {START_FEN, "\"Nf3=0010\"", "g1f3", 10},
    {START_FEN, "\"Nf3=10, Nf3=4\"", "g1f3", 4},  // the last entry naming the move decides
    {START_FEN, "\"Nf3=10, Ng1f3=6\"", "g1f3", 6},
    {START_FEN, "\"\"", "g1f3", 0},
    {START_FEN, "", "g1f3", 0},
    {START_FEN, "\"=10\"", "g1f3", 0},
    {START_FEN, "\"Nf3=", "g1f3", 0},
    {START_FEN, "\"\nNf3=10\"", "g1f3", 0},
    {START_FEN, "\"Nf3=10\" Nc3=3", "b1c3", 0},  // the closing quote ends the list
    {START_FEN, "\"Nf3=\" Nc3=3", "b1c3", 0},
    {START_FEN, "\"Nf3=99999999999999999999\"", "g1f3", INT_MAX},
    {START_FEN, "\"Nf3-----e5=2\"", "g1f3", 0},  // over-long and no move
    {START_FEN, "\"e4=10\"", "e2e4", 10},
    {START_FEN, "\"e2e4=10\"", "e2e4", 10},
    {START_FEN, "\"e2-e4=10\"", "e2e4", 10},
    {CASTLES, "\"O-O=10\"", "e1g1", 10},
    {CASTLES, "\"O-O=10\"", "e1c1", 0},
    {CASTLES, "\"O-O-O=10\"", "e1g1", 0},
    {CASTLES, "\"0-0-0=10\"", "e1c1", 10},
    {CASTLES, "\"O-O=4, O-O-O=7\"", "e1c1", 7},
    {PROMOTION, "\"a8=Q=10\"", "a7a8R", 0},
    {PROMOTION, "\"a8=R=10\"", "a7a8R", 10},
    {PROMOTION, "\"a8=R+=10\"", "a7a8R", 10},
    {PROMOTION, "\"a7a8q=10\"", "a7a8Q", 10},
};

TEST_F(EpdScore, GradedListCases) {
    for (const ListCase& c : LIST_CASES) {
        ASSERT_TRUE(setPosition(c.fen)) << c.fen;
        const u32 move = legalMove(c.move);
        ASSERT_NE(move, 0u) << c.fen << " " << c.move;
        EXPECT_EQ(epdScoreMove(c.list, move), c.points) << c.fen << " " << c.list << " " << c.move;
    }
}

TEST_F(EpdScore, ListsWithMoreThanEightEntries) {
    ASSERT_TRUE(setPosition(START_FEN));
    const char* squares[] = {"a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4"};
    std::string list = "\"";
    for (int i = 0; i < 12; ++i)
        list += std::string(i ? ", " : "") + squares[i] + "=" + std::to_string(i + 1);
    list += "\"";
    EpdKey key;
    EXPECT_EQ(epdReadGradedList(list.c_str(), key), 12);
    EXPECT_EQ(key.moves.size(), 12u);
    // Every entry counts, the twelfth too.
    for (int i = 0; i < 12; ++i) {
        const std::string from = std::string(1, squares[i][0]) + "2";
        EXPECT_EQ(epdScoreMove(list.c_str(), legalMove((from + squares[i]).c_str())), i + 1) << squares[i];
    }
}

TEST_F(EpdScore, VeryLongListsAndEntriesStayInBounds) {
    ASSERT_TRUE(setPosition(START_FEN));
    std::string list = "\"";
    for (int i = 0; i < 2000; ++i) list += "Qa1b2c3d4e5f6g7h8xxxxxxxxxxxxxx=1, ";
    list += std::string(5000, 'N') + "=2, Nf3=7\"";
    EXPECT_EQ(epdScoreMove(list.c_str(), legalMove("g1f3")), 7);
    EXPECT_EQ(epdScoreMove(list.c_str(), legalMove("e2e4")), 0);
    EpdKey key;
    EXPECT_EQ(epdReadGradedList(list.c_str(), key), 2002);
    ASSERT_EQ(key.unreadable.size(), 2u);  // each unreadable text once
    EXPECT_EQ(key.unreadable[0], "Qa1b2c3d4e5f6g7h8xxxxxxxxxxxxxx");
    EXPECT_EQ(key.unreadable[1], std::string(5000, 'N'));
}

TEST_F(EpdScore, MoveListsEndAtTheirSemicolon) {
    ASSERT_TRUE(setPosition(OPEN_GAME));
    EpdKey key;
    EXPECT_EQ(epdReadMoveList(" Bb5  Bc4,d4 ; Nc3", key), 3);
    ASSERT_EQ(key.moves.size(), 3u);
    EXPECT_TRUE(epdNames(key, legalMove("f1b5")));
    EXPECT_TRUE(epdNames(key, legalMove("f1c4")));
    EXPECT_TRUE(epdNames(key, legalMove("d2d4")));
    EXPECT_FALSE(epdNames(key, legalMove("b1c3")));
    EXPECT_EQ(epdPointsOf(key, legalMove("f1b5")), EPD_FULL_MARK);
    EpdKey empty;
    EXPECT_EQ(epdReadMoveList("", empty), 0);
    EXPECT_EQ(epdReadMoveList(" ;Bb5", empty), 0);
    EXPECT_EQ(epdReadMoveList("\r\n", empty), 0);
    EXPECT_TRUE(empty.moves.empty());
    EXPECT_TRUE(empty.unreadable.empty());
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/child_alarm.h"
#include "frontend/engine_options.h"
#include "frontend/temp_file.h"
#include "moves/legal_move.h"
#include "moves/move.h"
#include "moves/movegen.h"
#include "moves/notation.h"

namespace {

struct Record {
    u64 key;
    u16 move;
    u16 weight;
};

// Book move word: to file, to row, from file, from row, promotion.
u16 bookMove(const char* text, int promotion = 0) {
    const int fromFile = text[0] - 'a', fromRow = text[1] - '1';
    const int toFile = text[2] - 'a', toRow = text[3] - '1';
    return static_cast<u16>(toFile | toRow << 3 | fromFile << 6 | fromRow << 9 | promotion << 12);
}

void putBE(std::string& out, u64 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The file image of the records, sorted by key as a book is.
std::string bookBytes(std::vector<Record> records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });
    std::string out;
    for (const Record& r : records) {
        putBE(out, r.key, 8);
        putBE(out, r.move, 2);
        putBE(out, r.weight, 2);
        putBE(out, 0, 4);
    }
    return out;
}

u64 keyOf(const char* fen) {
    EXPECT_TRUE(setPosition(fen)) << fen;
    return bookKey();
}

std::string text(u32 move) {
    char buffer[8];
    moveText(move, buffer);
    return buffer;
}

// Is the move one of the legal moves of the current position?
bool isLegalHere(u32 move) {
    ScoredMove list[MAX_MOVES];
    const int n = generateMoves(list);
    for (int i = 0; i < n; ++i) {
        if (list[i].move != move) continue;
        if (!makeMove(move)) return false;
        unmakeMove();
        return true;
    }
    return false;
}

class BookProbe : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureAttackTables(); }
    void TearDown() override { bookClose(); }

    // Writes the book and opens it.
    void open(const std::string& bytes) {
        bookOpenFile(dir.write("book.bin", bytes).c_str());
        ASSERT_NE(bookFile, nullptr);
    }

    TempDir dir;
};

TEST_F(BookProbe, OpenMissingFileLeavesTheBookOff) {
    options.bookEnabled = 1;
    bookOpenFile(dir.file("no-such-book.bin").c_str());
    EXPECT_EQ(bookFile, nullptr);
    EXPECT_EQ(options.bookEnabled, 0);
    u32 move = 0;
    EXPECT_FALSE(bookProbe(move));
}

TEST_F(BookProbe, OpenReadsBookBinInTheWorkingDirectory) {
    const u64 start = keyOf(START_FEN);
    dir.write("book.bin", bookBytes({{start, bookMove("e2e4"), 1}}));
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    bookOpen();
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(options.bookEnabled, 1);
    EXPECT_EQ(bookEntryCount, 1);
    u32 move = 0;
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(bookProbe(move));
    EXPECT_EQ(text(move), "e2e4");
}

TEST_F(BookProbe, DirectoryIsNoBook) {
    options.bookEnabled = 1;
    bookOpenFile(dir.path().c_str());
    EXPECT_EQ(bookFile, nullptr);
    EXPECT_EQ(options.bookEnabled, 0);
}

TEST_F(BookProbe, FifoOrDeviceIsNoBookAndOpeningItDoesNotWait) {
    const std::string fifo = dir.file("book.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Through the working directory, as at start-up and for "OwnBook".
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const int rc = inChildWithAlarm([] {
        options.bookEnabled = 1;
        bookOpen();
        return bookFile == nullptr && options.bookEnabled == 0 && bookEntryCount == 0;
    });
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(rc, 0);
    // An open book is closed when the file that replaces it is none.
    ASSERT_EQ(unlink(fifo.c_str()), 0);
    const std::string other = dir.file("other.bin");
    ASSERT_EQ(mkfifo(other.c_str(), 0600), 0);
    open(bookBytes({{1, bookMove("e2e4"), 1}}));
    EXPECT_EQ(inChildWithAlarm([&] {
                  bookOpenFile(other.c_str());
                  return bookFile == nullptr && options.bookEnabled == 0;
              }),
              0);
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        options.bookEnabled = 1;
        bookOpenFile(device);
        EXPECT_EQ(bookFile, nullptr) << device;
        EXPECT_EQ(options.bookEnabled, 0) << device;
    }
}

TEST_F(BookProbe, OpeningAgainReplacesTheBook) {
    open(bookBytes({{1, bookMove("e2e4"), 1}, {2, bookMove("e2e4"), 1}}));
    EXPECT_EQ(bookEntryCount, 2);
    bookOpenFile(dir.write("other.bin", bookBytes({{5, bookMove("d2d4"), 1}})).c_str());
    EXPECT_EQ(bookEntryCount, 1);
    EXPECT_EQ(bookFindFirst(5), 0);
    EXPECT_EQ(bookFindFirst(1), 1);
}

TEST_F(BookProbe, CloseForgetsTheFile) {
    open(bookBytes({{1, bookMove("e2e4"), 1}}));
    bookClose();
    EXPECT_EQ(bookFile, nullptr);
    EXPECT_EQ(bookEntryCount, 0);
    EXPECT_EQ(options.bookEnabled, 0);
    bookClose();  // closing twice is harmless
    EXPECT_EQ(bookFile, nullptr);
}

TEST_F(BookProbe, EmptyBookIsEnabledUntilTheFirstProbe) {
    open("");
    EXPECT_EQ(options.bookEnabled, 1);
    EXPECT_EQ(bookEntryCount, 0);
    ASSERT_TRUE(setPosition(START_FEN));
    u32 move = 0;
    EXPECT_FALSE(bookProbe(move));
    EXPECT_EQ(options.bookEnabled, 0);
    EXPECT_NE(bookFile, nullptr);  // the file stays open
}

TEST_F(BookProbe, ReadBigEndianNumbers) {
    open(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\xff\xfe\x00\x10\x20\x30", 16));
    BookEntry e{};
    ASSERT_TRUE(bookReadEntry(0, e));
    EXPECT_EQ(e.key, 0x0102030405060708ULL);
    EXPECT_EQ(e.move, 0x090a);
    EXPECT_EQ(e.weight, 0xfffe);
    EXPECT_EQ(e.learn0, 0x0010);
    EXPECT_EQ(e.learn1, 0x2030);
    ASSERT_EQ(std::fseek(bookFile, 10, SEEK_SET), 0);
    EXPECT_EQ(bookReadBE(2), 0xfffeu);
    EXPECT_EQ(bookReadBE(0), 0u);
    EXPECT_EQ(bookReadBE(-3), 0u);
}

TEST_F(BookProbe, FortyByteBookHoldsTwoRecords) {
    const u64 start = keyOf(START_FEN);
    // Two records for other keys, then the first 8 bytes of a record for the
    // initial position: they are never read.
    std::string bytes = bookBytes({{start - 2, bookMove("e2e4"), 1}, {start - 1, bookMove("d2d4"), 1}});
    putBE(bytes, start, 8);
    ASSERT_EQ(bytes.size(), 40u);
    open(bytes);
    EXPECT_EQ(bookEntryCount, 2);
    EXPECT_EQ(bookFindFirst(start - 1), 1);
    EXPECT_EQ(bookFindFirst(start - 2), 0);
    EXPECT_EQ(bookFindFirst(start), 2);
    BookEntry e{};
    EXPECT_TRUE(bookReadEntry(1, e));
    ASSERT_TRUE(setPosition(START_FEN));
    u32 move = 0;
    EXPECT_FALSE(bookProbe(move));
    EXPECT_EQ(options.bookEnabled, 1);  // a position not in the book keeps the book on
}

TEST_F(BookProbe, ReadEntryOutsideTheFileLeavesTheEntry) {
    open(bookBytes({{7, bookMove("e2e4"), 1}}));
    BookEntry e{123, 4, 5, 6, 7};
    EXPECT_FALSE(bookReadEntry(1, e));
    EXPECT_FALSE(bookReadEntry(-1, e));
    EXPECT_FALSE(bookReadEntry(INT32_MAX, e));
    EXPECT_EQ(e.key, 123u);
    EXPECT_EQ(e.move, 4);
    EXPECT_EQ(e.weight, 5);
}

TEST_F(BookProbe, FindFirstOfEveryKeyByBisection) {
    // Keys 10, 20, ... with 1 to 3 records each.
    std::vector<Record> records;
    std::vector<std::pair<u64, int>> firsts;
    int index = 0;
    for (u64 k = 1; k <= 40; ++k) {
        const int copies = static_cast<int>(k % 3) + 1;
        firsts.push_back({k * 10, index});
        for (int c = 0; c < copies; ++c) records.push_back({k * 10, bookMove("e2e4"), 1});
        index += copies;
    }
    // A key with the top bit set sorts last (unsigned order).
    records.push_back({0xF000000000000000ULL, bookMove("e2e4"), 1});
    firsts.push_back({0xF000000000000000ULL, index});
    open(bookBytes(records));
    for (const auto& [key, first] : firsts) EXPECT_EQ(bookFindFirst(key), first) << key;
    for (u64 missing : {u64{0}, u64{15}, u64{401}, u64{0xFFFFFFFFFFFFFFFFULL}})
        EXPECT_EQ(bookFindFirst(missing), bookEntryCount) << missing;
}

TEST_F(BookProbe, WeightsOneZeroThreeArePickedInProportion) {
    const u64 start = keyOf(START_FEN);
    const u64 afterE4 = keyOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    open(bookBytes({{start, bookMove("e2e4"), 1},
                    {start, bookMove("d2d4"), 0},
                    {start, bookMove("g1f3"), 3},
                    {start - 5, bookMove("c2c4"), 9},
                    {start + 5, bookMove("b2b3"), 9},
                    {afterE4, bookMove("e7e5"), 2}}));
    ASSERT_TRUE(setPosition(START_FEN));
    std::srand(2024);
    std::map<std::string, int> seen;
    const int probes = 4000;
    for (int i = 0; i < probes; ++i) {
        u32 move = 0;
        ASSERT_TRUE(bookProbe(move));
        ++seen[text(move)];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen["d2d4"], 0);
    // A quarter and three quarters, within about six standard deviations.
    EXPECT_NEAR(seen["e2e4"], probes / 4, 170);
    EXPECT_NEAR(seen["g1f3"], probes * 3 / 4, 170);
    EXPECT_EQ(seen["e2e4"] + seen["g1f3"], probes);
}

TEST_F(BookProbe, AllWeightsZeroGiveNoMove) {
    const u64 start = keyOf(START_FEN);
    open(bookBytes({{start, bookMove("e2e4"), 0}, {start, bookMove("d2d4"), 0}}));
    ASSERT_TRUE(setPosition(START_FEN));
    u32 move = 0;
    EXPECT_FALSE(bookProbe(move));
}

struct ConvertCase {
    const char* fen;
    const char* book;  // the move as the book writes it
    int promotion;
    const char* played;
    u32 flag;
};

const ConvertCase CONVERSIONS[] = {
    // Castling is written as the king taking its own rook.
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1h1", 0, "e1g1", MF_CASTLE},
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1a1", 0, "e1c1", MF_CASTLE},
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8h8", 0, "e8g8", MF_CASTLE},
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8a8", 0, "e8c8", MF_CASTLE},
    // Promotions: knight 1, bishop 2, rook 3, queen 4.
    {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 4, "e7e8Q", MF_PROMOTION},
    {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", "e7e8", 1, "e7e8N", MF_PROMOTION},
    {"4k3/8/8/8/8/8/1p4K1/2R5 b - - 0 1", "b2c1", 3, "b2c1R", MF_PROMOTION | MF_CAPTURE},
    {"4k3/8/8/8/8/8/1p4K1/2R5 b - - 0 1", "b2b1", 2, "b2b1B", MF_PROMOTION},
    // En passant gets the generator's flag.
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", 0, "e5f6", MF_EN_PASSANT},
};

TEST_F(BookProbe, BookMovesBecomeTheGeneratorsMoves) {
    for (const ConvertCase& c : CONVERSIONS) {
        const u64 key = keyOf(c.fen);
        open(bookBytes({{key, bookMove(c.book, c.promotion), 1}}));
        ASSERT_TRUE(setPosition(c.fen));
        u32 move = 0;
        ASSERT_TRUE(bookProbe(move)) << c.fen << " " << c.book;
        EXPECT_EQ(text(move), c.played) << c.fen;
        EXPECT_EQ(moveFlags(move) & c.flag, static_cast<int>(c.flag)) << c.fen;
        EXPECT_TRUE(isLegalHere(move)) << c.fen;
        bookClose();
    }
}

TEST_F(BookProbe, MovesTheGeneratorDoesNotKnowAreNotPlayed) {
    struct Bad {
        const char* fen;
        u16 move;
    };
    const Bad bad[] = {
        {START_FEN, bookMove("e2e5")},                            // no such pawn move
        {START_FEN, bookMove("e1e2")},                            // own pawn on e2
        {START_FEN, bookMove("a1a1")},                            // not a move
        {START_FEN, bookMove("e2e4", 4)},                         // promotion bits on a plain move
        {START_FEN, bookMove("e2e4", 7)},                         // promotion number out of range
        {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", bookMove("e7e8")},    // promotion without a piece
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", bookMove("e1h1")},  // castling without the right
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", bookMove("e8h8")},     // the other side's castling
        // Pseudo-legal but illegal: the knight on d2 is pinned by the bishop on b4.
        {"4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1", bookMove("d2f3")},
        // Castling out of check.
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", bookMove("e1h1")},
    };
    for (const Bad& b : bad) {
        const u64 key = keyOf(b.fen);
        open(bookBytes({{key, b.move, 1}}));
        ASSERT_TRUE(setPosition(b.fen));
        u32 move = 0;
        EXPECT_FALSE(bookProbe(move)) << b.fen << " " << b.move << " gave " << text(move);
        bookClose();
    }
}

// Probes from a few positions; every move given must be legal there.
void expectOnlyLegalMoves(const char* what) {
    const char* fens[] = {
        START_FEN,
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1",
    };
    for (const char* fen : fens) {
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(setPosition(fen));
            u32 move = 0;
            if (bookProbe(move)) {
                EXPECT_TRUE(isLegalHere(move)) << what << " " << fen << " " << text(move);
            }
        }
    }
}

TEST_F(BookProbe, RandomBytesNeverGiveAnIllegalMove) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(16 * 64 + round, '\0');
        for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
        // Give some records the key of a test position, so their moves are tried.
        const u64 keys[] = {keyOf(START_FEN), keyOf("4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1")};
        std::vector<Record> records;
        for (int i = 0; i < 64; ++i)
            records.push_back(
                {keys[i % 2], static_cast<u16>(rng() & 0xFFFF), static_cast<u16>(rng() & 0xFFFF)});
        open(round % 2 == 0 ? bytes : bookBytes(records) + bytes.substr(0, round));
        expectOnlyLegalMoves("random book");
        bookClose();
    }
}

TEST_F(BookProbe, EveryMoveWordOfTheInitialPositionIsSafe) {
    // All 65536 move words as the only record of the initial position.
    const u64 start = keyOf(START_FEN);
    std::vector<Record> records;
    for (int m = 0; m < 65536; ++m) records.push_back({start, static_cast<u16>(m), 1});
    open(bookBytes(records));
    ASSERT_TRUE(setPosition(START_FEN));
    int played = 0;
    for (int i = 0; i < 20; ++i) {
        u32 move = 0;
        if (bookProbe(move)) {
            EXPECT_TRUE(isLegalHere(move)) << text(move);
            ++played;
        }
    }
    // 20 of the 65536 words are legal here: a probe seldom finds one.
    EXPECT_LE(played, 3);
}

TEST_F(BookProbe, BookThatShrinksWhileOpenIsHandled) {
    const u64 start = keyOf(START_FEN);
    std::vector<Record> records;
    for (u64 k = 0; k < 10000; ++k) records.push_back({start - 5000 + k, bookMove("e2e4"), 1});
    open(bookBytes(records));
    EXPECT_EQ(bookEntryCount, 10000);
    // Cut the file to one and a half records behind the reader's back.
    ASSERT_EQ(truncate(dir.file("book.bin").c_str(), 24), 0);
    BookEntry e{1, 2, 3, 4, 5};
    // Past the end now (and far from the parts the stream holds): the entry keeps its contents.
    EXPECT_FALSE(bookReadEntry(7777, e));
    EXPECT_EQ(e.key, 1u);
    EXPECT_EQ(e.move, 2);
    ASSERT_TRUE(setPosition(START_FEN));
    for (int i = 0; i < 10; ++i) {
        u32 move = 0;
        if (bookProbe(move)) {
            EXPECT_TRUE(isLegalHere(move));
        }
    }
}

TEST_F(BookProbe, ProbeReadsAtMostTheBoundOfRecordsOfOnePosition) {
    const u64 start = keyOf(START_FEN);
    // Records of weight 0 up to the bound, then the only one that could be
    // chosen: it lies beyond what a probe reads.
    std::vector<Record> beyond(BOOK_PROBE_MAX_ENTRIES, {start, bookMove("e2e4"), 0});
    beyond.push_back({start, bookMove("d2d4"), 1});
    open(bookBytes(beyond));
    ASSERT_TRUE(setPosition(START_FEN));
    u32 move = 0;
    EXPECT_FALSE(bookProbe(move));
    // The last record within the bound is still read.
    std::vector<Record> within(BOOK_PROBE_MAX_ENTRIES - 1, {start, bookMove("e2e4"), 0});
    within.push_back({start, bookMove("d2d4"), 1});
    within.push_back({start + 1, bookMove("c2c4"), 1});  // the next position's record
    open(bookBytes(within));
    ASSERT_TRUE(setPosition(START_FEN));
    ASSERT_TRUE(bookProbe(move));
    EXPECT_EQ(text(move), "d2d4");
}

TEST_F(BookProbe, MillionRecordsOfOnePositionCostLittleTime) {
    const u64 start = keyOf(START_FEN);
    // All of them name a move no piece can make; with weights, every one would
    // be a candidate for a probe that read them all.
    std::string bytes = bookBytes({{start, bookMove("a3a4"), 1}});
    std::string image;
    image.reserve(bytes.size() * 1000000);
    for (int i = 0; i < 1000000; ++i) image += bytes;
    open(image);
    ASSERT_EQ(bookEntryCount, 1000000);
    ASSERT_TRUE(setPosition(START_FEN));
    const auto begin = std::chrono::steady_clock::now();
    u32 move = 0;
    const bool found = bookProbe(move);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_FALSE(found);
    // Reading all million records took over half a second on the release build.
    EXPECT_LT(ms, 30.0);
    std::printf("probe of a million records of one position: %.3f ms\n", ms);
}

TEST_F(BookProbe, ProbeAfterPlayedMovesUsesTheirPosition) {
    const u64 afterE4 = keyOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    open(bookBytes({{afterE4, bookMove("c7c5"), 5}}));
    ASSERT_TRUE(setPosition(START_FEN));
    u32 e4 = 0;
    ASSERT_TRUE(textToMove("e2e4", e4));
    ASSERT_TRUE(playMoveIfLegal(e4));
    u32 move = 0;
    ASSERT_TRUE(bookProbe(move));
    EXPECT_EQ(text(move), "c7c5");
    EXPECT_EQ(pos.histCount, 1);  // the probe leaves the position as it was
    EXPECT_EQ(pos.side, BLACK);
}

TEST(BookRandom, RandomBelowStaysInRange) {
    std::srand(99);
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-5), 0);
    std::vector<int> counts(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int r = randomBelow(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++counts[r];
    }
    for (int c : counts) EXPECT_GT(c, 800);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(randomBelow(1), 0);
        const int big = randomBelow(INT32_MAX);
        ASSERT_GE(big, 0);
        ASSERT_LT(big, INT32_MAX);
    }
}

}  // namespace

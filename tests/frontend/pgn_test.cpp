// The console's game record and its PGN: what the console commands put into
// it, and writing it to a file.
#include "frontend/pgn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "board/position.h"
#include "frontend/console.h"
#include "frontend/front_fixture.h"
#include "frontend/game_record.h"
#include "frontend/temp_file.h"

namespace {

class PgnTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        gameStart(false);
        forceMode = true;
    }
    void TearDown() override {
        forceMode = false;
        FrontEndTest::TearDown();
    }

    static void play(const char* line) {
        captureOutput();
        consoleLine(line);
        capturedOutput();
    }

    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
};

// The movetext: everything after the empty line that ends the tags.
std::string movetext(const std::string& pgn) { return pgn.substr(pgn.find("\n\n") + 2); }

// Past the length of the undo stack, which the console keeps compacted: the
// record holds every move, and the PGN replays them all. Knights going out and
// back 1100 half-moves end where the game began, a repetition.
TEST_F(PgnTest, AGameLongerThanTheUndoStackIsWrittenWhole) {
    const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    constexpr int PLIES = 1100;
    for (int i = 0; i < PLIES; ++i) play(cycle[i % 4]);
    ASSERT_EQ(game.moves.size(), static_cast<std::size_t>(PLIES));
    const std::string text = movetext(gamePgn());
    std::string joined = text;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined.find("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 "), 0u);
    EXPECT_NE(joined.find(" 550. Ng1 Ng8 1/2-1/2  "), std::string::npos) << text.substr(text.size() - 200);
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++lines;
        longest = std::max(longest, line.size());
    }
    EXPECT_LE(longest, 79u);
    EXPECT_GT(lines, 20u);
}

// Undo takes the move out of the record; new starts an empty one.
TEST_F(PgnTest, UndoAndNewKeepTheRecordInStep) {
    for (const char* move : {"e4", "e5", "Nf3"}) play(move);
    play("undo");
    EXPECT_EQ(movetext(gamePgn()), "1. e4 e5 *\n\n");
    play("new");
    EXPECT_EQ(movetext(gamePgn()), "*\n\n");
    EXPECT_EQ(gamePgn().find("[SetUp"), std::string::npos);
}

// The file gets one game after another; what can't be written is refused and
// left as it was.
TEST_F(PgnTest, AppendsToARegularFileOnly) {
    const std::string path = dir.file("games.pgn");
    play("e4");
    const std::string first = gamePgn();
    ASSERT_TRUE(appendGamePgn(path.c_str()));
    play("e5");
    const std::string second = gamePgn();
    ASSERT_TRUE(appendGamePgn(path.c_str()));
    const std::string text = fileText(path);
    EXPECT_EQ(text, first + second);
    EXPECT_EQ(movetext(second), "1. e4 e5 *\n\n");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {fifo, dir.path(), dir.file("missing/games.pgn")})
        EXPECT_FALSE(appendGamePgn(bad.c_str())) << bad;
    EXPECT_EQ(fileText(path), text);
}

}  // namespace

// Choosing the book: the console's "book <file>", the UCI options BookFile
// and OwnBook, and where the installed book is looked for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "frontend/book.h"
#include "frontend/console.h"
#include "frontend/front_fixture.h"
#include "frontend/install_dir.h"
#include "frontend/temp_file.h"
#include "frontend/uci_option.h"

namespace {

// A book of n records (of no position the tests search), 16 bytes each.
std::string records(int n) { return std::string(static_cast<std::size_t>(n) * 16, '\x01'); }

class BookChoice : public FrontEndTest {
protected:
    void TearDown() override {
        bookSwitch(true);
        bookName = BOOK_FILE_NAME;
        bookClose();
        FrontEndTest::TearDown();
    }

    std::string said(const char* line, bool uci) {
        captureOutput();
        if (uci) {
            uciSetOption(line);
        } else {
            consoleCommand(line);
        }
        return capturedOutput();
    }

    TempDir dir;
};

TEST_F(BookChoice, ConsoleBookOpensTheNamedFile) {
    const std::string two = dir.write("two.bin", records(2));
    EXPECT_EQ(said(("book " + two).c_str(), false), "");
    EXPECT_EQ(bookName, two);
    EXPECT_NE(bookFile, nullptr);
    EXPECT_EQ(bookEntryCount, 2);
    EXPECT_EQ(options.bookEnabled, 1);
}

// Missing, a directory, a FIFO: no book, said so, and the book in use stays.
TEST_F(BookChoice, WhatIsNoBookKeepsTheBookInUse) {
    const std::string three = dir.write("three.bin", records(3));
    ASSERT_TRUE(bookChoose(three));
    const std::string fifo = dir.file("fifo.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {dir.file("missing.bin"), dir.path(), fifo}) {
        EXPECT_EQ(said(("book " + bad).c_str(), false),
                  "error: " + bad + " is no book file; the book stays " + three + "\n\n")
            << bad;
        EXPECT_EQ(said(("name BookFile value " + bad).c_str(), true),
                  "info string BookFile " + bad + " is no book file, BookFile stays " + three + "\n")
            << bad;
        EXPECT_EQ(bookName, three);
        EXPECT_EQ(bookEntryCount, 3);
        EXPECT_EQ(options.bookEnabled, 1);
    }
    EXPECT_EQ(said("book", false), "usage: book <file>\n\n");
    EXPECT_EQ(bookName, three);
}

// While OwnBook is off, BookFile only names the book; OwnBook true opens it.
TEST_F(BookChoice, OwnBookOffKeepsTheChosenBookClosed) {
    const std::string four = dir.write("four.bin", records(4));
    EXPECT_EQ(said("name OwnBook value false", true), "");
    EXPECT_EQ(said(("name BookFile value " + four).c_str(), true), "");
    EXPECT_EQ(bookName, four);
    EXPECT_EQ(bookFile, nullptr);
    EXPECT_EQ(options.bookEnabled, 0);
    EXPECT_EQ(said("name OwnBook value true", true), "");
    EXPECT_NE(bookFile, nullptr);
    EXPECT_EQ(bookEntryCount, 4);
    EXPECT_EQ(options.bookEnabled, 1);
}

// An empty value is the default name.
TEST_F(BookChoice, AnEmptyNameIsTheDefault) {
    const std::string one = dir.write("one.bin", records(1));
    ASSERT_TRUE(bookChoose(one));
    const std::string here = dir.write("book.bin", records(5));
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_TRUE(bookChoose(""));
    EXPECT_EQ(bookName, BOOK_FILE_NAME);
    EXPECT_EQ(bookEntryCount, 5);
    ASSERT_EQ(chdir(cwd), 0);
}

// The installed book is looked for beside the program, in ../share/games/quolm.
TEST(InstallDir, TheDataDirectoryIsFoundFromTheProgram) {
    char program[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    ASSERT_GT(n, 0);
    std::string dirOfProgram(program, static_cast<std::size_t>(n));
    dirOfProgram.resize(dirOfProgram.rfind('/'));
    EXPECT_EQ(installedDataFile("book.bin"), dirOfProgram + "/../share/games/quolm/book.bin");
}

}  // namespace

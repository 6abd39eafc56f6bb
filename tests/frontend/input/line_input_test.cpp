#include "frontend/input/line_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "search/search_host.h"

namespace {

// Input read from a file that holds text.
struct FileInput {
    std::FILE* file;
    LineInput in;
    explicit FileInput(const std::string& text) : file(std::tmpfile()), in{0, {}, 0, false, false} {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
        std::rewind(file);
        in.fd = fileno(file);
    }
    ~FileInput() { std::fclose(file); }
};

// Input from a pipe kept open, so that the reader finds no end of input.
struct PipeInput {
    int writer;
    LineInput in;
    PipeInput() : writer(-1), in{0, {}, 0, false, false} {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        in.fd = fds[0];
        writer = fds[1];
    }
    void send(const std::string& text) const {
        EXPECT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeWriter() {
        close(writer);
        writer = -1;
    }
    ~PipeInput() {
        close(in.fd);
        if (writer >= 0) close(writer);
    }
};

TEST(ReadUciLine, KeepsTheLineFeedAndAnUnfinishedLastLine) {
    FileInput f("isready\ngo depth 3\nlast");
    std::string line;
    EXPECT_EQ(readInputLine(f.in, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    EXPECT_EQ(readInputLine(f.in, line), LineRead::Line);
    EXPECT_EQ(line, "go depth 3\n");
    EXPECT_EQ(readInputLine(f.in, line), LineRead::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(readInputLine(f.in, line), LineRead::End);
    EXPECT_EQ(line, "");
    EXPECT_EQ(readInputLine(f.in, line), LineRead::End) << "the end stays the end";
}

TEST(ReadUciLine, ReadsLinesFarLongerThanOneBlock) {
    std::string position = "position startpos moves";
    for (int i = 0; i < 40000; ++i) position += i % 2 ? " g8f6" : " g1f3";
    position += "\n";
    ASSERT_GT(position.size(), 3 * INPUT_READ_BLOCK);
    FileInput f(position + "isready\n");
    std::string line;
    EXPECT_EQ(readInputLine(f.in, line), LineRead::Line);
    EXPECT_EQ(line, position);
    EXPECT_EQ(readInputLine(f.in, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    EXPECT_EQ(readInputLine(f.in, line), LineRead::End);
}

TEST(ReadUciLine, DropsALineOverTheLimitWhole) {
    FileInput f(std::string(100, 'x') + "\nstop\n" + std::string(11, 'y'));
    std::string line;
    EXPECT_EQ(readInputLine(f.in, line, 10), LineRead::TooLong);
    EXPECT_EQ(line, "");
    EXPECT_EQ(readInputLine(f.in, line, 10), LineRead::Line);
    EXPECT_EQ(line, "stop\n");
    // A line at the limit is kept; one character more is not.
    EXPECT_EQ(readInputLine(f.in, line, 10), LineRead::TooLong);
    EXPECT_EQ(readInputLine(f.in, line, 10), LineRead::End);
    FileInput g("123456789\n");
    EXPECT_EQ(readInputLine(g.in, line, 10), LineRead::Line);
    EXPECT_EQ(line, "123456789\n");
}

TEST(ReadUciLine, ALineOverTheLimitDoesNotFillTheBuffer) {
    // Ten blocks of one line, then a command: the buffer stays near the limit
    // while the long line goes by.
    const std::size_t limit = 1000;
    FileInput f(std::string(10 * INPUT_READ_BLOCK, 'z') + "\nisready\n");
    std::string line;
    EXPECT_EQ(readInputLine(f.in, line, limit), LineRead::TooLong);
    EXPECT_LE(f.in.data.size(), limit + INPUT_READ_BLOCK);
    EXPECT_EQ(readInputLine(f.in, line, limit), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    // The same line cut off by the end of input.
    FileInput g(std::string(3 * INPUT_READ_BLOCK, 'z'));
    EXPECT_EQ(readInputLine(g.in, line, limit), LineRead::TooLong);
    EXPECT_EQ(readInputLine(g.in, line, limit), LineRead::End);
}

TEST(TakeWaitingUciLine, NeverWaitsAndKeepsAPartLine) {
    PipeInput p;
    std::string line;
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::Pending) << "nothing sent yet";
    p.send("isready\nstop\nposi");
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::Line);
    EXPECT_EQ(line, "isready\n");
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::Line);
    EXPECT_EQ(line, "stop\n");
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::Pending) << "half a line is no line";
    p.send("tion startpos\ngo");
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::Line);
    EXPECT_EQ(line, "position startpos\n");
    // The waiting reader and the non-waiting one share what was read.
    p.send(" depth 1\n");
    EXPECT_EQ(readInputLine(p.in, line), LineRead::Line);
    EXPECT_EQ(line, "go depth 1\n");
    p.closeWriter();
    EXPECT_EQ(takeWaitingLine(p.in, line), LineRead::End);
}

TEST(TakeWaitingUciLine, ALongLineInPiecesIsDroppedWhole) {
    PipeInput p;
    std::string line;
    const std::size_t limit = 100;
    for (int i = 0; i < 5; ++i) {
        p.send(std::string(60, 'a'));
        EXPECT_EQ(takeWaitingLine(p.in, line, limit), LineRead::Pending);
        EXPECT_LE(p.in.data.size() - p.in.begin, limit + 60);
    }
    p.send("stop\nisready\n");
    EXPECT_EQ(takeWaitingLine(p.in, line, limit), LineRead::TooLong);
    EXPECT_EQ(takeWaitingLine(p.in, line, limit), LineRead::Line);
    EXPECT_EQ(line, "isready\n") << "the tail of the long line is no command";
}

TEST(TakeWaitingUciLine, TakesAFloodAtOnce) {
    PipeInput p;
    std::string flood;
    for (int i = 0; i < 2000; ++i) flood += "isready\n";
    flood += "stop\n";
    p.send(flood);
    std::string line;
    int lines = 0;
    while (takeWaitingLine(p.in, line) == LineRead::Line) ++lines;
    EXPECT_EQ(lines, 2001);
    EXPECT_EQ(line, "");
}

// The reader thread, in a child process of its own (it takes standard input for
// the rest of the process): it starts, fills the buffer the lines are taken from,
// raises searchAttention for a line that comes after it had to wait, and ends
// with the input.
TEST(InputReaderThread, FillsTheBufferAndCallsTheSearchAtOnce) {
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0) _exit(2);
            dup2(ends[0], 0);
            close(ends[0]);
            inputReset(0);
            if (write(ends[1], "first\n", 6) != 6) _exit(3);
            inputReaderStart();
            if (!inputReaderRunning()) _exit(4);
            std::string line;
            if (readInputLine(lineInput, line) != LineRead::Line || line != "first\n") _exit(5);
            // The reader now waits on an empty pipe; what comes next calls for the search.
            usleep(50000);
            searchAttention.store(false);
            if (write(ends[1], "second\n", 7) != 7) _exit(6);
            for (int i = 0; i < 200 && !searchAttention.load(); ++i) usleep(10000);
            if (!searchAttention.load()) _exit(7);
            if (readInputLine(lineInput, line) != LineRead::Line || line != "second\n") _exit(8);
            close(ends[1]);
            if (readInputLine(lineInput, line) != LineRead::End) _exit(9);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

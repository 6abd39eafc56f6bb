#include "frontend/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/child_alarm.h"
#include "frontend/temp_file.h"

namespace {

// Every line readTextLine gives for the file, in order.
std::vector<std::string> linesOf(std::FILE* file) {
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine(file, line)) {
        lines.push_back(line);
        // Even a line that is skipped is never held whole.
        EXPECT_LE(line.capacity(), 2 * MAX_TEXT_LINE);
    }
    return lines;
}

std::vector<std::string> linesOfFile(const std::string& path) {
    std::FILE* file = openTextFile(path.c_str());
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return {};
    std::vector<std::string> lines = linesOf(file);
    std::fclose(file);
    return lines;
}

TEST(FileRead, LinesUpToTheBoundAreReadWhole) {
    TempDir dir;
    const std::string longest(MAX_TEXT_LINE, 'a');
    const std::string longestWithCr = std::string(MAX_TEXT_LINE - 1, 'b') + "\r";
    const std::string path =
        dir.write("lines.epd", "first\r\n" + longest + "\n\n" + longestWithCr + "\nlast");
    const std::vector<std::string> lines = linesOfFile(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], longest);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], std::string(MAX_TEXT_LINE - 1, 'b'));
    EXPECT_EQ(lines[4], "last");
}

TEST(FileRead, LongerLineIsSkippedWholeAndReadingGoesOn) {
    TempDir dir;
    // Lines one byte over the bound, far over it, and over it without a line feed at the end.
    const std::string over(MAX_TEXT_LINE + 1, 'x');
    const std::string farOver(5 * MAX_TEXT_LINE + 17, 'y');
    const std::string path =
        dir.write("long.epd", "one\n" + over + "\ntwo\n" + farOver + "\r\nthree\n" + over);
    const std::vector<std::string> lines = linesOfFile(path);
    const std::vector<std::string> expected{"one", "", "two", "", "three", ""};
    EXPECT_EQ(lines, expected);
}

TEST(FileRead, NulBytesStayInTheLine) {
    TempDir dir;
    const std::string path = dir.write("nul.epd", std::string("a\0b\nc", 5));
    const std::vector<std::string> lines = linesOfFile(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("a\0b", 3));
    EXPECT_EQ(lines[1], "c");
}

TEST(FileRead, EndlessDeviceEndsAfterItsFirstLongLine) {
    // /dev/zero never brings a line feed: the first line is dropped and the
    // file counts as ended, in bounded memory and time.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = linesOfFile("/dev/zero");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(lines, std::vector<std::string>{""});
    EXPECT_LT(seconds, 5.0);
}

TEST(FileRead, PipeEndsAfterALongLine) {
    // The rest of a pipe may never come; what follows the long line is not read.
    std::FILE* pipe = popen("head -c 200000 /dev/zero | tr '\\0' x; printf '\\nnext\\n'", "r");
    ASSERT_NE(pipe, nullptr);
    const std::vector<std::string> lines = linesOf(pipe);
    pclose(pipe);
    EXPECT_EQ(lines, std::vector<std::string>{""});
}

TEST(FileRead, PipeLinesWithinTheBoundAreRead) {
    std::FILE* pipe = popen("printf 'one\\ntwo\\n'", "r");
    ASSERT_NE(pipe, nullptr);
    const std::vector<std::string> lines = linesOf(pipe);
    pclose(pipe);
    const std::vector<std::string> expected{"one", "two"};
    EXPECT_EQ(lines, expected);
}

TEST(FileRead, RegularFileOpensAsOne) {
    TempDir dir;
    const std::string path = dir.write("book.bin", "0123456789abcdef");
    std::FILE* file = openRegularFile(path.c_str());
    ASSERT_NE(file, nullptr);
    char bytes[17] = {};
    EXPECT_EQ(std::fread(bytes, 1, 16, file), 16u);
    EXPECT_EQ(std::string(bytes), "0123456789abcdef");
    std::fclose(file);
}

TEST(FileRead, OnlyARegularFileOpensAsOne) {
    TempDir dir;
    EXPECT_EQ(openRegularFile(dir.file("missing").c_str()), nullptr);
    EXPECT_EQ(openRegularFile(dir.path().c_str()), nullptr);  // a directory
    EXPECT_EQ(openRegularFile("/dev/null"), nullptr);
    EXPECT_EQ(openRegularFile("/dev/zero"), nullptr);
    // A FIFO without a writer: an ordinary open would wait for one for ever.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(inChildWithAlarm([&] { return openRegularFile(fifo.c_str()) == nullptr; }), 0);
}

TEST(FileRead, TextFileOfAnyKindOpensWithoutWaiting) {
    TempDir dir;
    EXPECT_EQ(openTextFile(dir.file("missing").c_str()), nullptr);
    EXPECT_TRUE(linesOfFile("/dev/null").empty());
    // A FIFO without a writer opens at once and reads as empty.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(inChildWithAlarm([&] {
                  std::FILE* file = openTextFile(fifo.c_str());
                  if (file == nullptr) return false;
                  std::string line;
                  const bool read = readTextLine(file, line);
                  std::fclose(file);
                  return !read;
              }),
              0);
}

TEST(FileRead, FifoWithAWriterIsReadLikeAFile) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(inChildWithAlarm([&] {
                  // The writer waits in its open for a reader, and writes a
                  // while after the reader came: the reads wait for the lines
                  // as reads of a FIFO do (they do not fail for want of data).
                  const pid_t writer = fork();
                  if (writer == 0) {
                      std::FILE* out = std::fopen(fifo.c_str(), "w");
                      if (out == nullptr) _exit(1);
                      usleep(200000);
                      std::fputs("alpha\nbeta\n", out);
                      std::fclose(out);
                      _exit(0);
                  }
                  usleep(200000);  // the writer is now waiting in its open
                  std::FILE* file = openTextFile(fifo.c_str());
                  if (file == nullptr) return false;
                  const std::vector<std::string> lines = linesOf(file);
                  std::fclose(file);
                  waitpid(writer, nullptr, 0);
                  return lines == std::vector<std::string>{"alpha", "beta"};
              }),
              0);
}

}  // namespace

// Shared set-up of the search tests: geometry tables, both hash tables, a clean
// search state and limits, positions from FEN, moves from text, and captured output.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "frontend/input/line_input.h"
#include "frontend/report/report_format.h"
#include "frontend/search_host.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/margins.h"
#include "search/report/pv_text.h"
#include "search/search_state.h"
#include "search/tt.h"

constexpr int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }

class SearchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        ensureAttackTables();
    }
    // Standard input is an open, empty pipe during each test, so a search that polls
    // finds no line (and no end of input, which would end a UCI search); tests write
    // lines into inputWriter.
    int savedStdin = -1;
    int inputWriter = -1;
    // The limits of the search a test starts with think().
    SearchLimits limits{};

    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        savedStdin = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        inputWriter = fds[1];
        std::clearerr(stdin);
        inputReset();
        installSearchHost();
        if (ttTable == nullptr) {
            ASSERT_TRUE(ttAllocate(8));
        }
        if (pawnTable == nullptr) {
            ASSERT_TRUE(pawnHashAllocate(8));
        }
        ttClear();
        pawnHashClear();
        ttGeneration = 1;
        searchStateReset(ss);
        stopCommanded = false;
        // A console search off the clock, for think(limits) and for the tests that
        // poll or iterate as the running search (activeLimits).
        limits = SearchLimits{};
        limits.noTimeLimit = true;
        activeLimits = limits;
        searchStartMs = 0;
    }
    void TearDown() override {
        if (inputWriter >= 0) close(inputWriter);
        dup2(savedStdin, 0);
        close(savedStdin);
        std::clearerr(stdin);
    }
    void sendInput(const char* text) const {
        ASSERT_EQ(write(inputWriter, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
    }
    static void load(const char* fen) { ASSERT_TRUE(setPosition(fen)) << fen; }
    // The generated move with the squares and promotion of a coordinate text ("e7e8q").
    static u32 mv(const char* text) {
        u32 m = 0;
        EXPECT_TRUE(textToMove(text, m)) << text;
        const u32 g = generatedMatch(m);
        EXPECT_NE(g, 0u) << text << " is not generated here";
        return g;
    }
    static std::string text(u32 m) {
        char buf[8];
        moveText(m, buf);
        return buf;
    }
};

// Room for the text of a reported line: 128 moves of 6 characters and a NUL.
constexpr int PV_TEXT_SIZE = 1024;

// The reported line (buildPvLine) as a UCI line writes it, each move followed by
// a space; returns the number of moves.
inline int buildPvText(char* buffer, int plies, int score = 0, ScoreBound bound = ScoreBound::Exact) {
    ShownLine line;
    const int count = buildPvLine(line, plies, score, bound);
    int len = 0;
    for (int i = 0; i < count; ++i) {
        len += reportMoveText(line.moves[i], activeLimits.uci, buffer + len);
        buffer[len++] = ' ';
    }
    buffer[len] = 0;
    return count;
}

// The lines of an output, without their line feeds.
inline std::vector<std::string> outputLines(const std::string& out) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        v.push_back(out.substr(start, end - start));
    if (start < out.size()) v.push_back(out.substr(start));
    return v;
}

// Runs f and returns what it wrote to standard output.
template <typename F>
std::string captureOutput(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Matches text against a pattern in which '#' stands for a decimal number (a '-'
// allowed in front), '%' for a move in coordinate notation, '*' for any run of
// characters, and every other character for itself. The parts matched by the
// wildcards are appended to parts, in order.
inline bool matchPattern(const char* t, const char* p, std::vector<std::string>& parts) {
    if (*p == 0) return *t == 0;
    const std::size_t mark = parts.size();
    if (*p == '#') {
        const char* e = t;
        if (*e == '-') ++e;
        if (*e < '0' || *e > '9') return false;
        while (*e >= '0' && *e <= '9') ++e;
        parts.emplace_back(t, e);
        if (matchPattern(e, p + 1, parts)) return true;
    } else if (*p == '%') {
        const bool square1 = t[0] >= 'a' && t[0] <= 'h' && t[1] >= '1' && t[1] <= '8';
        const bool square2 = square1 && t[2] >= 'a' && t[2] <= 'h' && t[3] >= '1' && t[3] <= '8';
        if (!square2) return false;
        int n = 4;
        if (t[4] != 0 && std::strchr("QRBN", t[4]) != nullptr) n = 5;
        parts.emplace_back(t, t + n);
        if (matchPattern(t + n, p + 1, parts)) return true;
    } else if (*p == '*') {
        for (const char* e = t;; ++e) {
            parts.emplace_back(t, e);
            if (matchPattern(e, p + 1, parts)) return true;
            parts.resize(mark);
            if (*e == 0) break;
        }
    } else if (*p == *t) {
        return matchPattern(t + 1, p + 1, parts);
    }
    parts.resize(mark);
    return false;
}

inline bool matchPattern(const std::string& text, const char* pattern) {
    std::vector<std::string> parts;
    return matchPattern(text.c_str(), pattern, parts);
}

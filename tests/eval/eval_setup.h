// Shared set-up of the evaluation tests: geometry and attack tables, a pawn
// hash, a position from FEN and back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"

constexpr int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }

class EvalTest : public testing::Test {
protected:
    // The attack tables too: play-out tests make moves.
    static void SetUpTestSuite() { ensureAttackTables(); }
    void SetUp() override {
        if (pawnTable == nullptr) {
            ASSERT_TRUE(pawnHashAllocate(8));
        }
    }
    static void load(const char* fen) { ASSERT_TRUE(setPosition(fen)) << fen; }
};

inline std::string fenOfPosition() {
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

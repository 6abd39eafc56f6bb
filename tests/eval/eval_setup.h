// Shared set-up of the evaluation tests: geometry tables, a pawn hash and a
// position from FEN.
#pragma once
#include <gtest/gtest.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"

constexpr int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }

class EvalTest : public testing::Test {
protected:
    static void SetUpTestSuite() { initDistanceTable(); }
    void SetUp() override {
        if (pawnTable == nullptr) {
            ASSERT_TRUE(pawnHashAllocate(8));
        }
    }
    static void load(const char* fen) { ASSERT_TRUE(setPosition(fen)) << fen; }
};

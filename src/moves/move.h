// The packed 32-bit Move word and the move list entry.
#pragma once
#include "board/types.h"

constexpr u32 MF_CASTLE = 0x80;
constexpr u32 MF_PROMOTION = 0x40;
constexpr u32 MF_CAPTURE = 0x20;
constexpr u32 MF_EN_PASSANT = 0x10;

// Whole-word masks.
constexpr u32 MOVE_CASTLE_MASK = 0x800000;
constexpr u32 MOVE_PROMOTION_MASK = 0x400000;
constexpr u32 MOVE_CAPTURE_MASK = 0x200000;
constexpr u32 MOVE_EN_PASSANT_MASK = 0x100000;
constexpr u32 MOVE_TACTICAL_MASK = 0x600000;

constexpr int MAX_MOVES = 256;

constexpr u32 makeMoveWord(int from, int to, u32 flags = 0, u32 promoted = 0) {
    return static_cast<u32>(from) | static_cast<u32>(to) << 8 | flags << 16 | promoted << 24;
}
constexpr int moveFrom(u32 m) { return static_cast<int>(m & 0xFF); }
constexpr int moveTo(u32 m) { return static_cast<int>((m >> 8) & 0xFF); }
constexpr int moveFlags(u32 m) { return static_cast<int>((m >> 16) & 0xFF); }
constexpr int movePromoted(u32 m) { return static_cast<int>(m >> 24); }

struct ScoredMove {
    u32 move;
    i32 score;
};

void addPromotions(ScoredMove* list, int& count, int from, int to);
void addEnPassant(ScoredMove* list, int& count, int from, int to);

// The packed Move word, as make plays it and every table stores it: from, to,
// flags and the promoted piece, one byte each from the lowest.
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
// The bytes that identify a move of a position: from, to and promoted. A move
// read from text or from a table is matched against the generated moves on these.
constexpr u32 MOVE_SQUARES_AND_PROMOTION = 0xFF00FFFF;

constexpr Move makeMoveWord(Square from, Square to, u32 flags = 0, u32 promoted = 0) {
    return static_cast<u32>(from) | static_cast<u32>(to) << 8 | flags << 16 | promoted << 24;
}
constexpr Square moveFrom(Move m) { return static_cast<int>(m & 0xFF); }
constexpr Square moveTo(Move m) { return static_cast<int>((m >> 8) & 0xFF); }
constexpr int moveFlags(Move m) { return static_cast<int>((m >> 16) & 0xFF); }
constexpr int movePromoted(Move m) { return static_cast<int>(m >> 24); }

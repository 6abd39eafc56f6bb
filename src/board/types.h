// Fixed-width integer names used throughout the engine.
#pragma once
#include <cstdint>

using u8 = std::uint8_t;
using i8 = std::int8_t;
using u16 = std::uint16_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

// A move packed in one word: from, to, flags and promoted piece, a byte each
// (board/move_word.h); 0 is no move.
using Move = u32;
// A square of the 0x88 board: rank * 16 + file, on the board when (sq & 0x88) == 0.
using Square = int;

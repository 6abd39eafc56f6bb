// Weights of the terms proper to the endgame evaluator.
#pragma once
#include "board/types.h"

constexpr i32 TRADE_DOWN_WEIGHT = 2;
constexpr i32 KBN_CORNER_WEIGHT = 10;
constexpr i32 KBN_CENTRE_WEIGHT = 2;
constexpr i32 KBN_MATERIAL = 646;
constexpr i32 MINOR_LIMIT = 646;
constexpr i32 ONE_ROOK = 500;
constexpr i32 TWO_BISHOPS = 650;
constexpr i32 TWO_ROOKS = 1000;

// Static exchange evaluation of a capture.
#pragma once
#include "board/types.h"

// The material the side to move wins (or, negative, loses) on the move's
// destination when both sides capture there, least valuable attacker first, for
// as long as capturing pays.
int staticExchange(Move move);

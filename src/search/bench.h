// The "bench" command: a fixed set of positions searched to a fixed depth.
#pragma once
#include "board/types.h"

// Clears the tables, searches every built-in position and prints "N nodes M nps".
// Returns N, the node count that is the engine's signature.
u64 runBench();

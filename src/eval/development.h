// Development terms of the middlegame evaluator, each from its own side's view.
#pragma once
#include "board/position.h"

// Early in the game: centre pawns and minor pieces still at home, and a queen
// brought out before the minors.
int development(int colour);
inline int developmentWhite() { return development(WHITE); }
inline int developmentBlack() { return development(BLACK); }

// Static evaluation from the side to move's point of view.
#pragma once

constexpr int ENDGAME_MATERIAL = 2650;
constexpr int DEVELOPMENT_MATERIAL = 5838;

// The endgame evaluator when pieceMaterialSum <= ENDGAME_MATERIAL, else the middlegame one.
int evaluate();
int evaluateMiddlegame();
int evaluateEndgame();
// Own pieces and pawns less the other side's.
int materialBalance(int colour);

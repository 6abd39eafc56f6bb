// Static evaluation from the side to move's point of view.
#pragma once

constexpr int ENDGAME_MATERIAL = 2650;
constexpr int DEVELOPMENT_MATERIAL = 5838;

int evaluate();
int evaluateMiddlegame();
int evaluateEndgame();
int materialBalance(int colour);

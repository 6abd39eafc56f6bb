// The progress of an analysis on standard error, when that is a terminal: a
// bar of the positions searched in the game at hand, redrawn in place.
#pragma once

// Whether the bar is shown (standard error is a terminal).
bool progressShown();
// Starts the bar of a game.
void progressGame(int number);
// Redraws the bar: `done` positions of `total` searched.
void progressStep(int done, int total);
// Clears the bar's line.
void progressEnd();

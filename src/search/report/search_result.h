// The end of a search: the move it answers with and how it says so, in UCI
// ("bestmove" with the reply to ponder on) and at the console (the move played,
// the speed, a mate announced).
#pragma once
#include "board/types.h"

// The search's best move if it is a real move of the root position, else the
// first legal one (a search stopped before its first root move completed may
// hold a stale table move there). 0 when there is no legal move.
Move reportedMove();
// The closing line and "bestmove", once a search that must wait for "stop" or
// "ponderhit" has its answer.
void reportUci(Move best);
// The speed line of a console search: thousands of nodes per second and seconds.
void printSpeed(i32 startMs, u64 totalNodes);
// The console's line of the move the engine plays: "move e2e4".
void printConsoleMove(Move move);
// Plays the move at the console and announces it, and a mate it sees.
void reportConsole(Move best, int score);

// The end of a search: the move it answers with and how it says so, in UCI
// ("bestmove" with the reply to ponder on) and at the console (the move played,
// the speed, a mate announced), as records for the host.
#pragma once
#include "board/types.h"

// The search's best move if it is a real move of the root position, else the
// first legal one (a search stopped before its first root move completed may
// hold a stale table move there). 0 when there is no legal move.
Move reportedMove();
// The closing line and "bestmove", once a search that must wait for "stop" or
// "ponderhit" has its answer.
void reportUci(Move best);
// "bestmove" with the move (0 for none) and the reply to ponder on (0 for none).
void reportBestMove(Move best, Move ponder);
// The speed of a console search: its nodes over the time since startMs.
void reportSpeed(i32 startMs, u64 totalNodes);
// The console's move played, with the score that may announce a mate (0 for none).
void reportConsoleMove(Move move, int score);
// Plays the move at the console and announces it, and a mate it sees; without a
// move, the mate or stalemate of the side to move.
void reportConsole(Move best, int score);

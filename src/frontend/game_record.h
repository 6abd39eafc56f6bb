// The game played at the console: the position it began from, its moves and
// who played each, kept for "pgn".
#pragma once
#include <vector>

#include "board/fen.h"
#include "board/types.h"

struct GameMove {
    Move move;
    bool byEngine;
};

struct GameRecord {
    char startFen[FEN_BUFFER_SIZE];
    // Began from a position set up ("setboard", or the one an EPD run left)
    // rather than from the initial position.
    bool setUp;
    // The day the game began, "YYYY.MM.DD" in local time.
    char date[11];
    std::vector<GameMove> moves;
};

extern GameRecord game;

// A new game from the current position.
void gameStart(bool setUp);
// The move just played on the board, by the engine or by the person at the console.
void gameMovePlayed(Move move, bool byEngine);
// "undo" took the last move back. Taken back past the record's first move (an
// EPD run's move), the record starts anew from the position on the board.
void gameMoveTakenBack();
// A search with the front end's limits (frontend/search_request.h), recording the move the engine played, if
// it played one.
void thinkAndRecord();

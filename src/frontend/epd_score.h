// The moves an EPD position names: the graded SAN list of its "c0" comment,
// e.g. "Nf3=10, Ng5=3", and the SAN moves of "bm" and "am", each read as a move
// of the position, and the points they give the engine's move.
#pragma once
#include <string>
#include <vector>

#include "board/types.h"

// The points of a move that solves a position.
constexpr int EPD_FULL_MARK = 10;

// A move named by a position's graded list, "bm" or "am", with its points.
struct EpdKeyMove {
    Move move;
    int points;
};

// What the operations of one position name, read in the position before the
// engine moves: the moves in the order written, and the texts that name no
// legal move or more than one (each text once).
struct EpdKey {
    std::vector<EpdKeyMove> moves;
    std::vector<std::string> unreadable;
};

// Reads a graded list such as "Nf3=10, Ng5=3" (opening double quote optional;
// it ends at a double quote, a line feed or the end of the text) in the
// current position. Returns the number of entries read.
int epdReadGradedList(const char* list, EpdKey& key);
// Reads the moves of a "bm" or "am" operation (the text after the marker, up
// to ";" or the end of the line) in the current position; each named move gets
// the full mark. Returns the number of move texts read.
int epdReadMoveList(const char* moves, EpdKey& key);
// Points of the last move of key that is move (matched by squares and
// promotion), or 0; whether key names move at all.
int epdPointsOf(const EpdKey& key, Move move);
bool epdNames(const EpdKey& key, Move move);
// The points the graded list gives move in the current position.
int epdScoreMove(const char* list, Move move);

// The operation of a suite line with the given two-letter code ("bm", "am",
// "c0", "id"): the code as a word of its own outside double quotes, so "am"
// is found in "am Nf3;" but not in "id \"Hamburg am Main\""; null when there
// is none.
const char* epdFindOperation(const char* line, const char* code);
// Where the position text of a suite line ends: at its first operation "bm"
// or "am"; null when the line has neither.
const char* epdPositionEnd(const char* line);
// The text of an operation: from the first double quote after its marker up
// to the next ";" (or the end of the line). Empty when no quote follows.
std::string epdQuotedText(const char* marker);

// What a suite line asks of the engine's move: a graded "c0" list when the
// line has one, else its "bm" and "am" moves.
struct EpdTask {
    bool hasList;       // a "c0" marker
    std::string shown;  // printed before the score: the list, or the "bm" and "am" operations
    EpdKey graded;
    EpdKey best;
    EpdKey avoid;
    int bestTexts;   // move texts of "bm", readable or not
    int avoidTexts;  // move texts of "am", readable or not
};

// Reads the task of a suite line in the current position. False when the line
// has no "c0" and no move after "bm" or "am": nothing to grade.
bool epdReadTask(const char* line, EpdTask& task);
// The points of the engine's move (0 when it made none): those of its entry in
// the graded list; else the full mark when it is one of the best moves (if
// any are given) and none of the moves to avoid. A task whose moves are all
// unreadable gives nothing.
int epdTaskScore(const EpdTask& task, Move played);

// Endgame tablebases (Syzygy WDL and DTZ files): loading a set of folders and
// probing positions of few men. This header is the whole of what the rest of the
// engine sees of the prober; the probing library stays behind it.
//
// Loading (tbLoad) and the root probe (tbProbeRoot) run on one thread between
// searches. The WDL probe (tbProbeWdl) may run on every search thread at once:
// each table is opened and read once while loading, so that a probe only reads.
#pragma once
#include <bit>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/types.h"

// A position's result for the side to move. Under the fifty-move rule a cursed
// win is a draw and a blessed loss is a draw: the win or loss needs more than
// fifty moves without a capture or pawn move.
enum class TbWdl : i8 { Loss = -2, BlessedLoss = -1, Draw = 0, CursedWin = 1, Win = 2 };

// What loading a path found: the tables it took and, for each folder or file it
// refused, why.
struct TbLoadReport {
    int tables = 0;                     // distinct tables with a WDL file, as loaded
    int largest = 0;                    // the most men (kings included) of a loaded table
    std::vector<std::string> problems;  // one line each, without a line feed
};

// Replaces the tables in use by those of the folders in paths (separated by ':');
// an empty path (or "<empty>") unloads every table. A folder that is missing or
// unreadable, or that holds a table file that is truncated, of the wrong kind or
// not the table its name says, is not used at all.
TbLoadReport tbLoad(const std::string& paths);

// The most men of a loaded table; 0 when none is loaded.
int tbLargest();

// The men on the board of the current position, kings included.
inline int menOnBoard() { return std::popcount(pos.occupied[WHITE] | pos.occupied[BLACK]); }

// The WDL result of the current position, which must have no castling rights,
// a half-move clock of 0 and at most tbLargest() men. False when the tables give
// no answer (no table for the material, or a probe that failed).
bool tbProbeWdl(TbWdl& result);

// One legal move of the root and the result it keeps: the result for the side
// that plays it and the distance, in plies, to the next capture or pawn move
// (or to mate) with best play.
struct TbMoveResult {
    Move move;
    TbWdl wdl;
    i32 dtz;
};

// The current position's result and each legal move's, from the DTZ tables,
// with the fifty-move rule counted from the position's half-move clock; the
// position's result and distance are those of its best move. The position
// must have no castling rights, at most tbLargest() men and at least one legal
// move. False when some table is missing or a probe failed.
struct TbRootResult {
    TbWdl wdl;
    i32 dtz;
    int count;
    TbMoveResult moves[256];
};
bool tbProbeRoot(TbRootResult& result);

// Whether this engine was built with the probing library.
bool tbAvailable();

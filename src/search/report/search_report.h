// What the search has to say, as plain records. The search writes no text: it
// hands each record to its host (search/search_host.h), and the front end
// writes it in the dialect in use. A record names its kind; each kind fills the
// fields listed with it and leaves the others zero. A new field is added here,
// filled where the record is made (search/report/*.cpp) and written by the
// front end's writer of the kind (frontend/report/*.cpp).
#pragma once
#include "board/types.h"
#include "search/score_bound.h"
#include "search/search_state.h"

// The moves of a report's line, as the report shows them.
struct ShownLine {
    i32 length;
    Move moves[MAX_PLY];
};

enum class ReportKind : u8 {
    CurrentMove,   // move, moveNumber: a root move the search starts on
    Progress,      // timeMs, nodes, nps, hashfull, tbHits: now and then within an iteration
    Line,          // depth, selDepth, multiPv (0: none), score, bound, timeMs, nodes, nps, hashfull, tbHits,
                   // line
    NoMoveLine,    // inCheck (mated, else stalemated), timeMs, nodes, nps, hashfull, tbHits: the closing
                   // line of a position without a move
    BookMove,      // move: the opening book answers
    BestMove,      // move (0: none), ponder (0: none): the answer of a UCI search
    ConsoleLine,   // depth, nodes, score, line: the console's line of a new best move
    ConsoleSpeed,  // timeMs, nodes, tbHits: the speed of a console search
    ConsoleMove,   // move (0: none), score, inCheck: the move the engine plays at the console,
                   // and the mate it sees (or, without a move, mate or stalemate)
};

struct SearchReport {
    ReportKind kind;
    i32 depth;     // plies
    i32 selDepth;  // the deepest ply reached
    i32 multiPv;   // the line's rank in a multi-line search; 0 in a search of one line
    i32 score;     // centipawns or a mate score, from the side to move's view
    ScoreBound bound;
    u64 nodes;
    i32 timeMs;  // since the search started
    u64 nps;
    i32 hashfull;  // per mille of the transposition table in use
    // The search probes tablebases (tables are loaded and the probe limit lets
    // it), and the probes of all its threads that gave a result.
    bool tablebases;
    u64 tbHits;
    Move move;
    i32 moveNumber;
    Move ponder;
    bool inCheck;
    ShownLine line;
};

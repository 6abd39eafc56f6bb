// The numbers that shape the search: depths in search units (ONE_PLY to a ply),
// pruning margins in centipawns, and from which move on reductions start.
#pragma once
#include "search/search_state.h"

// Extensions come in halves of a ply: a pawn reaching the seventh rank or a queen
// promotion gets half a ply, so two such moves make a ply between them.
constexpr int HALF_PLY = ONE_PLY / 2;

// Nodes with less than a ply left are leaves and go to quiescence. So do nodes of
// this depth and more: every depth the table stores stays below it, within the
// 8-bit depth field of an entry.
constexpr int STORABLE_DEPTH_LIMIT = 255;

// Check extensions: a ply for a side in check, two when it has a single reply.
constexpr int CHECK_EXTENSION = ONE_PLY;
constexpr int SINGLE_REPLY_EXTENSION = 2 * ONE_PLY;

// Null move: the null-move search skips this much depth on top of the ply of the
// null move itself, and more in nodes deeper than NULL_MOVE_DEEP_ABOVE whose piece
// material (both sides, kings and pawns not counted) exceeds the pawn material of both
// sides by more than NULL_MOVE_DEEP_MATERIAL.
constexpr int NULL_MOVE_REDUCTION = 2 * ONE_PLY;
constexpr int NULL_MOVE_DEEP_REDUCTION = 3 * ONE_PLY;
constexpr int NULL_MOVE_DEEP_ABOVE = 6 * ONE_PLY;
constexpr int NULL_MOVE_DEEP_MATERIAL = 2000;
// A table entry that failed low at nearly this node's depth (at most a ply less)
// says the null move will fail low too: it is not tried.
constexpr int NULL_MOVE_TT_DEPTH_SLACK = ONE_PLY;

// Internal iterative deepening: a PV node of at least this depth without a move to
// try first finds one with a search this much shallower.
constexpr int IID_MIN_DEPTH = 3 * ONE_PLY;
constexpr int IID_REDUCTION = 2 * ONE_PLY;

// Razoring: three plies from the horizon, a side this far behind alpha on material
// (with the opponent holding at least RAZOR_MIN_OPPONENT_PIECES pieces) is searched
// as if only two plies were left.
constexpr int RAZOR_DEPTH = 3 * ONE_PLY;
constexpr int RAZOR_TO_DEPTH = 2 * ONE_PLY;
constexpr int RAZOR_MARGIN = 950;
constexpr int RAZOR_MIN_OPPONENT_PIECES = 4;

// Futility pruning: two plies and one ply from the horizon, a quiet move whose
// material gain cannot bring the balance plus this margin above alpha is not searched.
constexpr int EXTENDED_FUTILITY_DEPTH = 2 * ONE_PLY;
constexpr int EXTENDED_FUTILITY_MARGIN = 700;
constexpr int FUTILITY_DEPTH = ONE_PLY;
constexpr int FUTILITY_MARGIN = 421;

// Late-move reductions: in nodes deeper than this, quiet late moves are first searched
// a ply shallower than the others.
constexpr int LMR_ABOVE_DEPTH = 2 * ONE_PLY;
constexpr int LMR_REDUCTION = ONE_PLY;
// The first legal move (counted from 1) that may be reduced: at the root and below it.
constexpr int LMR_FIRST_ROOT_MOVE = 5;
constexpr int LMR_FIRST_NODE_MOVE = 6;

// Quiescence skips a capture whose ordering score (for a losing capture, its exchange
// value) falls more than this short of the gap between the static evaluation and alpha.
constexpr int QS_LOSING_CAPTURE_MARGIN = 100;

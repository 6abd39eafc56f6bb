// The root search: every root move, the best one reported as it is found
// (search/report/root_lines.h).
#pragma once

#include "board/types.h"
#include "search/score_bound.h"

int rootSearch(int alpha, int beta, int depth);

// The tablebase options, as the front end sets them between searches and the
// search reads them.
#pragma once
#include <string>

#include "board/types.h"

struct TbOptions {
    // The folders of the tables in use, separated by ':'; empty for none.
    std::string path;
    // The search probes the WDL tables only at nodes of at least this many plies
    // of depth left, and only in positions of at most probeLimit men.
    i32 probeDepth = 1;
    i32 probeLimit = 7;
    // Whether a win or loss that takes more than fifty moves without a capture
    // or pawn move counts as a draw.
    bool rule50 = true;
};

extern TbOptions tbOptions;

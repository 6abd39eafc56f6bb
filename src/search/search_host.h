// The search's one way to the program around it. The search reads no input and
// prints nothing: every line it has to say goes to report() as a record
// (search/report/search_report.h), and at its checkpoints it lets the program
// obey the input that waits. The front end fills the host in
// (frontend/search_host.cpp); until then the search says nothing, waits for
// nothing and has no book.
#pragma once
#include <atomic>

#include "board/types.h"
#include "search/report/search_report.h"

struct SearchHost {
    // A line the search has to say.
    void (*report)(const SearchReport& record);
    // The search is at a checkpoint (every so many nodes, and at its next node
    // once searchAttention is raised): the host obeys the input that waits. It
    // may stop the search (searchStopCommand), put a ponder search on the clock
    // (searchPonderhit) or end the program.
    void (*checkpoint)();
    // A UCI "go ponder" or "go infinite" whose search ended by itself holds its
    // answer here, the host obeying input, until "stop" or "ponderhit" arrives.
    void (*hold)();
    // Waits, obeying input as at a checkpoint, until ms have passed since the
    // search started, its hard limit is reached or it is stopped.
    void (*pause)(i32 ms);
    // The opening book's move for the current position; false when it has none.
    bool (*bookMove)(Move& move);
};

extern SearchHost searchHost;

// Raised by the host when input arrives while a search runs: every searching
// thread makes a checkpoint at its next node (a helper's checkpoint looks only
// at the stop request of its threads). The search lowers it at the checkpoint.
extern std::atomic<bool> searchAttention;

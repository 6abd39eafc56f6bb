// The engine's options beyond the table sizes and the threads: the lines a UCI
// search reports, the playing-strength limit and its rating, whether the book
// is used, the time kept back from the clock for the link to the interface,
// and what "ponderhit" does to the clock. The UCI options and the book set them
// (frontend/uci_option.h, frontend/book.h); each search takes what it needs
// from them (frontend/search_request.h).
#pragma once
#include "board/types.h"

struct EngineOptions {
    i32 multiPv;
    u8 limitStrength;
    i32 uciElo;
    // A book is open and in use (OwnBook).
    u8 bookEnabled;
    i32 moveOverheadMs;
    u8 resetTimerOnPonderhit;
    // The "Ponder" option: whether the interface means to ask for ponder searches.
    // The engine ponders whenever a "go ponder" asks, so nothing else reads it.
    u8 ponder;
    // UCI_ShowWDL: the info lines with a score carry "wdl W D L" too.
    u8 showWdl;
};

extern EngineOptions options;

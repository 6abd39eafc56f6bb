// What the search asks of the program around it. The front end defines these
// (frontend/search_hooks.cpp), so that the search includes nothing above it.
#pragma once
#include "board/types.h"

// A move from the opening book for the current position; false when it has none.
bool probeBookMove(Move& move);
// Ends the program in order (the search's helper threads stopped first), for a
// "quit" that the input poll reads during a search.
[[noreturn]] void quitFromSearch();

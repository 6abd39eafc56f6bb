// The front end's side of what the search asks of it: the opening book and the exit.
#include "search/search_hooks.h"

#include "frontend/book.h"
#include "frontend/quit.h"

bool probeBookMove(Move& move) { return bookProbe(move); }

void quitFromSearch() { engineQuit(); }

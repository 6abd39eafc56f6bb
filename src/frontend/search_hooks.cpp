// The front end's side of what the search asks of it: the opening book and the exit.
#include "search/search_hooks.h"

#include "board/variant.h"
#include "frontend/book.h"
#include "frontend/quit.h"

// The book holds standard chess positions only.
bool probeBookMove(Move& move) { return !chess960Mode && bookProbe(move); }

void quitFromSearch() { engineQuit(); }

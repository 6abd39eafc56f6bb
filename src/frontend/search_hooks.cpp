// The front end's side of what the search asks of it: the opening book and the exit.
#include "search/search_hooks.h"

#include "board/variant.h"
#include "frontend/book.h"
#include "frontend/quit.h"
#include "search/threads/helper_threads.h"

// The book holds standard chess positions only.
bool probeBookMove(Move& move) { return !chess960Mode && bookProbe(move); }

// The helpers stop first, so that the program ends with no thread of its search
// still running.
void quitFromSearch() {
    helpersStop();
    engineQuit();
}

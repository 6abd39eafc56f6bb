// The orderly exit, kept apart from the start-up so that the search's input
// poll can reach it without pulling in everything engineInit sets up.
#include <cstdlib>

#include "frontend/book.h"
#include "frontend/engine.h"
#include "search/tt.h"

void engineQuit() {
    bookClose();
    ttFree();
    std::exit(EXIT_SUCCESS);
}

// The orderly exit: "quit" from the console, from UCI, or read by the search's
// input poll, and the end of UCI input.
#include "frontend/quit.h"

#include <cstdlib>

#include "frontend/book.h"
#include "search/tt.h"

void engineQuit() {
    bookClose();
    ttFree();
    std::exit(EXIT_SUCCESS);
}

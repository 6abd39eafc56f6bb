// The orderly exit, kept apart from the start-up so that the fuzz harness can put
// its own exit in its place.
#pragma once

// Closes the book, releases the transposition table and ends the process with status 0.
[[noreturn]] void engineQuit();

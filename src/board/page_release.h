// Giving memory pages back to the system.
#pragma once
#include <cstddef>

// Gives the whole pages inside the block back to the system: they read as
// zeros when next touched, and are resident no more until then. The bytes of
// the block on pages it shares with other memory stay as they are.
//
// A thread that ends gives back its own thread-local records this way: the C
// library keeps the stacks of ended threads for the threads it starts later,
// and the thread-local block (cleared whole as each thread starts, so resident
// whole) with them.
void releasePages(void* block, std::size_t bytes);

// The input of a running search, obeyed by the front end at the search's
// checkpoints (search/checkpoint.h): what waits when the search reaches one is
// taken as the engine has always taken it (a line that arrives during the
// search makes the search reach one at its next node).
//
// UCI: every whole line waiting, up to and with a "stop" (the end of input
// reads as "quit"), or up to the line after which the time is up, what follows
// staying for the UCI loop; "quit" ends the program, "stop" stops, "isready" is
// answered, "ponderhit" puts a ponder search on the clock, any other line is
// dropped. The console takes one waiting line (or a piece of it) per
// checkpoint: "stop" or "?" stops the search, which plays its move as when its
// time is up; any other line is dropped, neither obeyed nor kept for later.
#pragma once
#include "board/types.h"

// The host's checkpoint.
void obeySearchInput();
// The host's hold: a UCI search that must wait for "stop" or "ponderhit" reads
// and obeys one line at a time until one of them (or "quit") arrives.
void holdSearchAnswer();
// The host's pause: obeys input as at a checkpoint until ms have passed since
// the search started, the hard limit is reached or "stop" arrives.
void pauseSearch(i32 ms);

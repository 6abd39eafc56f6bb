// The front end as the search's host (search/search_host.h): the records the
// search hands over are written in their dialect, the input of a running search
// is obeyed (frontend/input/search_input.h), and the book answers first.
#pragma once

// Puts the front end in the search's host (engineInit does, as the engine starts).
void installSearchHost();

// The pace of a search under the strength limit.
#pragma once

// A UCI search on the clock that the node budget ended answers after about the time
// the engine takes at full strength, its soft target (never past its hard limit),
// reading and obeying input meanwhile; a pondering search first waits for
// "ponderhit" or "stop". Any other search returns at once.
void keepHumanPace();

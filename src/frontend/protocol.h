// The protocol the engine speaks on standard input and output: the console's
// own commands until "uci" switches to UCI for the rest of the session.
#pragma once

extern bool uciMode;

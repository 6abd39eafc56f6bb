/*
 * Defines the shared protocol flag, which starts out false for console mode.
 */
#include "frontend/protocol.h"

bool uciMode = false;

// A copy of the transposition table, taken while no search runs and put back
// later: the analysis sets the table aside for a search that must not see what
// the searches before it stored, and then goes on with the table as it was.
#pragma once
#include <memory>

#include "board/types.h"
#include "search/tt.h"

struct TableSnapshot {
    std::unique_ptr<TTSlot[]> slots;  // held from one copy to the next
    i64 bytes;                        // the size of the copy held; 0 for none
};

// Copies the table into the snapshot (its block taken once for the table's
// size). False, with nothing copied, when there is no table or no memory for
// the copy.
bool tableSave(TableSnapshot& snapshot);
// Puts the copy back, over the table of the same size it was taken from.
void tableRestore(const TableSnapshot& snapshot);

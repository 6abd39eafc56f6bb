// The hash-table size commands ("hash", "phash", the UCI options Hash and
// PawnHash): resize the table and say so when the memory for the size asked
// for could not be had, so that a smaller table is never taken for the one
// asked for.
#pragma once

// Sizes in MB as the command gives them; the allocators clamp them
// (8..1024 and 8..128) and round them down to a power of two.
void resizeHashTable(int megabytes);
void resizePawnHashTable(int megabytes);

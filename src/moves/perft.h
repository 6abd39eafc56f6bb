// Perft, divide, pawndiv, xperft and the perft hash.
#pragma once
#include "moves/move.h"

constexpr int PERFT_HASH_ENTRIES = 1000000;

// One entry, as four words that threads read and write each whole (relaxed
// atomics). The key is kept xor-ed with the other three words, so an entry half
// written by another thread yields a key that is not the prober's position and
// is taken for no entry at all.
struct PerftHashEntry {
    u64 count;
    u64 depth;
    u64 pawnKey;
    u64 check;  // key ^ count ^ depth ^ pawnKey
};

extern PerftHashEntry* perftHash;
// Counted by the thread that probes: pawndiv counts on one thread and reads its own.
extern constinit thread_local int pawnHits;
extern constinit thread_local int pawnCollisions;
// Test hook: while set, perftHashAlloc fails as if the memory could not be had.
extern bool perftHashRefuseAlloc;
// Test hook: while set, perft makes and unmakes every move of the last ply too,
// the reference the counting of the last ply is checked against.
extern bool perftLeavesByMake;

// Returns false (after printing "not enough memory.\n\n") when the table can't be had.
bool perftHashAlloc();
void perftHashFree();
u64 perftHashProbe(int depth);
void perftHashStore(int depth, u64 count);
u64 perftHashed(int depth);
u64 perftStats(int depth, u64& castles, u64& captures, u64& enPassants, u64& promotions);
int countLegalMoves(ScoredMove* list);
// The self-check of perft in check: the legal moves among the given evasions must
// be exactly the legal moves of the Position. Prints "error: \n <fen> \n" and
// returns false when they are not.
bool checkEvasions(const ScoredMove* evasions, int count);

// perftHashed(depth) with the root's moves shared out among `threads` threads
// (the calling one among them); every thread counts on its own copy of the
// Position, all of them in the one table. The same count for any number of threads.
u64 perftHashedThreads(int depth, int threads);

// perft and divide count on `threads` threads, with the same rows in the same
// order as on one; pawndiv and xperft count on the calling thread alone (the
// statistics of pawndiv depend on the order in which the table is used).
void perft(int depth, int threads);
void divide(int depth, int threads);
inline void perft(int depth) { perft(depth, 1); }
inline void divide(int depth) { divide(depth, 1); }
void pawnDivide(int depth);
void xperft(int depth);

// Perft, divide, pawndiv, xperft and the perft hash.
#pragma once
#include "moves/move.h"

constexpr int PERFT_HASH_ENTRIES = 1000000;

struct PerftHashEntry {
    i32 depth;
    u64 count;
    u64 key;
    u64 pawnKey;
};

extern PerftHashEntry* perftHash;
extern int pawnHits;
extern int pawnCollisions;
// Test hook: while set, perftHashAlloc fails as if the memory could not be had.
extern bool perftHashRefuseAlloc;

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

void perft(int depth);
void divide(int depth);
void pawnDivide(int depth);
void xperft(int depth);

/*
 * Gives searchHost callable functions from the start, so the search needs no null checks.
 */
#include "search/search_host.h"

namespace {

void sayNothing(const SearchReport&) {}
void obeyNothing() {}
void waitForNothing(i32) {}
bool noBook(Move&) { return false; }

}  // namespace

SearchHost searchHost{sayNothing, obeyNothing, obeyNothing, waitForNothing, noBook};

std::atomic<bool> searchAttention{false};

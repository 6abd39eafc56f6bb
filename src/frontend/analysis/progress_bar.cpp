/*
 * Draws a text bar on standard error; the game number set by progressGame is shared with the later
 * progressStep calls.
 */
#include "frontend/analysis/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int BAR_WIDTH = 40;
int gameNumber = 0;

}  // namespace

bool progressShown() { return isatty(STDERR_FILENO) == 1; }

void progressGame(int number) { gameNumber = number; }

void progressStep(int done, int total) {
    if (!progressShown() || total <= 0) return;
    char bar[BAR_WIDTH + 1];
    // Integer division rounds down: 7 of 30 gives 7 * 40 / 30 = 9 cells.
    const int filled = done * BAR_WIDTH / total;
    for (int i = 0; i < BAR_WIDTH; ++i) bar[i] = i < filled ? '#' : '.';
    bar[BAR_WIDTH] = '\0';
    std::fprintf(stderr, "\rgame %d [%s] %d/%d positions", gameNumber, bar, done, total);
    std::fflush(stderr);
}

void progressEnd() {
    if (!progressShown()) return;
    // Back to the line's start, and the line cleared.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

#include "search/clock.h"

#include <sys/select.h>
#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "board/settings.h"
#include "board/text.h"
#include "search/search_hooks.h"
#include "search/search_state.h"

bool inputPollOff = false;

namespace {

constexpr int POLL_LINE_SIZE = 256;

bool inputWaiting() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval zero{0, 0};
    return select(1, &readable, nullptr, nullptr, &zero) > 0;
}

}  // namespace

i32 nowMs() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    const u64 ms = static_cast<u64>(tv.tv_sec) * 1000 + static_cast<u64>(tv.tv_usec) / 1000;
    return static_cast<i32>(static_cast<u32>(ms));
}

i32 elapsedMs(i32 since) { return static_cast<i32>(static_cast<u32>(nowMs()) - static_cast<u32>(since)); }

void checkTime() {
    if (elapsedMs(settings.searchStartMs) >= settings.timeBudgetMs) ss.stop = true;
}

namespace {

// Reads one line (the end of input reads as "quit") and obeys it as a running
// UCI search does; console lines are dropped. Returns true for "stop" and "ponderhit".
bool obeySearchLine() {
    char line[POLL_LINE_SIZE];
    if (std::fgets(line, sizeof line, stdin) == nullptr) std::strcpy(line, "quit\n");
    if (settings.uciMode != 1) return false;
    if (startsWith(line, "quit")) quitFromSearch();
    if (startsWith(line, "stop")) {
        ss.stop = true;
        return true;
    }
    if (startsWith(line, "isready")) {
        std::fputs("readyok\n", stdout);
    } else if (startsWith(line, "ponderhit")) {
        settings.noTimeLimit = 0;
        if (settings.resetTimerOnPonderhit) {
            settings.searchStartMs = nowMs();
            ss.nodes = 0;
        }
        return true;
    }
    return false;
}

}  // namespace

void pollInput() {
    // Once stopped, the search only unwinds: what the interface sends after
    // "stop" (the next position and go) is left for the UCI loop to read.
    if (inputPollOff || ss.stop) return;
    if (inputWaiting()) obeySearchLine();
    if (settings.noTimeLimit == 0) checkTime();
}

void waitForStop() {
    while (settings.uciMode == 1 && settings.waitForStop && settings.noTimeLimit && !ss.stop) {
        if (obeySearchLine()) break;
    }
}

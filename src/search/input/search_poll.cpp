#include "search/input/search_poll.h"

#include <sys/select.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/text.h"
#include "search/clock/clock.h"
#include "search/input/uci_input.h"
#include "search/limits.h"
#include "search/search_hooks.h"
#include "search/search_state.h"
#include "search/threads/node_pool.h"
#include "search/threads/thread_reports.h"

bool inputPollOff = false;
bool stopCommanded = false;

namespace {

// The interval of the search's clock, for a pondering search to take up at "ponderhit".
u64 clockPollNodeMask = NODES_PER_POLL - 1;

}  // namespace

void setPollInterval(u64 nodes) {
    clockPollNodeMask = nodes - 1;
    ss.pollNodeMask = activeLimits.noTimeLimit ? NODES_PER_POLL - 1 : clockPollNodeMask;
}

namespace {

constexpr int POLL_LINE_SIZE = 256;

// Whether the descriptor has something to read, waiting up to ms for it.
bool inputWaiting(int fd = 0, i32 ms = 0) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    return select(fd + 1, &readable, nullptr, nullptr, &wait) > 0;
}

}  // namespace

namespace {

enum class PollLine { Other, Stop, Ponderhit };

// "quit", or the end of input, during a search: the front end stops the helpers
// first, so that the program ends with no thread of its search still running.
[[noreturn]] void endProgram() { quitFromSearch(); }

// Obeys one line of a running UCI search: "quit" ends the program, "stop"
// stops, "isready" is answered, "ponderhit" switches the time limit of a ponder
// search on (and is dropped by any other search); any other line is dropped.
PollLine obeyUciSearchLine(const std::string& text) {
    const char* line = skipBlanks(text.c_str());
    if (startsWith(line, "quit")) endProgram();
    if (startsWith(line, "stop")) {
        ss.stop = true;
        stopCommanded = true;
        return PollLine::Stop;
    }
    if (startsWith(line, "isready")) {
        std::fputs("readyok\n", stdout);
    } else if (startsWith(line, "ponderhit") && activeLimits.ponder) {
        activeLimits.ponder = false;
        activeLimits.noTimeLimit = false;
        ss.pollNodeMask = clockPollNodeMask;
        if (activeLimits.resetTimerOnPonderhit) {
            searchStartMs = nowMs();
            searchNodesRestart();
        }
        return PollLine::Ponderhit;
    }
    return PollLine::Other;
}

// The line the UCI poll reads into; it keeps its room from one poll to the next.
std::string pollLine;

// Every whole line waiting, up to and with a "stop" (the end of input reads
// as "quit"), or up to the line after which the time is up: what follows
// stays buffered for the UCI loop.
void pollUci() {
    for (;;) {
        const LineRead read = takeWaitingUciLine(uciInput, pollLine);
        if (read == LineRead::Pending) return;
        if (read == LineRead::End) endProgram();
        if (read == LineRead::Line && obeyUciSearchLine(pollLine) == PollLine::Stop) return;
        if (!activeLimits.noTimeLimit) checkTime();
        if (ss.stop) return;
    }
}

// The console drops one waiting line per poll: typing during a console search
// neither stops it nor waits for a later reading.
void pollConsole() {
    if (!inputWaiting()) return;
    char line[POLL_LINE_SIZE];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return;
}

}  // namespace

void pollInput() {
    // Once stopped, the search only unwinds: what the interface sends after
    // "stop" (the next position and go) is left for the UCI loop to read.
    if (ss.helper) {
        helperPoll();
        return;
    }
    if (inputPollOff || ss.stop) return;
    if (activeLimits.uci) {
        pollUci();
    } else {
        pollConsole();
    }
    if (!activeLimits.noTimeLimit) checkTime();
    // The node limit counts the helpers' nodes too.
    if (ss.nodeStopAt != ~0ULL && !nodePoolOn() && ss.nodes + helperNodes() >= ss.nodeStopAt) ss.stop = true;
    // A helper has completed the last iteration: its result is the search's.
    if (helperDoneLastIteration()) ss.stop = true;
}

void waitForStop() {
    while (activeLimits.uci && activeLimits.waitForStop && activeLimits.noTimeLimit && !stopCommanded) {
        const LineRead read = readUciLine(uciInput, pollLine);
        if (read == LineRead::End) endProgram();
        if (read == LineRead::Line && obeyUciSearchLine(pollLine) != PollLine::Other) break;
    }
}

void waitUntilElapsed(i32 ms) {
    if (!activeLimits.uci || inputPollOff) return;
    for (;;) {
        // Whole lines already in the buffer first: select sees only the descriptor.
        pollUci();
        if (!activeLimits.noTimeLimit) checkTime();
        if (ss.stop) return;
        const i32 left = ms - elapsedMs(searchStartMs);
        if (left <= 0) return;
        inputWaiting(uciInput.fd, left);
    }
}

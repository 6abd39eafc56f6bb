#include "frontend/input/search_input.h"

#include <cstdio>
#include <string>

#include "board/text.h"
#include "frontend/input/line_input.h"
#include "frontend/quit.h"
#include "search/checkpoint.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/threads/helper_threads.h"

namespace {

// The console drops at most this much of a line per checkpoint.
constexpr int DROPPED_PIECE_SIZE = 256;

enum class SearchLine { Other, Stop, Ponderhit };

// "quit", or the end of input, during a search: the helpers stop first, so that
// the program ends with no thread of its search still running.
[[noreturn]] void endProgram() {
    helpersStop();
    engineQuit();
}

// One line of a running UCI search.
SearchLine obeyUciSearchLine(const std::string& text) {
    const char* line = skipBlanks(text.c_str());
    if (startsWith(line, "quit")) endProgram();
    if (startsWith(line, "stop")) {
        searchStopCommand();
        return SearchLine::Stop;
    }
    if (startsWith(line, "isready")) {
        std::fputs("readyok\n", stdout);
    } else if (startsWith(line, "ponderhit") && searchPonderhit()) {
        return SearchLine::Ponderhit;
    }
    return SearchLine::Other;
}

// The line the search's input reads into; it keeps its room from one reading to the next.
std::string searchLine;

void obeyUci() {
    for (;;) {
        const LineRead read = takeWaitingLine(lineInput, searchLine);
        if (read == LineRead::Pending) return;
        if (read == LineRead::End) endProgram();
        if (read == LineRead::Line && obeyUciSearchLine(searchLine) == SearchLine::Stop) return;
        if (!activeLimits.noTimeLimit) checkTime();
        if (ss.stop) return;
    }
}

// The line typed during a console search so far, kept while it is short enough
// to be a command the search obeys ("stop" or "?"); a longer one is dropped.
constexpr std::size_t CONSOLE_STOP_TEXT_MAX = 8;
std::string consoleSearchLine;
bool consoleLineTooLong = false;

// Whether a whole line typed during a console search ends it ("stop", or "?" as
// other console engines take it), a carriage return before its line feed allowed.
bool stopsConsoleSearch(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line == "stop" || line == "?";
}

// The one place that reads a line typed during a console search: "stop" or "?"
// stops the search, which then plays its move as when its time is up; every
// other line is dropped, a piece at a time.
void obeyConsoleLine() {
    char piece[DROPPED_PIECE_SIZE];
    if (!takeConsoleText(lineInput, piece, sizeof piece, false)) return;
    const std::string text = piece;
    if (!consoleLineTooLong) {
        consoleSearchLine += text;
        consoleLineTooLong = consoleSearchLine.size() > CONSOLE_STOP_TEXT_MAX;
    }
    if (text.empty() || text.back() != '\n') return;
    if (!consoleLineTooLong && stopsConsoleSearch(consoleSearchLine)) searchStopCommand();
    consoleSearchLine.clear();
    consoleLineTooLong = false;
}

}  // namespace

void obeySearchInput() {
    if (activeLimits.uci) {
        obeyUci();
    } else {
        obeyConsoleLine();
    }
}

void holdSearchAnswer() {
    while (activeLimits.uci && activeLimits.waitForStop && activeLimits.noTimeLimit && !stopCommanded) {
        const LineRead read = readInputLine(lineInput, searchLine);
        if (read == LineRead::End) endProgram();
        if (read == LineRead::Line && obeyUciSearchLine(searchLine) != SearchLine::Other) break;
    }
}

void pauseSearch(i32 ms) {
    if (!activeLimits.uci || checkpointsOff) return;
    for (;;) {
        // Whole lines already in the buffer first: the wait sees only new input.
        obeyUci();
        if (!activeLimits.noTimeLimit) checkTime();
        if (ss.stop) return;
        const i32 left = ms - elapsedMs(searchStartMs);
        if (left <= 0) return;
        waitForInput(lineInput, left);
    }
}

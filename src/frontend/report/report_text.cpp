/*
 * Collects a report in a fixed buffer through repeated appends, then hands it to stdout in one
 * fwrite. The length must start at 0 and doesn't count the closing NUL.
 */
#include "frontend/report/report_text.h"

#include <cstdarg>
#include <cstdio>

#include "frontend/report/report_format.h"

void appendText(ReportText& out, const char* format, ...) {
    const std::size_t room = sizeof out.text - out.length;
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out.text + out.length, room, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needed, even when it was cut. Capping the step
    // at room - 1 keeps length on the NUL, so room never falls to 0; a failed format adds nothing.
    if (n > 0) out.length += static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room - 1;
}

void appendMove(ReportText& out, Move move, bool uci) {
    char text[8];
    reportMoveText(move, uci, text);
    appendText(out, "%s ", text);
}

void appendMoves(ReportText& out, const ShownLine& line, bool uci) {
    for (int i = 0; i < line.length; ++i) appendMove(out, line.moves[i], uci);
}

void writeText(ReportText& out) {
    std::fwrite(out.text, 1, out.length, stdout);
    out.length = 0;
}

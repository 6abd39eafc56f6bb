/*
 * Collects one line of input into the caller's string and keeps reading past the limit until the
 * line ends, so the next call starts on a fresh line.
 */
#include "frontend/uci_input.h"

LineRead readUciLine(std::FILE* in, std::string& line, std::size_t limit) {
    line.clear();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        const int c = std::getc(in);
        if (c == EOF) break;
        any = true;
        if (!tooLong) {
            // The line feed counts towards limit: with 4, "abc\n" fits.
            if (line.size() < limit) {
                line.push_back(static_cast<char>(c));
            } else {
                tooLong = true;
                line.clear();
            }
        }
        if (c == '\n') break;
    }
    if (!any) return LineRead::End;
    if (tooLong) {
        line.clear();
        return LineRead::TooLong;
    }
    return LineRead::Line;
}

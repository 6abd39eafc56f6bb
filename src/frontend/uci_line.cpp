/*
 * Rewrites a line so that its tokens stand one space apart, which lets callers find arguments at
 * fixed offsets.
 */
#include "frontend/uci_line.h"

#include <cstring>

#include "board/text.h"

void spaceUciLine(const char* line, std::string& out) {
    out.clear();
    const char* p = skipBlanks(line);
    while (*p != '\0') {
        if (!out.empty()) out.push_back(' ');
        while (*p != '\0' && !isBlank(*p)) out.push_back(*p++);
        p = skipBlanks(p);
    }
    if (std::strchr(line, '\n') != nullptr) out.push_back('\n');
}

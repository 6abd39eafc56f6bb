/*
 * Builds PGN text by appending to strings the caller owns; movetext and its lineLength must be
 * passed together, starting empty and at 0.
 */
#include "frontend/pgn_text.h"

void addTag(std::string& text, const char* name, const char* value) {
    text += '[';
    text += name;
    text += " \"";
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') text += '\\';
        text += *c;
    }
    text += "\"]\n";
}

void addToken(std::string& movetext, std::size_t& lineLength, const std::string& token) {
    // The 1 is the joining space: at length 75 a token of 3 characters still fits (79), one of 4
    // starts a new line.
    if (lineLength > 0 && lineLength + 1 + token.size() > PGN_LINE_MAX) {
        movetext += '\n';
        lineLength = 0;
    }
    if (lineLength > 0) {
        movetext += ' ';
        ++lineLength;
    }
    movetext += token;
    lineLength += token.size();
}

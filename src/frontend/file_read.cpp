#include "frontend/file_read.h"

bool fileReadable(std::FILE* file) {
    const int c = std::fgetc(file);
    if (c == EOF) {
        const bool ok = !std::ferror(file);
        std::clearerr(file);
        return ok;
    }
    std::ungetc(c, file);
    return true;
}

bool readTextLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = std::getc(file);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

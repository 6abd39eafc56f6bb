#include "frontend/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "board/text.h"

namespace {

enum class Kind { Regular, Any };

// Opens read-only without waiting, then makes reads block as usual again.
std::FILE* openWithoutWaiting(const char* name, Kind kind, const char* mode) {
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    const bool usable = fstat(fd, &status) == 0 && (kind == Kind::Any || S_ISREG(status.st_mode));
    const int flags = usable ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) close(fd);
    return file;
}

bool isRegularFile(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// The line feed may never come (/dev/zero, a pipe that writes without one):
// from here on the file reads as /dev/null, so that only what the stream had
// already buffered is left before its end. False when that can't be done.
bool endStream(std::FILE* file) {
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0) return false;
    const bool done = dup2(null, fileno(file)) >= 0;
    close(null);
    return done;
}

}  // namespace

std::FILE* openRegularFile(const char* name) { return openWithoutWaiting(name, Kind::Regular, "rb"); }

std::FILE* openTextFile(const char* name) { return openWithoutWaiting(name, Kind::Any, "r"); }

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
        if (line.size() == MAX_TEXT_LINE) break;
        line.push_back(static_cast<char>(c));
        c = std::getc(file);
    }
    if (c != EOF && c != '\n') {
        // Too long: the line is dropped whole.
        line.clear();
        const bool ended = !isRegularFile(file) && endStream(file);
        while (c != EOF && (ended || c != '\n')) c = std::getc(file);
        return true;
    }
    line.resize(lineLength(line));
    return true;
}

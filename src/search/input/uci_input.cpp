#include "search/input/uci_input.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

UciInput uciInput{0, {}, 0, false, false};

namespace {

bool descriptorReady(int fd) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval zero{0, 0};
    return select(fd + 1, &readable, nullptr, nullptr, &zero) > 0;
}

// One read from the descriptor into the buffer; the end of input (or a read
// error) marks the input ended.
void readBlock(UciInput& in) {
    if (in.begin > 0) {
        in.data.erase(0, in.begin);
        in.begin = 0;
    }
    const std::size_t kept = in.data.size();
    in.data.resize(kept + UCI_READ_BLOCK);
    ssize_t n;
    do {
        n = read(in.fd, in.data.data() + kept, UCI_READ_BLOCK);
    } while (n < 0 && errno == EINTR);
    in.data.resize(kept + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) in.ended = true;
}

// The next line from the buffer alone, Pending when the buffer holds no whole
// line and the input has not ended. A line over the limit is discarded as it
// comes, so the buffer never holds much more than the limit.
LineRead takeBuffered(UciInput& in, std::string& line, std::size_t limit) {
    line.clear();
    const std::size_t waiting = in.data.size() - in.begin;
    const char* start = in.data.data() + in.begin;
    const void* feed = std::memchr(start, '\n', waiting);
    const std::size_t length =
        feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1 : waiting;
    if (feed == nullptr && !in.ended) {
        if (in.dropping || waiting > limit) {
            in.dropping = true;
            in.data.clear();
            in.begin = 0;
        }
        return LineRead::Pending;
    }
    if (length == 0) {
        if (!in.dropping) return LineRead::End;
        in.dropping = false;
        return LineRead::TooLong;
    }
    in.begin += length;
    if (in.dropping || length > limit) {
        in.dropping = false;
        return LineRead::TooLong;
    }
    line.assign(start, length);
    return LineRead::Line;
}

}  // namespace

void uciInputReset(int fd) {
    uciInput.fd = fd;
    uciInput.data.clear();
    uciInput.begin = 0;
    uciInput.ended = false;
    uciInput.dropping = false;
}

LineRead readUciLine(UciInput& in, std::string& line, std::size_t limit) {
    for (;;) {
        const LineRead read = takeBuffered(in, line, limit);
        if (read != LineRead::Pending) return read;
        readBlock(in);
    }
}

LineRead takeWaitingUciLine(UciInput& in, std::string& line, std::size_t limit) {
    for (;;) {
        const LineRead read = takeBuffered(in, line, limit);
        if (read != LineRead::Pending || !descriptorReady(in.fd)) return read;
        readBlock(in);
    }
}

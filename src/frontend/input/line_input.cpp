#include "frontend/input/line_input.h"

#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "search/search_host.h"

LineInput& lineInput = *new LineInput{0, {}, 0, false, false};

namespace {

// With the reader thread: what guards lineInput, and what tells of a change
// (bytes read, bytes taken). Made once and never taken down.
std::mutex& inputLock = *new std::mutex;
std::condition_variable& inputChanged = *new std::condition_variable;
// The buffer the reader thread fills; null until it starts.
LineInput* served = nullptr;
// Reads the reader has made, for a wait on the next one.
u64 arrivals = 0;
// Set while the reader reads bytes that were already waiting in the descriptor:
// they are input that has arrived, though not yet in the buffer.
bool readerReading = false;
// How long a reader that takes only what waits gives the reader thread to bring
// in what the descriptor already holds (it takes microseconds; this only bounds it).
constexpr i32 CATCH_UP_MS = 200;
// The reader reads no further while this much waits untaken (as a full pipe
// stops its writer): more than a whole line of the limit, so that an over-long
// line is always dropped before the reader stops.
constexpr std::size_t READER_HOLD = INPUT_LINE_LIMIT + 2 * INPUT_READ_BLOCK;

bool threaded(const LineInput& in) { return &in == served; }

// Whether the descriptor has something to read, waiting up to ms for it.
bool descriptorReady(int fd, i32 ms = 0) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    return select(fd + 1, &readable, nullptr, nullptr, &wait) > 0;
}

void dropTaken(LineInput& in) {
    if (in.begin == 0) return;
    in.data.erase(0, in.begin);
    in.begin = 0;
}

ssize_t readSome(int fd, char* into, std::size_t size) {
    ssize_t n;
    do {
        n = read(fd, into, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// One read from the descriptor into the buffer; the end of input (or a read
// error) marks the input ended.
void readBlock(LineInput& in) {
    dropTaken(in);
    const std::size_t kept = in.data.size();
    in.data.resize(kept + INPUT_READ_BLOCK);
    const ssize_t n = readSome(in.fd, in.data.data() + kept, INPUT_READ_BLOCK);
    in.data.resize(kept + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) in.ended = true;
}

// More input for a reader that waits: the reader thread's next read, or a read
// of the descriptor. `hold` is the lock when the reader thread fills `in`.
void waitForMore(LineInput& in, std::unique_lock<std::mutex>& hold) {
    if (!threaded(in)) {
        readBlock(in);
        return;
    }
    const u64 before = arrivals;
    inputChanged.wait(hold, [&] { return arrivals != before || in.ended; });
}

// The next line from the buffer alone, Pending when the buffer holds no whole
// line and the input has not ended. A line over the limit is discarded as it
// comes, so the buffer never holds much more than the limit.
LineRead takeBuffered(LineInput& in, std::string& line, std::size_t limit) {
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

// The reader thread: reads the descriptor as long as it lasts. A read that had
// to wait brought input sent meanwhile: a running search looks at it at once.
void readerLoop(int fd) {
    std::vector<char> block(INPUT_READ_BLOCK);
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(inputLock);
            inputChanged.wait(hold, [] { return served->data.size() - served->begin < READER_HOLD; });
        }
        const bool waited = !descriptorReady(fd);
        if (!waited) {
            std::lock_guard<std::mutex> hold(inputLock);
            readerReading = true;
        }
        const ssize_t n = readSome(fd, block.data(), block.size());
        {
            std::lock_guard<std::mutex> hold(inputLock);
            readerReading = false;
            if (n > 0) {
                dropTaken(*served);
                served->data.append(block.data(), static_cast<std::size_t>(n));
            } else {
                served->ended = true;
            }
            ++arrivals;
        }
        inputChanged.notify_all();
        if (waited) searchAttention.store(true, std::memory_order_relaxed);
        if (n <= 0) return;
    }
}

void* readerThread(void*) {
    readerLoop(served->fd);
    return nullptr;
}

// The lock of a buffer that the reader thread fills; none for another.
std::unique_lock<std::mutex> lockFor(const LineInput& in) {
    return threaded(in) ? std::unique_lock<std::mutex>(inputLock) : std::unique_lock<std::mutex>();
}

// For a reader that takes only what waits, from the buffer the reader thread
// fills: input that has arrived but that the thread has not yet brought into the
// buffer (still in the descriptor, or being read) waits all the same, as it would
// for a read on demand. Waits for the thread's next read; false when nothing is
// on its way (or the thread has not read it in time).
bool catchUpWithReader(LineInput& in, std::unique_lock<std::mutex>& hold) {
    if (in.ended || !(readerReading || descriptorReady(in.fd))) return false;
    const u64 before = arrivals;
    return inputChanged.wait_for(hold, std::chrono::milliseconds(CATCH_UP_MS),
                                 [&] { return arrivals != before || in.ended; });
}

// A reader took bytes: the reader thread may have room to read again.
void taken(const LineInput& in) {
    if (threaded(in)) inputChanged.notify_all();
}

}  // namespace

void inputReset(int fd) {
    lineInput.fd = fd;
    lineInput.data.clear();
    lineInput.begin = 0;
    lineInput.ended = false;
    lineInput.dropping = false;
}

LineRead readInputLine(LineInput& in, std::string& line, std::size_t limit) {
    std::unique_lock<std::mutex> hold = lockFor(in);
    for (;;) {
        const LineRead read = takeBuffered(in, line, limit);
        taken(in);
        if (read != LineRead::Pending) return read;
        waitForMore(in, hold);
    }
}

LineRead takeWaitingLine(LineInput& in, std::string& line, std::size_t limit) {
    std::unique_lock<std::mutex> hold = lockFor(in);
    for (;;) {
        const LineRead read = takeBuffered(in, line, limit);
        taken(in);
        if (read != LineRead::Pending) return read;
        if (threaded(in)) {
            if (!catchUpWithReader(in, hold)) return read;
            continue;
        }
        if (!descriptorReady(in.fd)) return read;
        readBlock(in);
    }
}

bool takeConsoleText(LineInput& in, char* buffer, int size, bool wait) {
    std::unique_lock<std::mutex> hold = lockFor(in);
    const std::size_t room = static_cast<std::size_t>(size - 1);
    for (;;) {
        const std::size_t waiting = in.data.size() - in.begin;
        const char* start = in.data.data() + in.begin;
        const std::size_t most = waiting < room ? waiting : room;
        const void* feed = std::memchr(start, '\n', most);
        const bool whole = feed != nullptr || most == room || in.ended;
        if (waiting > 0 && (whole || !wait)) {
            const std::size_t length =
                feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1 : most;
            std::memcpy(buffer, start, length);
            buffer[length] = '\0';
            in.begin += length;
            taken(in);
            return true;
        }
        if (in.ended) return false;
        if (!wait) {
            if (threaded(in)) {
                if (!catchUpWithReader(in, hold)) return false;
                continue;
            }
            if (!descriptorReady(in.fd)) return false;
            readBlock(in);
            continue;
        }
        waitForMore(in, hold);
    }
}

void waitForInput(LineInput& in, i32 ms) {
    if (ms <= 0) return;
    if (!threaded(in)) {
        descriptorReady(in.fd, ms);
        return;
    }
    std::unique_lock<std::mutex> hold(inputLock);
    const u64 before = arrivals;
    inputChanged.wait_for(hold, std::chrono::milliseconds(ms),
                          [&] { return arrivals != before || in.ended; });
}

bool inputReaderRunning() { return served != nullptr; }

void inputReaderStart() {
    if (served != nullptr) return;
    // Where no thread can be had (a process short of memory), the descriptor is
    // read on demand as before: the engine works the same, a search only sees
    // new input at its regular checkpoints. The stack is the default one: a
    // smaller one must still hold the thread's copy of the search's records,
    // and the system refuses a thread whose stack can't.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    served = &lineInput;
    pthread_t reader;
    if (pthread_create(&reader, &attributes, readerThread, nullptr) != 0) served = nullptr;
    pthread_attr_destroy(&attributes);
}

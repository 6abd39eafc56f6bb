// The PolyGlot opening book: key, bisection over the file and weighted choice.
// Records are read from the file on every probe; nothing is cached.
#include "frontend/book.h"

#include <sys/types.h>

#include <climits>
#include <cstdlib>

#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book_keys.h"
#include "frontend/engine_options.h"
#include "frontend/file_read.h"
#include "frontend/install_dir.h"
#include "moves/movegen.h"
#include "search/clock/clock.h"

static_assert(sizeof(off_t) == 8, "book offsets need 64 bits on every build (_FILE_OFFSET_BITS=64)");

std::FILE* bookFile = nullptr;
i32 bookEntryCount = 0;
std::string bookName = BOOK_FILE_NAME;
bool bookWanted = true;

namespace {

// Set by bookReadBE when the file ends before the bytes asked for.
bool bookShortRead = false;

// 0..n-1 from the next value of rand(), scaled in double precision; the
// weight sums of a book position may exceed the i32 range.
i64 randomBelowWide(i64 n) {
    if (n <= 0) return 0;
    const double r = static_cast<double>(std::rand()) / 2147483648.0;
    i64 v = static_cast<i64>(r * static_cast<double>(n));
    if (v >= n) v = n - 1;  // the product may round up to n for huge n
    return v;
}

int polyglotPiece(u8 code) {
    const int kind = code & 7;
    const int colour = code >> 3;
    return 2 * (kind - 1) + (colour == WHITE ? 1 : 0);
}

// Does a pawn of the side to move stand beside the pawn that has just made
// the double step past the en-passant square?
bool epCaptureAvailable() {
    const int ep = pos.epSquare;
    if (ep == 0 || !isValidSquare(ep) || cell(ep) != EMPTY) return false;
    const int pusher = pos.side == WHITE ? ep - 16 : ep + 16;
    if (!isValidSquare(pusher)) return false;
    const u8 ownPawn = static_cast<u8>(pos.side * 8 + PAWN);
    return (isValidSquare(pusher - 1) && cell(pusher - 1) == ownPawn) ||
           (isValidSquare(pusher + 1) && cell(pusher + 1) == ownPawn);
}

// Opens the file as a book and tells its size; null when it is none. Only a
// regular file is a book: a FIFO or a device named so is taken for a missing
// book, and opening it does not wait for a writer.
std::FILE* openBook(const char* fileName, off_t& size) {
    std::FILE* file = openRegularFile(fileName);
    if (file == nullptr) return nullptr;
    size = -1;
    if (fileReadable(file) && fseeko(file, 0, SEEK_END) == 0) size = ftello(file);
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// The chosen name, and under the default name the installed book after the
// working directory's.
std::FILE* openChosenBook(const std::string& name, off_t& size) {
    std::FILE* file = openBook(name.c_str(), size);
    if (file == nullptr && name == BOOK_FILE_NAME) {
        const std::string installed = installedDataFile(BOOK_FILE_NAME);
        if (!installed.empty()) file = openBook(installed.c_str(), size);
    }
    return file;
}

void useBook(std::FILE* file, off_t size) {
    if (bookFile != nullptr) bookClose();
    bookFile = file;
    options.bookEnabled = 1;
    const off_t count = size / BOOK_ENTRY_BYTES;
    bookEntryCount = count > INT32_MAX ? INT32_MAX : static_cast<i32>(count);
    std::srand(static_cast<unsigned>(nowMs()));
}

// The book opened is used; without one, none is.
void useOrClose(std::FILE* file, off_t size) {
    if (file == nullptr) {
        bookClose();
        return;
    }
    useBook(file, size);
}

}  // namespace

void bookOpenFile(const char* fileName) {
    off_t size = 0;
    std::FILE* file = openBook(fileName, size);
    useOrClose(file, size);
}

void bookOpen() {
    off_t size = 0;
    std::FILE* file = openChosenBook(bookName, size);
    useOrClose(file, size);
}

bool bookChoose(const std::string& name) {
    const std::string chosen = name.empty() ? std::string(BOOK_FILE_NAME) : name;
    off_t size = 0;
    std::FILE* file = openChosenBook(chosen, size);
    if (file == nullptr) return false;
    bookName = chosen;
    if (bookWanted) {
        useBook(file, size);
    } else {
        std::fclose(file);
    }
    return true;
}

void bookSwitch(bool on) {
    bookWanted = on;
    if (on) {
        bookOpen();
    } else {
        bookClose();
    }
}

void bookClose() {
    if (bookFile != nullptr) {
        std::fclose(bookFile);
        bookFile = nullptr;
    }
    bookEntryCount = 0;
    options.bookEnabled = 0;
}

u64 bookKey() {
    u64 key = 0;
    for (int sq = 0; sq < 128; ++sq) {
        if (!isValidSquare(sq)) continue;
        const u8 code = cell(sq);
        const int kind = code & 7;
        if (code == EMPTY || kind < PAWN || kind > KING) continue;
        key ^= BOOK_RANDOM64[64 * polyglotPiece(code) + 8 * rankOf(sq) + fileOf(sq)];
    }
    if (pos.castle & CASTLE_WK) key ^= BOOK_RANDOM64[BOOK_RANDOM_CASTLE + 0];
    if (pos.castle & CASTLE_WQ) key ^= BOOK_RANDOM64[BOOK_RANDOM_CASTLE + 1];
    if (pos.castle & CASTLE_BK) key ^= BOOK_RANDOM64[BOOK_RANDOM_CASTLE + 2];
    if (pos.castle & CASTLE_BQ) key ^= BOOK_RANDOM64[BOOK_RANDOM_CASTLE + 3];
    if (epCaptureAvailable()) key ^= BOOK_RANDOM64[BOOK_RANDOM_EN_PASSANT + fileOf(pos.epSquare)];
    if (pos.side == WHITE) key ^= BOOK_RANDOM64[BOOK_RANDOM_TURN];
    return key;
}

u64 bookReadBE(int bytes) {
    u64 value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int c = bookFile != nullptr ? std::fgetc(bookFile) : EOF;
        if (c == EOF) {
            bookShortRead = true;
            value <<= 8;
        } else {
            value = value << 8 | static_cast<u64>(c);
        }
    }
    return value;
}

bool bookReadEntry(i32 index, BookEntry& entry) {
    if (bookFile == nullptr || index < 0) return false;
    const off_t offset = static_cast<off_t>(index) * BOOK_ENTRY_BYTES;
    if (fseeko(bookFile, offset, SEEK_SET) != 0) return false;
    bookShortRead = false;
    BookEntry e;
    e.key = bookReadBE(8);
    e.move = static_cast<u16>(bookReadBE(2));
    e.weight = static_cast<u16>(bookReadBE(2));
    e.learn0 = static_cast<u16>(bookReadBE(2));
    e.learn1 = static_cast<u16>(bookReadBE(2));
    // A file that shrank since it was opened: keep the old contents.
    if (bookShortRead) return false;
    entry = e;
    return true;
}

i32 bookFindFirst(u64 key) {
    if (bookEntryCount <= 0) return bookEntryCount;
    BookEntry entry{};
    i32 lo = 0;
    i32 hi = bookEntryCount - 1;
    while (lo < hi) {
        const i32 mid = lo + (hi - lo) / 2;
        bookReadEntry(mid, entry);
        if (key > entry.key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (!bookReadEntry(lo, entry)) return bookEntryCount;
    return entry.key == key ? lo : bookEntryCount;
}

i32 randomBelow(i32 n) { return static_cast<i32>(randomBelowWide(n)); }

bool bookProbe(Move& move) {
    if (bookFile == nullptr || bookEntryCount <= 0) {
        options.bookEnabled = 0;
        return false;
    }
    const u64 key = bookKey();
    i32 i = bookFindFirst(key);
    if (i >= bookEntryCount) return false;

    i64 sum = 0;
    u16 chosen = 0;
    BookEntry entry{};
    const i32 last =
        bookEntryCount - i > BOOK_PROBE_MAX_ENTRIES ? i + BOOK_PROBE_MAX_ENTRIES : bookEntryCount;
    for (; i < last; ++i) {
        if (!bookReadEntry(i, entry) || entry.key != key) break;
        sum += entry.weight;
        if (randomBelowWide(sum) < entry.weight) chosen = entry.move;
    }
    if (chosen == 0) return false;

    const int toFile = chosen & 7;
    const int toRow = (chosen >> 3) & 7;
    const int fromFile = (chosen >> 6) & 7;
    const int fromRow = (chosen >> 9) & 7;
    const int promotion = (chosen >> 12) & 7;
    const int from = sqOf(fromFile, fromRow);
    int to = sqOf(toFile, toRow);
    const int promoted = promotion == 0 ? 0 : promotion + 1 + 8 * pos.side;

    // Castling is written as the king taking its own rook.
    const int homeRow = pos.side == WHITE ? 0 : 7;
    if (from == sqOf(4, homeRow) && cell(from) == pos.side * 8 + KING && toRow == homeRow) {
        if (toFile == 7) to = sqOf(6, homeRow);
        if (toFile == 0) to = sqOf(2, homeRow);
    }

    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    for (int k = 0; k < count; ++k) {
        const Move m = list[k].move;
        if (moveFrom(m) != from || moveTo(m) != to || movePromoted(m) != promoted) continue;
        // Only a legal move leaves the book: a key collision or a corrupt
        // record may name a move that leaves the king in check.
        if (!makeMove(m)) return false;
        unmakeMove();
        move = m;
        return true;
    }
    return false;
}

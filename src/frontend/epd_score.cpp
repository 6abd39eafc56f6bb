// The moves an EPD position names: the graded SAN list of its "c0" comment,
// e.g. "Nf3=10, Ng5=3", and the SAN moves of "bm" and "am". Each text is read
// as a move of the position, so an entry gives its points to the one move it
// names and to no other.
#include "frontend/epd_score.h"

#include <climits>
#include <cstring>
#include <string>

#include "board/move_word.h"
#include "frontend/number.h"
#include "moves/legal_move.h"
#include "moves/san.h"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isEntryChar(char c) { return isLetter(c) || isDigit(c) || c == '-'; }
bool isPromotionLetter(char c) { return c == 'N' || c == 'B' || c == 'R' || c == 'Q'; }
bool isMoveSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

bool isWordBreak(char c) { return c == ' ' || c == '\t' || c == ';'; }

// An operation from its code up to the next ";" (or the end of the line),
// without the blanks before the ";".
std::string operationWords(const char* op) {
    const char* end = std::strchr(op, ';');
    if (end == nullptr) end = op + std::strlen(op);
    while (end > op && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return std::string(op, end);
}

bool sameMove(Move a, Move b) { return (a & MOVE_SQUARES_AND_PROMOTION) == (b & MOVE_SQUARES_AND_PROMOTION); }

// Adds the move the text names with its points, or the text to the unreadable ones.
void addEntry(const char* text, int length, int points, EpdKey& key) {
    Move move = 0;
    if (readSanMove(text, length, move) == SanRead::Match) {
        key.moves.push_back({move, points});
        return;
    }
    const std::string entry(text, static_cast<std::size_t>(length));
    for (const std::string& seen : key.unreadable)
        if (seen == entry) return;
    key.unreadable.push_back(entry);
}

}  // namespace

int epdReadGradedList(const char* list, EpdKey& key) {
    const char* p = list;
    if (*p == '"') ++p;
    int entries = 0;
    // Every entry is read, however many there are.
    while (*p != '\0' && *p != '"' && *p != '\n') {
        const char* text = p;
        while (isEntryChar(*p)) ++p;
        // "=Q" after a promotion belongs to the move, not to its points.
        if (p > text && *p == '=' && isPromotionLetter(p[1])) p += 2;
        const int length = static_cast<int>(p - text);
        int points = 0;
        // Up to the next entry, or the double quote that closes the list.
        while (*p != '\0' && *p != '"' && !isLetter(*p)) {
            if (*p != '=') {
                ++p;
                continue;
            }
            ++p;
            while (*p != '\0' && *p != '"' && !isDigit(*p)) ++p;
            points = 0;
            for (; isDigit(*p); ++p) {
                const int digit = *p - '0';
                points = points > (INT_MAX - digit) / 10 ? INT_MAX : points * 10 + digit;
            }
        }
        if (length == 0) continue;  // marks or points with no move before them
        addEntry(text, length, points, key);
        ++entries;
    }
    return entries;
}

int epdReadMoveList(const char* moves, EpdKey& key) {
    const char* p = moves;
    int count = 0;
    while (true) {
        while (isMoveSeparator(*p)) ++p;
        if (*p == '\0' || *p == ';' || *p == '\n') return count;
        const char* text = p;
        while (*p != '\0' && *p != ';' && *p != '\n' && !isMoveSeparator(*p)) ++p;
        addEntry(text, static_cast<int>(p - text), EPD_FULL_MARK, key);
        ++count;
    }
}

int epdPointsOf(const EpdKey& key, Move move) {
    // The last entry that names the move decides.
    for (auto it = key.moves.rbegin(); it != key.moves.rend(); ++it)
        if (sameMove(it->move, move)) return it->points;
    return 0;
}

bool epdNames(const EpdKey& key, Move move) {
    for (const EpdKeyMove& m : key.moves)
        if (sameMove(m.move, move)) return true;
    return false;
}

int epdScoreMove(const char* list, Move move) {
    EpdKey key;
    epdReadGradedList(list, key);
    return epdPointsOf(key, move);
}

const char* epdFindOperation(const char* line, const char* code) {
    for (const char* p = line; *p != '\0'; ++p) {
        // A quoted string is passed over whole; a quote that is never closed
        // is only a character.
        if (*p == '"') {
            if (const char* close = std::strchr(p + 1, '"')) {
                p = close;
                continue;
            }
        }
        if (p[0] != code[0] || p[1] != code[1]) continue;
        const bool wordStart = p == line || isWordBreak(p[-1]);
        const bool wordEnd = p[2] == '\0' || isWordBreak(p[2]);
        if (wordStart && wordEnd) return p;
    }
    return nullptr;
}

const char* epdPositionEnd(const char* line) {
    const char* bm = epdFindOperation(line, "bm");
    const char* am = epdFindOperation(line, "am");
    return bm != nullptr && (am == nullptr || bm < am) ? bm : am;
}

std::string epdQuotedText(const char* marker) {
    const char* start = std::strchr(marker, '"');
    if (start == nullptr) return std::string();
    const char* end = std::strchr(start, ';');
    return end != nullptr ? std::string(start, end) : std::string(start);
}

bool epdReadTask(const char* line, EpdTask& task) {
    task = EpdTask{};
    if (const char* c0 = epdFindOperation(line, "c0")) {
        task.hasList = true;
        task.shown = epdQuotedText(c0);
        epdReadGradedList(task.shown.c_str(), task.graded);
        return true;
    }
    const char* bm = epdFindOperation(line, "bm");
    const char* am = epdFindOperation(line, "am");
    if (bm != nullptr) task.bestTexts = epdReadMoveList(bm + 2, task.best);
    if (am != nullptr) task.avoidTexts = epdReadMoveList(am + 2, task.avoid);
    if (task.bestTexts > 0) task.shown = operationWords(bm);
    if (task.avoidTexts > 0) task.shown += (task.shown.empty() ? "" : " ") + operationWords(am);
    return task.bestTexts > 0 || task.avoidTexts > 0;
}

int epdTaskScore(const EpdTask& task, Move played) {
    if (played == 0) return 0;
    if (task.hasList) return epdPointsOf(task.graded, played);
    if (task.best.moves.empty() && task.avoid.moves.empty()) return 0;
    const bool isBest = task.bestTexts == 0 || epdNames(task.best, played);
    return isBest && !epdNames(task.avoid, played) ? EPD_FULL_MARK : 0;
}

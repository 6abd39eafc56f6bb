// The "epd" test-suite runner: think on every position of a suite for a fixed
// time and grade the move played against the position's "c0" list, or, for a
// position without one, against its best moves ("bm") and moves to avoid
// ("am"). Lines are read whole up to MAX_TEXT_LINE bytes (suites with long
// comments exist), and all of a line is used; a carriage return before the
// line feed is dropped. A longer line comes as an empty one and ends the run
// as a line of another format does. "id" and "c0" take their text from the
// first double quote after the marker up to the next ";" or the end of the
// line, and are empty without a quote. Operations are found by their codes
// outside quoted strings, so an "id" that holds "bm" is no best move. The
// position text ends where its first operation "bm" or "am" begins; a line
// with neither is not a suite line.
#include "frontend/epd.h"

#include <initializer_list>
#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "frontend/epd_score.h"
#include "frontend/file_read.h"
#include "frontend/search_request.h"
#include "frontend/search_settings.h"
#include "search/think.h"
#include "search/tt.h"

namespace {

constexpr const char* EPD_RULE = "------------------------------------------\n";

// part * 100 / whole in single precision, 0 when part is 0. Operands and
// result pass through stored floats so that both builds round alike.
float percentOf(long long part, long long whole) {
    if (part == 0 || whole == 0) return 0.0f;
    volatile float value = static_cast<float>(part);
    volatile float numerator = value * 100.0f;
    volatile float denominator = static_cast<float>(whole);
    volatile float pct = numerator / denominator;
    return pct;
}

}  // namespace

void epdRun(std::FILE* file, int seconds) {
    if (seconds > 0 && seconds < 10000) {
        std::printf("\ntime selected - %d seconds per position\n", seconds);
    } else {
        seconds = EPD_DEFAULT_SECONDS;
        std::printf("\ndefault time selected - 10 seconds per position\n");
    }
    std::printf("hash - %d MB %llu entries\n", static_cast<int>(hashBytes / MB),
                static_cast<unsigned long long>(hashEntryMask));
    std::printf("pawn hash - %d MB %llu entries\n\n", static_cast<int>(pawnHashBytes / MB),
                static_cast<unsigned long long>(pawnHashMask));

    int positions = 0;
    int solved = 0;
    long long totalScore = 0;
    const int budgetMs = seconds * 1000 - 15;

    std::string line;
    while (readTextLine(file, line)) {
        const char* text = line.c_str();
        const char* cut = epdPositionEnd(text);
        if (cut == nullptr) {
            std::printf("error: epd different format\n\n");
            searchSettings.fixedTime = 0;
            return;
        }
        const std::string position(text, cut);
        ++positions;
        if (!setPosition(position.c_str())) {
            std::printf("position %d - FEN error!\n\n", positions);
            continue;
        }
        std::printf("\n%s", EPD_RULE);
        if (const char* id = epdFindOperation(text, "id")) std::printf("%s\n", epdQuotedText(id).c_str());
        std::printf("%s", EPD_RULE);
        std::printf("%s\n\n", position.c_str());

        // The lists are read as moves of the position, before the engine moves.
        EpdTask task;
        const bool gradable = epdReadTask(text, task);

        searchSettings.fixedTime = 1;
        searchSettings.timeBudgetMs = budgetMs;
        think(searchRequest());
        // The first move made since the position was set up: the one think played.
        const u32 played = pos.histCount > 0 ? pos.history[0].move : 0;

        if (!gradable) {
            std::printf("error: position %d - no results\n", positions);
            continue;
        }
        std::printf("%s ", task.shown.c_str());
        const int score = epdTaskScore(task, played);
        totalScore += score;
        if (score == EPD_FULL_MARK) ++solved;
        std::printf("score = %d\n", score);
        for (const EpdKey* key : {&task.graded, &task.best, &task.avoid})
            for (const std::string& entry : key->unreadable)
                std::printf("unreadable entry: %s\n", entry.c_str());
    }

    const long long fullMarks = static_cast<long long>(positions) * EPD_FULL_MARK;
    std::printf("\n%s", EPD_RULE);
    std::printf("total score: %lld/%lld (%.1f%s)\n", totalScore, fullMarks,
                static_cast<double>(percentOf(totalScore, fullMarks)), "%");
    std::printf("resolved positions (with bm): %d/%d (%.1f%s)\n", solved, positions,
                static_cast<double>(percentOf(solved, positions)), "%");
    std::printf("%s\n", EPD_RULE);
    searchSettings.fixedTime = 0;
}

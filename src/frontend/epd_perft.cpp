// The "epdtest" runner: perft counts of every position of a file checked
// against the expected counts "D1 20 ;D2 400 ..." written after its FEN.
// Lines are read whole up to MAX_TEXT_LINE bytes, and all of a line is used;
// a carriage return before the line feed is dropped. A longer line comes as
// an empty one: a position whose FEN can't be read.
#include "frontend/epd_perft.h"

#include <cstring>
#include <string>

#include "board/fen.h"
#include "frontend/file_read.h"
#include "frontend/number.h"
#include "moves/perft.h"

namespace {

constexpr const char* PERFT_RULE = "----------------------\n";

// Reads the count after the depth word that starts at p ("D1 20"). The word
// is only skipped, whatever its length. False when no number follows.
bool readExpectedCount(const char* p, u64& count) {
    while (*p != '\0' && !isBlank(*p)) ++p;
    return readU64(p, count);
}

}  // namespace

bool epdTest(const char* fileName) {
    std::FILE* file = openTextFile(fileName);
    if (file == nullptr) return false;
    if (!fileReadable(file)) {
        std::fclose(file);
        return false;
    }
    if (!perftHashAlloc()) {
        std::fclose(file);
        return true;
    }

    int positions = 0;
    int mismatches = 0;
    u64 expected = 0;  // kept from one entry to the next when a count can't be read
    std::string line;
    while (readTextLine(file, line)) {
        const char* text = line.c_str();
        const char* semicolon = std::strchr(text, ';');
        const std::string fen = semicolon != nullptr ? std::string(text, semicolon) : std::string(text);
        ++positions;
        if (!setPosition(fen.c_str())) {
            std::printf("position %d - FEN error!\n\n", positions);
            continue;
        }
        std::printf("\nposition %d\n", positions);
        std::printf("%s", PERFT_RULE);
        std::printf("%s\n", fen.c_str());
        std::printf("%s", PERFT_RULE);

        int depth = 0;
        int unmatched = 0;
        if (semicolon != nullptr) {
            for (const char* p = semicolon; *p != '\0'; ++p) {
                if (*p != 'D') continue;
                ++depth;
                readExpectedCount(p, expected);
                std::printf("depth %d: ", depth);
                if (perftHashed(depth) == expected) {
                    std::printf("done\n");
                } else {
                    std::printf("error\n");
                    ++unmatched;
                }
            }
        }
        std::printf("%s", PERFT_RULE);
        std::printf("unmatched: %d \n\n", unmatched);
        mismatches += unmatched;
    }

    std::printf("%send_of_file.\n", PERFT_RULE);
    std::printf("total mismatched depths: %d\n", mismatches);
    std::fclose(file);
    perftHashFree();
    return true;
}

// Helpers shared by the move tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/attack.h"
#include "board/fen.h"
#include "board/position.h"
#include "moves/move.h"
#include "moves/notation.h"

// Rank times 16 plus file: "e4" gives 3 * 16 + 4 = 0x34. The text is not checked, so pass a
// lower-case file and a rank digit.
inline int sq(const char* s) { return (s[1] - '1') * 16 + (s[0] - 'a'); }

inline void buildTables() { ensureAttackTables(); }

// The longest text is a promotion such as "e7e8Q", five characters and the terminator.
inline std::string textOf(u32 move) {
    char buffer[8];
    moveText(move, buffer);
    return buffer;
}

// The moves of a list as text, in list order.
inline std::vector<std::string> texts(const ScoredMove* list, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(textOf(list[i].move));
    return out;
}

// Sorted so that two lists can be compared whatever order their moves were generated in.
inline std::vector<u32> sortedWords(const ScoredMove* list, int count) {
    std::vector<u32> out;
    for (int i = 0; i < count; ++i) out.push_back(list[i].move);
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string currentFen() {
    char buffer[FEN_BUFFER_SIZE];
    writeFen(buffer);
    return buffer;
}

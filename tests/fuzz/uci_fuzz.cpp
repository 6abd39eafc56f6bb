// Fuzz target: the UCI loop, fed the input as its standard input after "uci".
//
// The loop reads every line itself, and a running search reads lines through
// its input poll, as with a real interface. Searches stop at a small node
// budget (see fuzz_support.h); the loop ends at the end of the input or at
// "quit". Every "bestmove" and "ponder" move is checked to be legal while it is
// printed; at the end the position must be consistent and the tables there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eval/pawn_hash.h"
#include "frontend/uci.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/position_check.h"
#include "search/tt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzRun run;

    // Table sizes are kept small; every other line goes in as it is.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string input;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = text.find('\n', i);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(i, end - i);
        if (fuzzUciLineBounded(line)) input += line;
        i = end;
    }
    fuzzFeedInput(input);
    try {
        uciLoop();
    } catch (const EngineQuit&) {
    }
    fuzzOutput();
    if (const char* fault = positionFault()) fuzzFail(fault);
    fuzzExpect(ttTable != nullptr && pawnTable != nullptr, "a hash table is gone");
    return 0;
}

// Fuzz target: the opening book. The input is written as "book.bin" in the
// working directory, opened, and probed from several positions.
//
// A probe may find nothing, but a move it gives must be one the generator
// makes in that position (flags included), and playing it must either work,
// leaving a consistent position, or be refused, leaving the position as it
// was. When the book gives a move, the search is run too, in console and in
// UCI mode, and the move it reports is checked (see fuzz_support.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "frontend/book.h"
#include "frontend/protocol.h"
#include "frontend/search_request.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/position_check.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "search/think.h"

namespace {

struct Probe {
    const char* fen;
    const char* moves;  // played from the FEN, space separated
};

// Positions whose keys the seed books hold, and some with castling, en passant
// and promotions for the move conversion.
constexpr Probe PROBES[] = {
    {START_FEN, ""},
    {START_FEN, "e2e4"},
    {START_FEN, "e2e4 d7d5"},
    {START_FEN, "e2e4 d7d5 e4e5"},
    {START_FEN, "e2e4 d7d5 e4e5 f7f5"},
    {START_FEN, "e2e4 d7d5 e4e5 f7f5 e1e2"},
    {START_FEN, "a2a4 b7b5 h2h4 b5b4 c2c4"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", ""},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", ""},
    {"4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1", ""},
    {"4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1", ""},
};

void setUp(const Probe& p) {
    fuzzExpect(setPosition(p.fen), "a probe position was refused", p.fen);
    std::string moves = p.moves;
    for (std::size_t i = 0; i < moves.size();) {
        std::size_t end = moves.find(' ', i);
        if (end == std::string::npos) end = moves.size();
        u32 move = 0;
        const std::string text = moves.substr(i, end - i);
        fuzzExpect(textToMove(text.c_str(), move) && playMoveIfLegal(move), "a probe move is illegal",
                   text.c_str());
        i = end + 1;
    }
}

bool generated(u32 move) {
    ScoredMove list[MAX_MOVES];
    const int count = generateMoves(list);
    for (int i = 0; i < count; ++i)
        if (list[i].move == move) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzRun run;

    const std::string path = fuzzWorkDir() + "book.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzzFail("cannot write book.bin");
    if (size > 0 && std::fwrite(data, 1, size, file) != size) fuzzFail("cannot write book.bin");
    std::fclose(file);

    bookOpen();
    for (const Probe& p : PROBES) {
        setUp(p);
        u32 move = 0;
        PositionSnapshot before;
        takeSnapshot(before);
        const bool found = bookProbe(move);
        fuzzExpect(matchesSnapshot(before), "the book probe changed the position", p.fen);
        if (!found) continue;
        fuzzExpect(generated(move), "the book gave a move the generator does not make", p.fen);
        if (makeMove(move)) {
            if (const char* fault = positionFault()) fuzzFail(fault, "after the book move");
            unmakeMove();
        }
        fuzzExpect(matchesSnapshot(before), "the book move was not taken back exactly", p.fen);

        // The search takes the book move (or searches when the move is refused).
        uciMode = false;
        think(searchRequest());
        uciMode = true;
        setUp(p);
        think(searchRequest());
        uciMode = false;
        fuzzOutput();
        if (const char* fault = positionFault()) fuzzFail(fault, "after the search");
    }
    bookClose();
    std::remove(path.c_str());
    return 0;
}

// Fuzz target: the PGN reader.
//
// The input is read as a PGN file, game by game, and read again with the
// Chess960 switch set, as the analysis reads a file. Every game the reader
// accepts, and the moves before the fault of a game it refuses, must replay
// from its start (its FEN tag or the initial position): each of its moves
// legal, and the position consistent after each. Its comments stand one before
// the first move and one after each, within their limit, each a line of words
// with single spaces and no brace. A game it refuses must say why and name a
// line of the input; the games must be
// numbered 1, 2, 3 ... in the order read, at lines that never go back (a game
// may begin on the line where the one before it ended), and their count can't
// exceed the input's bytes (each game takes one at least).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "frontend/analysis/pgn_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/position_check.h"

namespace {

void replay(const PgnGame& game) {
    chess960Mode = game.chess960;
    const char* start = game.startFen.empty() ? START_FEN : game.startFen.c_str();
    fuzzExpect(setPosition(start), "an accepted game's start position is refused", start);
    for (const Move m : game.moves) {
        fuzzExpect(makeMove(m), "an accepted game's move is illegal on replay");
        if (const char* fault = positionFault()) fuzzFail("position after a game's move", fault);
    }
    fuzzExpect(static_cast<int>(game.moves.size()) <= PGN_MAX_PLIES, "a game beyond the ply limit");
}

void checkComments(const PgnGame& game) {
    fuzzExpect(game.comments.size() == game.moves.size() + 1, "comments not one more than the moves");
    std::size_t bytes = 0;
    for (const std::string& c : game.comments) {
        bytes += c.size();
        fuzzExpect(c.empty() || (c.front() != ' ' && c.back() != ' '), "a comment with a space at an end",
                   c.c_str());
        fuzzExpect(c.find("  ") == std::string::npos, "a comment with two spaces together", c.c_str());
        for (const char ch : c) {
            const unsigned char u = static_cast<unsigned char>(ch);
            fuzzExpect(u >= ' ' && u != 0x7F, "a comment with a control byte", c.c_str());
            fuzzExpect(u != '}', "a comment with a closing brace", c.c_str());
        }
    }
    fuzzExpect(bytes <= PGN_MAX_COMMENT_TEXT, "comments beyond their limit");
}

void readAll(const std::uint8_t* data, std::size_t size, bool chess960) {
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (f == nullptr) return;
    int lines = 1;
    for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
    static auto reader = std::make_unique<PgnReader>();
    pgnStart(*reader, f);
    PgnGame game;
    int expected = 1;
    int lastLine = 0;
    chess960Mode = chess960;
    while (pgnNextGame(*reader, game)) {
        fuzzExpect(game.number == expected++, "games are not numbered in order");
        fuzzExpect(game.firstLine >= lastLine && game.firstLine <= lines,
                   "a game's first line is out of place");
        lastLine = game.firstLine;
        if (game.failed) {
            fuzzExpect(!game.error.empty(), "a refused game without a reason");
            fuzzExpect(game.errorLine >= 1 && game.errorLine <= lines,
                       "a refused game's line is out of the input", game.error.c_str());
        }
        checkComments(game);
        // A refused game with no move may have a start that can't be set up.
        if (!game.failed || !game.moves.empty()) replay(game);
        chess960Mode = chess960;
    }
    fuzzExpect(static_cast<std::size_t>(expected - 1) <= size, "more games than bytes");
    std::fclose(f);
    chess960Mode = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ensureAttackTables();
        return true;
    }();
    (void)ready;
    // Size 0 cannot be opened with fmemopen.
    if (size == 0) return 0;
    readAll(data, size, false);
    readAll(data, size, true);
    return 0;
}

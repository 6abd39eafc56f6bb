// Fuzz target: EPD test-suite lines and their graded move lists.
//
// Every input line is scored with epdScoreMove against the moves of a few
// positions (the scorer reads its entries as moves of the position, trying
// them on the board), and read as the moves of a "bm" operation; then the
// first lines are written to a file and run as a suite with epdRun, whose
// searches stop at the harness's node budget. The scorer must leave the
// position alone; after the run the position must be consistent and the
// runner must have put fixedTime back (unless it stopped at a line without
// "bm", which ends it at once).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "frontend/epd.h"
#include "frontend/epd_score.h"
#include "frontend/search_settings.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/position_check.h"
#include "moves/movegen.h"

namespace {

// Positions whose moves the lists are scored against: pieces of every kind,
// castling both ways, en passant and promotions.
constexpr const char* SCORED[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
};

// Scores the line against every move of each position.
void scoreAgainstMoves(const std::string& line) {
    for (const char* fen : SCORED) {
        fuzzExpect(setPosition(fen), "a scoring position was refused", fen);
        ScoredMove list[MAX_MOVES];
        const int count = generateMoves(list);
        PositionSnapshot before;
        takeSnapshot(before);
        for (int i = 0; i < count; ++i) {
            const u32 move = list[i].move;
            epdScoreMove(line.c_str(), move);
            const std::size_t c0 = line.find("c0");
            if (c0 != std::string::npos) epdScoreMove(line.c_str() + c0 + 2, move);
            fuzzExpect(matchesSnapshot(before), "epdScoreMove changed the position");
        }
        EpdKey key;
        epdReadMoveList(line.c_str(), key);
        for (const EpdKeyMove& m : key.moves) {
            fuzzExpect(makeMove(m.move), "a move read from text is illegal");
            unmakeMove();
        }
        fuzzExpect(matchesSnapshot(before), "reading a move list changed the position");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzRun run;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    for (const std::string& line : lines) scoreAgainstMoves(line);

    // The suite: its first three lines (each one is a search).
    std::string suite;
    for (std::size_t i = 0; i < lines.size() && i < 3; ++i) suite += lines[i] + "\n";
    const std::string path = fuzzWorkDir() + "suite.epd";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) fuzzFail("cannot write the suite file");
    std::fputs(suite.c_str(), file);
    std::fclose(file);

    file = std::fopen(path.c_str(), "r");
    if (file == nullptr) fuzzFail("cannot read the suite file");
    setPosition(START_FEN);
    epdRun(file, 1);
    std::fclose(file);
    const std::string out = fuzzOutput();
    if (const char* fault = positionFault()) fuzzFail(fault, "after the suite");
    if (out.find("error: epd different format") == std::string::npos)
        fuzzExpect(searchSettings.fixedTime == 0, "the suite left fixedTime set");
    return 0;
}

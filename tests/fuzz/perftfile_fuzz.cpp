// Fuzz target: EPD perft files ("epdtest"). The input is written as a file and
// run with epdTest. Each line may name at most two depths (the rest of the line
// is cut at its third "D" after the first ";"), so that every count stays small.
// The run must report the file as read, and leave a consistent position.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/position.h"
#include "frontend/epd_perft.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/position_check.h"
#include "moves/perft.h"

namespace {

// The line with at most two depth entries.
std::string boundedLine(const std::string& line) {
    const std::size_t fields = line.find(';');
    if (fields == std::string::npos) return line;
    int seen = 0;
    for (std::size_t i = fields; i < line.size(); ++i)
        if (line[i] == 'D' && ++seen == 3) return line.substr(0, i);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzRun run;
    // The runner plays nothing; its position lines echo the file's text, which
    // may begin with "move".
    fuzzCheckMoveReplies = false;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string file;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = text.find('\n', i);
        const bool feed = end != std::string::npos;
        if (!feed) end = text.size();
        file += boundedLine(text.substr(i, end - i));
        if (feed) file += '\n';
        i = end + 1;
    }
    const std::string path = fuzzWorkDir() + "perft.epd";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) fuzzFail("cannot write the perft file");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    fuzzExpect(epdTest(path.c_str()), "epdTest could not read its file");
    fuzzOutput();
    fuzzExpect(perftHash == nullptr, "epdTest kept its perft hash");
    if (const char* fault = positionFault()) fuzzFail(fault, "after epdtest");
    return 0;
}

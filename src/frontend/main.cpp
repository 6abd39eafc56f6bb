#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/bench.h"
#include "frontend/console.h"
#include "frontend/engine.h"
#include "frontend/game_record.h"
#include "frontend/number.h"
#include "frontend/quit.h"
#include "search/think.h"

namespace {

// "quolm bench" or "quolm bench <depth>" as the whole command line: the way
// testers and build farms check an engine. A second argument that is a number
// (digits, perhaps signed) is the depth, which must be from 1 to MAX_ITERATIONS
// (depth 0 when it is not); any other second argument leaves the command line
// what it always is, a list of console commands.
bool benchCommandLine(int argc, char** argv, int& depth) {
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "bench") != 0) return false;
    depth = BENCH_DEPTH;
    if (argc == 3) {
        const char* text = argv[2];
        const char* digits = text + (text[0] == '-' || text[0] == '+');
        if (digits[0] == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits)) return false;
        i32 value = 0;
        depth = readInt(text, value) && value >= 1 && value <= MAX_ITERATIONS ? value : 0;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engineInit();
    // The bench line and nothing else, and the program ends without reading
    // standard input: a tester that starts it from a terminal waits for no one.
    int benchDepth = 0;
    if (benchCommandLine(argc, argv, benchDepth)) {
        if (benchDepth == 0) {
            std::printf("usage: quolm bench [depth], a depth from 1 to %d\n", MAX_ITERATIONS);
            std::exit(EXIT_FAILURE);
        }
        runBench(benchDepth);
        engineQuit();
    }
    // A person at a terminal learns what this is; a GUI, a script or a file
    // on standard input gets nothing it did not ask for.
    if (isatty(STDIN_FILENO)) std::printf("%s %s, type help for the commands\n", ENGINE_NAME, ENGINE_VERSION);
    gameStart(false);
    // Each argument is one whole console command line; what is no command is
    // ignored without a word.
    for (int i = 1; i < argc; ++i) consoleCommand(argv[i]);
    consoleLoop();
}

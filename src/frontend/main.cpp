#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/analysis/analyse_options.h"
#include "frontend/analysis/analyse_run.h"
#include "frontend/bench.h"
#include "frontend/console.h"
#include "frontend/engine.h"
#include "frontend/game_record.h"
#include "frontend/input/line_input.h"
#include "frontend/number.h"
#include "frontend/quit.h"
#include "frontend/usage.h"
#include "search/think.h"

namespace {

// Exit statuses: a command line that can't be carried out, and one not understood.
constexpr int EXIT_BAD_ARGUMENT = 1;
constexpr int EXIT_USAGE = 2;

// "quolm bench" or "quolm bench <depth>": the way testers and build farms check
// an engine. The depth must be a number from 1 to MAX_ITERATIONS and nothing
// may follow it; 0 for anything else.
int benchDepth(int argc, char** argv) {
    if (argc == 2) return BENCH_DEPTH;
    if (argc != 3) return 0;
    const char* text = argv[2];
    const char* digits = text + (text[0] == '-' || text[0] == '+');
    if (digits[0] == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits)) return 0;
    i32 value = 0;
    return readInt(text, value) && value >= 1 && value <= MAX_ITERATIONS ? value : 0;
}

[[noreturn]] void runBenchCommandLine(int argc, char** argv) {
    const int depth = benchDepth(argc, argv);
    if (depth == 0) {
        std::printf("usage: quolm bench [depth], a depth from 1 to %d\n\n", MAX_ITERATIONS);
        printUsage(stdout);
        std::exit(EXIT_BAD_ARGUMENT);
    }
    runBench(depth);
    engineQuit();
}

[[noreturn]] void runAnalyseCommandLine(int argc, char** argv) {
    const std::vector<std::string> words(argv + 2, argv + argc);
    AnalyseRequest request;
    std::string error;
    if (!readAnalyseArguments(words, request, error)) {
        std::fprintf(stderr, "quolm analyse: %s\n\n", error.c_str());
        printUsage(stderr);
        std::exit(EXIT_USAGE);
    }
    std::exit(runAnalysis(request, stderr));
}

// A first argument beginning with '-' is an option of the program, never a console command.
[[noreturn]] void runOption(const char* option) {
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
        printUsage(stdout);
        std::exit(EXIT_SUCCESS);
    }
    if (std::strcmp(option, "--version") == 0 || std::strcmp(option, "-v") == 0) {
        std::printf("%s %s\n", ENGINE_NAME, ENGINE_VERSION);
        std::exit(EXIT_SUCCESS);
    }
    std::fprintf(stderr, "quolm: unknown option %s\n\n", option);
    printUsage(stderr);
    std::exit(EXIT_USAGE);
}

}  // namespace

int main(int argc, char** argv) {
    engineInit();
    // These end the program without reading standard input: a tester or a
    // script that starts it from a terminal waits for no one.
    if (argc >= 2 && argv[1][0] == '-') runOption(argv[1]);
    if (argc >= 2 && std::strcmp(argv[1], "bench") == 0) runBenchCommandLine(argc, argv);
    if (argc >= 2 && (std::strcmp(argv[1], "analyse") == 0 || std::strcmp(argv[1], "analyze") == 0))
        runAnalyseCommandLine(argc, argv);
    // Standard input is read on a thread of its own from now on: a line sent
    // while the engine searches reaches the search at once.
    inputReaderStart();
    // A person at a terminal learns what this is; a GUI, a script or a file
    // on standard input gets nothing it did not ask for.
    if (isatty(STDIN_FILENO)) std::printf("%s %s, type help for the commands\n", ENGINE_NAME, ENGINE_VERSION);
    gameStart(false);
    // Each argument is one whole console command line; what is no command is
    // ignored without a word.
    for (int i = 1; i < argc; ++i) consoleCommand(argv[i]);
    consoleLoop();
}

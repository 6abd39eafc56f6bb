#include <unistd.h>

#include <cstdio>

#include "board/settings.h"
#include "frontend/console.h"
#include "frontend/engine.h"

int main(int argc, char** argv) {
    engineInit();
    // A person at a terminal learns what this is; a GUI, a script or a file
    // on standard input gets nothing it did not ask for.
    if (isatty(STDIN_FILENO)) std::printf("%s %s, type help for the commands\n", ENGINE_NAME, ENGINE_VERSION);
    // Each argument is one whole console command line; what is no command is
    // ignored without a word.
    for (int i = 1; i < argc; ++i) consoleCommand(argv[i]);
    consoleLoop();
}

#include "frontend/console.h"
#include "frontend/engine.h"

int main(int argc, char** argv) {
    engineInit();
    // Each argument is one whole console command line; what is no command is
    // ignored without a word.
    for (int i = 1; i < argc; ++i) consoleCommand(argv[i]);
    consoleLoop();
}

/*
 * Writes the command-line help as one formatted block to a stream the caller picks. The analyse
 * argument form, the depth limit and the default move time come from constants, so those parts
 * follow a change there; the rest, such as the thread default of 1, is plain text to be edited by
 * hand.
 */
#include "frontend/usage.h"

#include "frontend/analysis/analyse_options.h"
#include "search/think.h"

// The stream stays the caller's: it must be open for writing, and it is neither flushed nor closed
// here.
void printUsage(std::FILE* out) {
    // The adjacent literals join into one format string, so the arguments must keep the order of
    // its conversions: %s, then the two %d. A literal percent sign added to the text must be
    // written %%.
    std::fprintf(out,
                 "usage: quolm [COMMAND ...]\n"
                 "       quolm bench [DEPTH]\n"
                 "       quolm analyse %s\n"
                 "       quolm --help | -h\n"
                 "       quolm --version | -v\n"
                 "\n"
                 "With no arguments, or with console commands as arguments (each argument one\n"
                 "command, such as \"hash 64\"), the engine runs them and then reads commands and\n"
                 "moves on standard input: its console commands (type help) or, after \"uci\",\n"
                 "the UCI protocol.\n"
                 "  bench     searches the built-in positions (to DEPTH plies, 1 to %d) and\n"
                 "            prints the node count and speed\n"
                 "  analyse   analyses every game of a PGN file and writes it annotated: the\n"
                 "            evaluation after each move, ?!, ? and ?? for the moves that lose,\n"
                 "            the better line, each side's average centipawn loss; each position\n"
                 "            searched for --movetime MS (default %d) or to --depth D, on\n"
                 "            --threads N (default 1); -o FILE writes the games there instead of\n"
                 "            to standard output, --svg DIR an evaluation graph per game\n"
                 "The manual: man quolm (doc/quolm.6 in the sources), and README.md.\n",
                 ANALYSE_ARGUMENTS, MAX_ITERATIONS, ANALYSE_DEFAULT_MOVETIME_MS);
}

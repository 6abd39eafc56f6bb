// Reading games from a PGN file as a stream, one game at a time: the tags, the
// position the game starts from (SetUp and FEN, Variant "Chess960"), the
// moves of its main line, checked for legality, and the comments of the main
// line. Variations and their comments, NAGs, move numbers and annotation marks
// are read and passed over. A game with a fault (a bad tag, a FEN the engine
// refuses, an illegal or ambiguous move, a comment or variation left open,
// bytes that are no PGN) is reported with its number in the file and the line
// of the fault, with its moves and comments up to the fault, and the reader
// goes on with the next game, which begins at the next line that starts with "[".
//
// Memory stays bounded whatever the file holds: the reader keeps one buffer of
// the file, one game's tags, moves and comments (each limited, see below), and
// nothing of the variations it passes over.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "board/types.h"

// The limits of one game; a game beyond them is a fault of that game.
constexpr int PGN_MAX_PLIES = 800;
constexpr int PGN_MAX_TAGS = 100;
constexpr std::size_t PGN_MAX_TAG_VALUE = 1024;
constexpr std::size_t PGN_MAX_TOKEN = 64;
constexpr int PGN_BUFFER_SIZE = 65536;
// The comments' text kept of one game, in bytes; the text beyond is passed over.
constexpr std::size_t PGN_MAX_COMMENT_TEXT = 65536;

struct PgnTag {
    std::string name;
    std::string value;
};

struct PgnGame {
    int number;                // 1 for the first game of the file
    int firstLine;             // the line its first tag or move stands on
    std::vector<PgnTag> tags;  // in the order of the file
    std::string startFen;      // the FEN tag; empty for the initial position
    bool chess960;
    std::vector<Move> moves;  // the main line, every move legal
    // The main line's comments: comments[0] stands before the first move,
    // comments[k] after move k (one more than the moves). Each is the text of
    // the comments there ("{...}" and ";" to the line's end), joined by a space,
    // with every run of white space and control bytes made one space; empty
    // where there is none.
    std::vector<std::string> comments;
    std::string result;  // "1-0", "0-1", "1/2-1/2" or "*": the one that ends the moves, else the tag's
    bool failed;         // the moves and comments are those before the fault
    int errorLine;
    std::string error;  // what is wrong, without the game number and line
};

struct PgnReader {
    std::FILE* file;
    unsigned char buffer[PGN_BUFFER_SIZE];
    int length;
    int at;
    int line;
    bool atLineStart;
    int lineFirst;  // the first byte of the line being read
    bool ended;
    int games;  // the games begun so far
};

// Starts reading the open file (read from where it stands; the caller closes it).
void pgnStart(PgnReader& reader, std::FILE* file);
// Reads the next game into game. False at the end of the file, when no game
// is left. The global Position and the Chess960 switch are used for the
// reading and are left at the game's final position.
bool pgnNextGame(PgnReader& reader, PgnGame& game);
// The value of the named tag, or null.
const std::string* pgnTag(const PgnGame& game, const char* name);

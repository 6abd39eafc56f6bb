// The arguments of "analyse": the PGN file, the limits of each position's
// search, and where the annotated games and their graphs go.
#pragma once
#include <string>
#include <vector>

#include "frontend/analysis/position_search.h"

// The time per position when neither --movetime nor --depth is given.
constexpr i32 ANALYSE_DEFAULT_MOVETIME_MS = 500;
constexpr i32 ANALYSE_MAX_THREADS = 256;

struct AnalyseRequest {
    std::string input;
    std::string output;  // empty: standard output
    std::string svgDir;  // empty: no graphs
    AnalysisLimits limits;
};

// The argument forms, for the usage texts.
inline constexpr const char* ANALYSE_ARGUMENTS =
    "FILE.pgn [--movetime MS | --depth D] [--threads N] [--blunder-depth D] [-o FILE] [--svg DIR]";

// Reads the arguments (the words after "analyse"). False with a short message
// in error when they are not understood.
bool readAnalyseArguments(const std::vector<std::string>& words, AnalyseRequest& request, std::string& error);

/*
 * Turns the words after "analyse" into an AnalyseRequest in a single pass from left to right. An
 * option takes the next word as its value, whatever that word looks like, and a word without a
 * leading dash names the input file. Numbers go through readPositive, and the first word not
 * understood ends the pass with a message. The default time can be settled only after the pass,
 * when it is known which limits were given.
 */
#include "frontend/analysis/analyse_options.h"

#include "frontend/number.h"

namespace {

// A whole positive decimal within limit.
bool readPositive(const std::string& text, i32 limit, i32& out) {
    i32 v = 0;
    // The digit check refuses signs, spaces and empty text before the conversion. out is written
    // on success alone, so a refused value leaves the limit as it was.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!readWholeInt(text.c_str(), v) || v < 1 || v > limit) return false;
    out = v;
    return true;
}

}  // namespace

bool readAnalyseArguments(const std::vector<std::string>& words, AnalyseRequest& request,
                          std::string& error) {
    // Starts afresh, so nothing of an earlier request remains; after a failure it holds what was
    // read up to there.
    request = AnalyseRequest{};
    request.limits = AnalysisLimits{0, 0, 1, 0};
    bool timeGiven = false;
    bool depthGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool valued = w == "--movetime" || w == "--depth" || w == "--threads" ||
                            w == "--blunder-depth" || w == "-o" || w == "--svg";
        // Checked here once, so that the words[++i] of the branches below stay in range.
        if (valued && i + 1 == words.size()) {
            error = w + " needs a value";
            return false;
        }
        if (w == "--movetime") {
            if (!readPositive(words[++i], 86400000, request.limits.movetimeMs)) {
                error = "--movetime takes milliseconds, 1 or more";
                return false;
            }
            timeGiven = true;
        } else if (w == "--depth") {
            if (!readPositive(words[++i], MAX_ANALYSIS_DEPTH, request.limits.depth)) {
                error = "--depth takes plies, 1 to 63";
                return false;
            }
            depthGiven = true;
        } else if (w == "--blunder-depth") {
            if (!readPositive(words[++i], MAX_ANALYSIS_DEPTH, request.limits.blunderDepth)) {
                error = "--blunder-depth takes plies, 1 to 63";
                return false;
            }
        } else if (w == "--threads") {
            if (!readPositive(words[++i], ANALYSE_MAX_THREADS, request.limits.threads)) {
                error = "--threads takes 1 to 256";
                return false;
            }
        } else if (w == "-o") {
            request.output = words[++i];
        } else if (w == "--svg") {
            request.svgDir = words[++i];
        } else if (!w.empty() && w[0] == '-') {
            error = "unknown option " + w;
            return false;
        } else if (!request.input.empty()) {
            error = "one PGN file at a time";
            return false;
        } else {
            request.input = w;
        }
    }
    if (request.input.empty()) {
        error = "no PGN file named";
        return false;
    }
    // A depth given alone gets no default time beside it.
    if (!timeGiven && !depthGiven) request.limits.movetimeMs = ANALYSE_DEFAULT_MOVETIME_MS;
    return true;
}

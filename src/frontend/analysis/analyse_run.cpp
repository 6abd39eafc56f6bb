/*
 * Runs a whole analysis: checks the files, reads the games one by one, and writes each out
 * annotated before the next is read. runAnalysis opens everything and saves the global search
 * state, readAndAnalyse loops over the games, and analyseOne takes one of them through search,
 * text and graph. The counts and the failure flag travel in a Run, from which the closing message
 * and the exit status are made. The globals are put back once the loop has ended, whether or not
 * it failed.
 */
#include "frontend/analysis/analyse_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "board/position.h"
#include "board/variant.h"
#include "frontend/analysis/annotated_pgn.h"
#include "frontend/analysis/eval_graph.h"
#include "frontend/analysis/game_analysis.h"
#include "frontend/analysis/pgn_reader.h"
#include "frontend/analysis/progress_bar.h"
#include "frontend/file_read.h"
#include "search/limits.h"

namespace {

// Kept while the analysis runs; static, it is too large for the stack.
Position savedPosition;

// Compares device and inode, so two spellings of a path, or a link and its target, count as the
// same file. False when either can't be looked up, as with an output that doesn't exist yet.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// The flush makes a full disk show up here, at the game concerned, and not just at the close.
bool writeAll(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = writeAll(f, text);
    // fclose stands first so that the file is closed after a failed write too; an error at the
    // close also counts as a failure.
    return std::fclose(f) == 0 && written;
}

std::string graphPath(const std::string& dir, int number) {
    char name[32];
    // Game 7 gives "/game-0007.svg"; numbers over 9999 simply get longer.
    std::snprintf(name, sizeof name, "/game-%04d.svg", number);
    return dir + name;
}

// The graphs' directory, made when missing.
bool graphDirectory(const std::string& dir) {
    // Makes one level only: a missing parent directory is a failure. An existing name is accepted
    // when it is a directory, not a plain file.
    if (mkdir(dir.c_str(), 0777) == 0) return true;
    struct stat info {};
    return errno == EEXIST && stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The state of one run, shared by the functions below. It holds a reference to the request, which
// must outlive it. Once writeFailed is set, no further game is read.
struct Run {
    const AnalyseRequest& request;
    std::FILE* messages;
    std::FILE* out;
    int analysed = 0;
    int faulty = 0;
    int analysedToFault = 0;  // of the faulty ones
    bool writeFailed = false;
};

// True when the annotated game was written.
bool analyseOne(Run& run, const PgnGame& game, AnalysedGame& analysis) {
    progressGame(game.number);
    analyseGame(game, run.request.limits, analysis, progressStep);
    // The progress display is ended before any message below can be printed.
    progressEnd();
    if (!writeAll(run.out, annotatedPgn(game, analysis))) {
        std::fprintf(run.messages, "analyse: can't write to %s\n",
                     run.request.output.empty() ? "standard output" : run.request.output.c_str());
        run.writeFailed = true;
        return false;
    }
    if (run.request.svgDir.empty()) return true;
    const std::string path = graphPath(run.request.svgDir, game.number);
    if (!writeFile(path, evaluationGraphSvg(game, analysis))) {
        std::fprintf(run.messages, "analyse: can't write to %s\n", path.c_str());
        run.writeFailed = true;
    }
    // Also reached when only the graph failed: the annotated game is written and counts, while
    // writeFailed stops the run.
    return true;
}

void readAndAnalyse(Run& run, std::FILE* in) {
    // The reader holds the file's buffer: on the heap, not the stack.
    const auto reader = std::make_unique<PgnReader>();
    pgnStart(*reader, in);
    PgnGame game;
    AnalysedGame analysis;
    // The flag is tested first, so that no game is read after a failed write.
    while (!run.writeFailed && pgnNextGame(*reader, game)) {
        if (game.failed) {
            std::fprintf(run.messages, "analyse: game %d (line %d): %s\n", game.number, game.errorLine,
                         game.error.c_str());
            ++run.faulty;
            // The moves before the fault are analysed, as far as they go.
            if (!game.moves.empty() && analyseOne(run, game, analysis)) ++run.analysedToFault;
            continue;
        }
        if (analyseOne(run, game, analysis)) ++run.analysed;
    }
    // The loop ends alike at the end of the file and at a read error; ferror tells them apart. The
    // shared flag then makes the exit status 1.
    if (std::ferror(in)) {
        std::fprintf(run.messages, "analyse: can't read %s\n", run.request.input.c_str());
        run.writeFailed = true;
    }
}

}  // namespace

int runAnalysis(const AnalyseRequest& request, std::FILE* messages) {
    std::FILE* in = openTextFile(request.input.c_str());
    if (in == nullptr || !fileReadable(in)) {
        if (in != nullptr) std::fclose(in);
        std::fprintf(messages, "analyse: can't read %s\n", request.input.c_str());
        return 1;
    }
    // Must come before the output is opened: "wb" empties the file, and the games would be gone
    // before they were read.
    if (!request.output.empty() && sameFile(request.input, request.output)) {
        std::fclose(in);
        std::fprintf(messages, "analyse: %s is the file read; name another for -o\n", request.output.c_str());
        return 1;
    }
    if (!request.svgDir.empty() && !graphDirectory(request.svgDir)) {
        std::fclose(in);
        std::fprintf(messages, "analyse: can't make the directory %s\n", request.svgDir.c_str());
        return 1;
    }
    std::FILE* out = request.output.empty() ? stdout : std::fopen(request.output.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        std::fprintf(messages, "analyse: can't write to %s\n", request.output.c_str());
        return 1;
    }

    // Saved after the last early return, so those returns have nothing to restore. The one static
    // copy allows one run at a time.
    savedPosition = pos;
    const bool saved960 = chess960Mode;
    const SearchLimits savedLimits = activeLimits;
    Run run{request, messages, out};
    readAndAnalyse(run, in);
    pos = savedPosition;
    chess960Mode = saved960;
    activeLimits = savedLimits;

    std::fclose(in);
    // The order matters: standard output stays open, any other file is closed even after a
    // failure, and a second message is held back when one was already given.
    if (out != stdout && std::fclose(out) != 0 && !run.writeFailed) {
        std::fprintf(messages, "analyse: can't write to %s\n", request.output.c_str());
        run.writeFailed = true;
    }
    // Faulty games aren't among the analysed: three games, one with a fault after some moves, give
    // "2 games analysed, 1 with a fault, 1 of them analysed up to it".
    std::fprintf(messages, "analyse: %d %s analysed, %d with a fault", run.analysed,
                 run.analysed == 1 ? "game" : "games", run.faulty);
    if (run.analysedToFault > 0)
        std::fprintf(messages, ", %d of them analysed up to it", run.analysedToFault);
    std::fputc('\n', messages);
    return run.faulty == 0 && !run.writeFailed ? 0 : 1;
}

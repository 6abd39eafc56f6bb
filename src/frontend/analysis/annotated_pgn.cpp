#include "frontend/analysis/annotated_pgn.h"

#include <cstdio>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/variant.h"
#include "frontend/engine.h"
#include "frontend/pgn_text.h"
#include "moves/san_write.h"
#include "search/search_state.h"

namespace {

constexpr const char* SEVEN_TAGS[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
// The plies of the better line shown in a variation.
constexpr int VARIATION_PLIES = 8;

bool isSevenTag(const std::string& name) {
    for (const char* t : SEVEN_TAGS)
        if (name == t) return true;
    return false;
}

std::string numberText(int number, int side) {
    return std::to_string(number) + (side == WHITE ? "." : "...");
}

std::string plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The comment after a move: the evaluation of the position it leads to.
std::string evaluationComment(const PositionScore& after, int sideToMove) {
    if (after.plies == 0) {
        if (after.score == -MATE_SCORE) return "{checkmate}";
        return "{stalemate}";
    }
    return "{" + evaluationText(whiteView(after.score, sideToMove)) + "/" + std::to_string(after.plies) + "}";
}

struct Movetext {
    std::string text;
    std::size_t lineLength = 0;
    void add(const std::string& token) { addToken(text, lineLength, token); }
    // A comment's words as tokens, so that a long comment is broken into lines too.
    void addWords(const std::string& words) {
        std::size_t start = 0;
        while (start < words.size()) {
            std::size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            if (end > start) add(words.substr(start, end - start));
            start = end + 1;
        }
    }
};

// The better line from the position before a move, as a variation: its first
// move with the evaluation of the line, then the rest of it. The Position is
// the one before the move and is left so.
void addVariation(Movetext& mt, const PositionScore& best) {
    const int plies = best.length < VARIATION_PLIES ? best.length : VARIATION_PLIES;
    int played = 0;
    for (int i = 0; i < plies; ++i) {
        char san[SAN_BUFFER_SIZE];
        moveToSan(best.line[i], san);
        const int side = pos.side;
        const int number = pos.moveNumber;
        if (!makeMove(best.line[i])) break;
        ++played;
        if (i == 0) {
            mt.add("(" + numberText(number, side));
            mt.add(san);
            mt.add("{" + evaluationText(whiteView(best.score, side)) + "/" + std::to_string(best.plies) +
                   "}");
        } else {
            // The move after the comment is numbered, Black's too.
            if (side == WHITE || i == 1) mt.add(numberText(number, side));
            mt.add(san);
        }
    }
    for (int i = 0; i < played; ++i) unmakeMove();
    if (played > 0) mt.add(")");
}

// The game's own comment at index i (0 before the first move, k after move k),
// as it was read.
void addOwnComment(Movetext& mt, const PgnGame& game, std::size_t i) {
    if (i < game.comments.size() && !game.comments[i].empty()) mt.addWords("{" + game.comments[i] + "}");
}

}  // namespace

std::string evaluationText(int whiteScore) {
    const int a = whiteScore < 0 ? -whiteScore : whiteScore;
    if (a >= MATE_BOUND) {
        const int moves = (MATE_SCORE - a + 1) / 2;
        return "#" + std::string(whiteScore < 0 ? "-" : "") + std::to_string(moves);
    }
    char text[24];
    std::snprintf(text, sizeof text, "%s%d.%02d", whiteScore > 0 ? "+" : (whiteScore < 0 ? "-" : ""), a / 100,
                  a % 100);
    return text;
}

std::string summaryText(const char* sideName, const SideSummary& side) {
    return std::string(sideName) + ": average centipawn loss " + std::to_string(averageLoss(side)) + ", " +
           plural(side.marks[static_cast<int>(Mark::Inaccuracy)], "inaccuracy", "inaccuracies") + " (?!), " +
           plural(side.marks[static_cast<int>(Mark::Mistake)], "mistake", "mistakes") + " (?), " +
           plural(side.marks[static_cast<int>(Mark::Blunder)], "blunder", "blunders") +
           " (?"
           "?)";
}

std::string annotatedPgn(const PgnGame& game, const AnalysedGame& analysis) {
    std::string text;
    for (const char* name : SEVEN_TAGS) {
        const std::string* value = pgnTag(game, name);
        if (std::string(name) == "Result")
            addTag(text, name, game.result.c_str());
        else
            addTag(text, name, value != nullptr ? value->c_str() : "?");
    }
    for (const PgnTag& tag : game.tags)
        if (!isSevenTag(tag.name) && tag.name != "Annotator")
            addTag(text, tag.name.c_str(), tag.value.c_str());
    const std::string annotator = std::string(ENGINE_NAME) + " " + ENGINE_VERSION;
    addTag(text, "Annotator", annotator.c_str());
    text += '\n';

    Movetext mt;
    addOwnComment(mt, game, 0);
    mt.addWords("{" + summaryText("White", analysis.sides[WHITE]) + ". " +
                summaryText("Black", analysis.sides[BLACK]) + ".}");

    chess960Mode = game.chess960;
    setPosition(game.startFen.empty() ? START_FEN : game.startFen.c_str());
    for (std::size_t k = 0; k < game.moves.size(); ++k) {
        const Move m = game.moves[k];
        const int side = pos.side;
        char san[SAN_BUFFER_SIZE];
        moveToSan(m, san);
        // Every move follows a comment, so Black's moves are numbered too.
        mt.add(numberText(pos.moveNumber, side));
        const MoveJudgement& j = analysis.judgements[k];
        mt.add(std::string(san) + markText(j.mark));
        makeMove(m);
        addOwnComment(mt, game, k + 1);
        mt.add(evaluationComment(analysis.positions[k + 1], pos.side));
        if (j.mark != Mark::None && analysis.positions[k].length > 0) {
            // The better line is the search's of the position before the move.
            unmakeMove();
            addVariation(mt, analysis.positions[k]);
            makeMove(m);
        }
    }
    if (game.failed)
        mt.addWords("{not analysed from here on, line " + std::to_string(game.errorLine) + ": " + game.error +
                    "}");
    mt.add(game.result);
    text += mt.text;
    text += "\n\n";
    return text;
}

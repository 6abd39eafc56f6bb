/*
 * Draws a game's evaluation as an SVG picture, built up as one string. graphX spreads the
 * positions evenly over the width and graphY turns a score from White's side into a height; grid,
 * curve and marks all use them, so they line up. Later elements are painted over earlier ones,
 * hence the order: background, title, grid, labels, curve, marks. A game of n moves has n + 1
 * positions, and the analysis must hold a score for each and a judgement for each move.
 */
#include "frontend/analysis/eval_graph.h"

#include <cstdio>

#include "search/search_state.h"

namespace {

// Player names come from the PGN and may hold characters that would otherwise be read as markup.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control bytes are no XML; anything else (UTF-8 included) stands.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string tagOr(const PgnGame& game, const char* name) {
    const std::string* v = pgnTag(game, name);
    return v != nullptr ? *v : "?";
}

}  // namespace

double graphX(int k, int plies) {
    // A game without moves has the single point k = 0; the span of 1 avoids dividing by zero.
    const int span = plies > 0 ? plies : 1;
    return GRAPH_LEFT + static_cast<double>(GRAPH_RIGHT - GRAPH_LEFT) * k / span;
}

double graphY(int whiteScore) {
    int v = whiteScore;
    // Mate scores and large advantages are drawn at the edge of the graph.
    if (v > GRAPH_LIMIT_CP || v >= MATE_BOUND) v = GRAPH_LIMIT_CP;
    if (v < -GRAPH_LIMIT_CP || v <= -MATE_BOUND) v = -GRAPH_LIMIT_CP;
    const double mid = (GRAPH_TOP + GRAPH_BOTTOM) / 2.0;
    // SVG's y grows downwards, so the score is subtracted: +GRAPH_LIMIT_CP lands on GRAPH_TOP, 0
    // in the middle, -GRAPH_LIMIT_CP on GRAPH_BOTTOM.
    return mid - v * ((GRAPH_BOTTOM - GRAPH_TOP) / 2.0) / GRAPH_LIMIT_CP;
}

std::string evaluationGraphSvg(const PgnGame& game, const AnalysedGame& analysis) {
    const int plies = static_cast<int>(game.moves.size());
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(GRAPH_WIDTH) + "\" height=\"" +
         std::to_string(GRAPH_HEIGHT) + "\" viewBox=\"0 0 " + std::to_string(GRAPH_WIDTH) + " " +
         std::to_string(GRAPH_HEIGHT) + "\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + std::to_string(GRAPH_LEFT) +
         "\" y=\"18\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#000000\">" +
         xmlEscaped(tagOr(game, "White") + " - " + tagOr(game, "Black") + "  " + game.result) + "</text>\n";
    // The lines of every two pawns, the zero line darker.
    for (int cp = -GRAPH_LIMIT_CP; cp <= GRAPH_LIMIT_CP; cp += 200) {
        const std::string y = decimal(graphY(cp));
        s += "<line x1=\"" + std::to_string(GRAPH_LEFT) + "\" y1=\"" + y + "\" x2=\"" +
             std::to_string(GRAPH_RIGHT) + "\" y2=\"" + y + "\" stroke=\"" +
             (cp == 0 ? "#808080" : "#e0e0e0") + "\" stroke-width=\"1\"/>\n";
        // The 4 added to y lowers the text's baseline, so that the figure stands level with its
        // line.
        s += "<text x=\"" + std::to_string(GRAPH_LEFT - 6) + "\" y=\"" + decimal(graphY(cp) + 4) +
             "\" text-anchor=\"end\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#606060\">" +
             (cp > 0 ? "+" : "") + std::to_string(cp / 100) + "</text>\n";
    }
    // The move numbers along the bottom, where White's move of that number starts.
    const int moves = (plies + 1) / 2;
    // Keeps the labels from crowding: 80 plies are 40 moves, labelled every 5; 120 plies are 60
    // moves, labelled every 10.
    const int step = moves <= 40 ? 5 : (moves <= 100 ? 10 : 20);
    for (int number = analysis.firstMoveNumber; number <= analysis.firstMoveNumber + moves; ++number) {
        if (number % step != 0) continue;
        // The index of the position before White's move of that number. From move 1 with White to
        // move, number 5 gives k = 8. When Black moves first, the first number gives k = -1 and is
        // skipped, as White's move isn't in the game.
        const int k = 2 * (number - analysis.firstMoveNumber) - analysis.firstSide;
        if (k < 0 || k > plies) continue;
        s += "<text x=\"" + decimal(graphX(k, plies)) + "\" y=\"" + std::to_string(GRAPH_BOTTOM + 18) +
             "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"11\" fill=\"#606060\">" +
             std::to_string(number) + "</text>\n";
    }
    s += "<polyline fill=\"none\" stroke=\"" + std::string(GRAPH_CURVE_COLOUR) +
         "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
    for (int k = 0; k <= plies; ++k) {
        // Scores are from the side to move, which alternates; whiteView brings them to one side,
        // or the curve would zigzag.
        const int side = (analysis.firstSide + k) % 2;
        if (k > 0) s += ' ';
        s += decimal(graphX(k, plies)) + "," +
             decimal(graphY(whiteView(analysis.positions[static_cast<std::size_t>(k)].score, side)));
    }
    s += "\"/>\n";
    // A mark stands where the move that earned it left the evaluation.
    for (int k = 0; k < plies; ++k) {
        const Mark mark = analysis.judgements[static_cast<std::size_t>(k)].mark;
        if (mark == Mark::None) continue;
        // Move k leads to position k + 1, where the other side is to move, hence the + 1 here and
        // in the score's index.
        const int side = (analysis.firstSide + k + 1) % 2;
        const int score = analysis.positions[static_cast<std::size_t>(k + 1)].score;
        s += "<circle cx=\"" + decimal(graphX(k + 1, plies)) + "\" cy=\"" +
             decimal(graphY(whiteView(score, side))) + "\" r=\"5\" fill=\"" +
             GRAPH_MARK_COLOURS[static_cast<int>(mark)] + "\"/>\n";
    }
    s += "</svg>\n";
    return s;
}

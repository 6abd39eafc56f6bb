// The graph's geometry and its SVG text (the rendered image is checked by
// tests/integration/analyse_games.py).
#include "frontend/analysis/eval_graph.h"

#include <gtest/gtest.h>

#include <string>

#include "search/search_state.h"

namespace {

TEST(EvalGraph, ScoresMapToHeightsClippedAtTheLimit) {
    // SVG's y grows downwards, so a better score for White has a smaller y and an even score lies
    // midway.
    const double mid = (GRAPH_TOP + GRAPH_BOTTOM) / 2.0;
    EXPECT_DOUBLE_EQ(graphY(0), mid);
    EXPECT_DOUBLE_EQ(graphY(GRAPH_LIMIT_CP), GRAPH_TOP);
    EXPECT_DOUBLE_EQ(graphY(-GRAPH_LIMIT_CP), GRAPH_BOTTOM);
    EXPECT_DOUBLE_EQ(graphY(5000), GRAPH_TOP);
    EXPECT_DOUBLE_EQ(graphY(MATE_SCORE - 3), GRAPH_TOP);
    EXPECT_DOUBLE_EQ(graphY(-(MATE_SCORE - 2)), GRAPH_BOTTOM);
    EXPECT_LT(graphY(100), mid);
    EXPECT_DOUBLE_EQ(graphX(0, 10), GRAPH_LEFT);
    EXPECT_DOUBLE_EQ(graphX(10, 10), GRAPH_RIGHT);
    // A game without moves has 0 as its last index; the x must still be finite, at the left edge.
    EXPECT_DOUBLE_EQ(graphX(0, 0), GRAPH_LEFT);
}

TEST(EvalGraph, OnePointPerPositionAndACircleForEachMark) {
    PgnGame game{};
    game.tags.push_back({"White", "A & B <x>"});
    game.result = "1-0";
    game.moves.assign(3, 0);
    AnalysedGame a{};
    a.firstSide = 0;
    for (int k = 0; k < 4; ++k) {
        PositionScore p{};
        // Scores are for the side to move, so odd k is negated: k = 3 gives -300 with Black to
        // move.
        p.score = (k % 2 == 0 ? 1 : -1) * 100 * k;  // White: 0, +1, +2, +3 pawns
        a.positions.push_back(p);
    }
    // Judgement k belongs to the move leading to position k + 1, so the blunder at index 1 is
    // circled at the third point.
    a.judgements = {MoveJudgement{}, MoveJudgement{0, 400, Mark::Blunder},
                    MoveJudgement{0, 80, Mark::Inaccuracy}};
    const std::string svg = evaluationGraphSvg(game, a);
    EXPECT_NE(svg.find("A &amp; B &lt;x&gt; - ?  1-0"), std::string::npos);
    // Three moves divide 50 to 780 into steps of 243.3; a pawn is 21.7 units, so +3 pawns is 160 -
    // 65 = 95.
    EXPECT_NE(svg.find("points=\"50.0,160.0 293.3,138.3 536.7,116.7 780.0,95.0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<circle cx=\"536.7\" cy=\"116.7\" r=\"5\" fill=\"#d62020\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"780.0\" cy=\"95.0\" r=\"5\" fill=\"#e6b800\"/>"), std::string::npos);
    EXPECT_EQ(svg.find("<circle", svg.find("#e6b800")), std::string::npos);
}

}  // namespace

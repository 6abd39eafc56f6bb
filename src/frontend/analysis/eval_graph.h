// The evaluation graph of an analysed game as an SVG image: the evaluation
// from White's side after each ply (White's advantage up, Black's down,
// clipped at GRAPH_LIMIT_CP), with the inaccuracies, mistakes and blunders
// marked on the curve.
#pragma once
#include <string>

#include "frontend/analysis/game_analysis.h"

constexpr int GRAPH_WIDTH = 800;
constexpr int GRAPH_HEIGHT = 320;
constexpr int GRAPH_LEFT = 50;
constexpr int GRAPH_RIGHT = 780;
constexpr int GRAPH_TOP = 30;
constexpr int GRAPH_BOTTOM = 290;
constexpr int GRAPH_LIMIT_CP = 600;

// The colours of the curve and of the marks (?!, ?, ??).
inline constexpr const char* GRAPH_CURVE_COLOUR = "#1f5fbf";
inline constexpr const char* GRAPH_MARK_COLOURS[4] = {"", "#e6b800", "#ff8000", "#d62020"};

std::string evaluationGraphSvg(const PgnGame& game, const AnalysedGame& analysis);

// Where the graph puts position k of a game of `plies` plies and a White score.
double graphX(int k, int plies);
double graphY(int whiteScore);

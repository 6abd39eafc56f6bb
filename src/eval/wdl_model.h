// What a search score says about the game's result: the chances of a win, a
// draw and a loss for the side to move, per mille, and the expected score
// (a win 1, a draw one half). Used to judge the moves of an analysed game and
// for the win/draw/loss figures of the UCI info lines.
//
// The model: with x the score in centipawns and m the material on the board
// (pawn 1, knight and bishop 3, rook 5, queen 9, both sides; 78 at the start),
//   win  = logistic((x - a(m)) / b(m)),   loss = logistic((-x - a(m)) / b(m)),
//   draw = 1 - win - loss,
// where a(m) is the width of the band of draws around 0 and b(m) how fast the
// chances change with the score; both are straight lines in m. Their
// coefficients come from a maximum-likelihood fit on the engine's own games
// (tools/wdl_fit.py, which says how the games were played). Everything is
// integer arithmetic over a table built at compile time, so that every build
// gives the same figures.
#pragma once
#include "board/types.h"

namespace wdl_detail {

// exp(x) for |x| <= 32, by halving until small, a Taylor series, and squaring back.
constexpr double expApprox(double x) {
    int halvings = 0;
    while (x > 0.5 || x < -0.5) {
        x /= 2;
        ++halvings;
    }
    double term = 1;
    double sum = 1;
    for (int n = 1; n < 24; ++n) {
        term *= x / n;
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) sum *= sum;
    return sum;
}

// logistic(t) for t = (i - LOGISTIC_MID) / LOGISTIC_STEPS, per 100000.
constexpr int LOGISTIC_STEPS = 32;
constexpr int LOGISTIC_MID = 16 * LOGISTIC_STEPS;
constexpr int LOGISTIC_SIZE = 2 * LOGISTIC_MID + 1;

struct LogisticTable {
    i32 v[LOGISTIC_SIZE];
};

constexpr LogisticTable makeLogistic() {
    LogisticTable t{};
    for (int i = 0; i < LOGISTIC_SIZE; ++i) {
        const double x = static_cast<double>(i - LOGISTIC_MID) / LOGISTIC_STEPS;
        t.v[i] = static_cast<i32>(100000.0 / (1.0 + expApprox(-x)) + 0.5);
    }
    return t;
}

inline constexpr LogisticTable LOGISTIC = makeLogistic();

}  // namespace wdl_detail

// The fitted lines, in centipawns: a(m) = WDL_A0 + WDL_A1 * m / 78 and
// b(m) = WDL_B0 + WDL_B1 * m / 78.
constexpr i32 WDL_A0 = 177;
constexpr i32 WDL_A1 = -123;
constexpr i32 WDL_B0 = 72;
constexpr i32 WDL_B1 = 50;
constexpr i32 WDL_START_MATERIAL = 78;
// Scores beyond this are taken as this: won (or lost) whatever the material; a
// mate score among them.
constexpr i32 WDL_SCORE_LIMIT = 3000;

struct Wdl {
    i32 win;  // per mille, for the side whose score it is
    i32 draw;
    i32 loss;
};

// logistic(num / den) per 100000, den > 0, rounded to the table's step.
constexpr i32 wdlLogistic(i64 num, i64 den) {
    i64 steps = num * wdl_detail::LOGISTIC_STEPS;
    // Division rounding to nearest, for either sign.
    steps = steps >= 0 ? (steps + den / 2) / den : -((-steps + den / 2) / den);
    if (steps < -wdl_detail::LOGISTIC_MID) steps = -wdl_detail::LOGISTIC_MID;
    if (steps > wdl_detail::LOGISTIC_MID) steps = wdl_detail::LOGISTIC_MID;
    return wdl_detail::LOGISTIC.v[steps + wdl_detail::LOGISTIC_MID];
}

// The chances for the side whose score `score` is (centipawns, mate scores
// included), with `material` on the board as counted above.
constexpr Wdl wdlOf(int score, int material) {
    if (material < 0) material = 0;
    if (material > WDL_START_MATERIAL) material = WDL_START_MATERIAL;
    i64 x = score;
    if (x > WDL_SCORE_LIMIT) x = WDL_SCORE_LIMIT;
    if (x < -WDL_SCORE_LIMIT) x = -WDL_SCORE_LIMIT;
    // a and b in 1/78 centipawns.
    const i64 a = WDL_A0 * WDL_START_MATERIAL + WDL_A1 * material;
    const i64 b = WDL_B0 * WDL_START_MATERIAL + WDL_B1 * material;
    const i64 xs = x * WDL_START_MATERIAL;
    i32 win = (wdlLogistic(xs - a, b) + 50) / 100;
    i32 loss = (wdlLogistic(-xs - a, b) + 50) / 100;
    if (score >= WDL_SCORE_LIMIT) win = 1000, loss = 0;
    if (score <= -WDL_SCORE_LIMIT) win = 0, loss = 1000;
    if (win + loss > 1000) loss = 1000 - win;
    return {win, 1000 - win - loss, loss};
}

// The expected score per mille: a win 1000, a draw 500.
constexpr i32 expectedScore(const Wdl& w) { return w.win + w.draw / 2; }
constexpr i32 expectedScore(int score, int material) { return expectedScore(wdlOf(score, material)); }

// The material the model counts, of the current Position.
int wdlMaterial();

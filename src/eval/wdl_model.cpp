/*
 * Weighs the Position's piece counts, kinds 1 to 5 of both colours, into one material figure.
 */
#include "eval/wdl_model.h"

#include "board/position.h"

int wdlMaterial() {
    constexpr int WEIGHT[8] = {0, 1, 3, 3, 5, 9, 0, 0};
    int m = 0;
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 1; kind <= 5; ++kind) m += WEIGHT[kind] * pos.codeCount[colour * 8 + kind];
    return m;
}

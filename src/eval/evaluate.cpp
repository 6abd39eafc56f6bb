#include "eval/evaluate.h"

#include "board/position.h"

int evaluate() { return pos.pieceMaterialSum <= ENDGAME_MATERIAL ? evaluateEndgame() : evaluateMiddlegame(); }

int materialBalance(int colour) {
    const int other = colour ^ 1;
    return pos.pieceMaterial[colour] + pos.pawnMaterial[colour] - pos.pieceMaterial[other] -
           pos.pawnMaterial[other];
}

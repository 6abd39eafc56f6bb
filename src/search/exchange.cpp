// Static exchange evaluation: the swap list of captures on one square, least
// valuable attacker first, with x-ray attackers joining as the line opens.
#include "search/exchange.h"

#include "board/attack.h"
#include "board/move_word.h"
#include "board/position.h"

namespace {

constexpr int LIST_SIZE = 16;
constexpr int SWAP_SIZE = 32;

struct AttackerList {
    int sq[LIST_SIZE];
    int count;
};

inline void push(AttackerList& l, int sq) {
    if (l.count < LIST_SIZE) l.sq[l.count++] = sq;
}

inline bool stepsContain(int code, int d) {
    for (const int* s = STEPS[code]; *s != 0; ++s)
        if (*s == d) return true;
    return false;
}

// The first occupied cell from sq in steps of d, if it holds a piece of one of the
// wanted kinds whose step list contains d; -1 otherwise.
int xrayBehind(int sq, int d, bool pawnsToo) {
    int c = sq + d;
    while (cell(c) == EMPTY) c += d;
    if (!isValidSquare(c)) return -1;
    const int code = cell(c);
    const int kind = code & 7;
    const bool slider = kind == BISHOP || kind == ROOK || kind == QUEEN;
    if (!(slider || (pawnsToo && kind == PAWN))) return -1;
    return stepsContain(code, d) ? c : -1;
}

void collect(AttackerList& l, int colour, int t, int f) {
    l.count = 0;
    const int pawn = colour * 8 + PAWN;
    const int o1 = colour == WHITE ? -15 : 15;
    const int o2 = colour == WHITE ? -17 : 17;
    if (t + o1 != f && cell(t + o1) == pawn) push(l, t + o1);
    if (t + o2 != f && cell(t + o2) == pawn) push(l, t + o2);
    constexpr int KINDS[3] = {QUEEN, ROOK, BISHOP};
    constexpr int MASKS[3] = {6, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const int code = colour * 8 + KINDS[k];
        for (int sq = listFirst(code); sq < 120; sq = nodeNext(sq)) {
            if (sq == f) continue;
            const AttackEntry e = attackTable[t][sq];
            if ((e.bits & MASKS[k]) && rayReaches(sq, e.step, t)) push(l, sq);
        }
    }
    for (int sq = listFirst(colour * 8 + KNIGHT); sq < 120; sq = nodeNext(sq)) {
        if (sq == f) continue;
        const AttackEntry e = attackTable[t][sq];
        if ((e.bits & 8) && sq + e.step == t) push(l, sq);
    }
    const int k = kingSquare(colour);
    if (k < 120 && k != f) {
        const AttackEntry e = attackTable[t][k];
        if ((e.bits & 6) && k + e.step == t) push(l, k);
    }
}

}  // namespace

int staticExchange(Move move) {
    const int f = moveFrom(move);
    const int t = moveTo(move);
    const int side = pos.side;
    AttackerList lists[2];
    collect(lists[side ^ 1], side ^ 1, t, f);
    // An undefended victim is simply won.
    if (lists[side ^ 1].count == 0) return PIECE_VALUE[cell(t)];
    collect(lists[side], side, t, f);

    const int behindMover = direction[t][f];
    if (behindMover != 0) {
        const int x = xrayBehind(f, behindMover, false);
        if (x >= 0) push(lists[side], x);
    }

    int gain[SWAP_SIZE];
    gain[0] = PIECE_VALUE[cell(t)];
    int onSquare = PIECE_VALUE[cell(f)];
    int n = 1;
    int c = side ^ 1;
    while (lists[c].count > 0 && n < SWAP_SIZE) {
        AttackerList& l = lists[c];
        int pick = 0;
        int lowest = 951;
        for (int i = 0; i < l.count; ++i) {
            const int v = PIECE_VALUE[cell(l.sq[i])];
            if (v < lowest) {
                lowest = v;
                pick = i;
            }
        }
        const int from = l.sq[pick];
        l.sq[pick] = l.sq[l.count - 1];
        const int d = direction[t][from];
        const int x = d != 0 ? xrayBehind(from, d, true) : -1;
        if (x >= 0)
            l.sq[l.count - 1] = x;
        else
            --l.count;
        gain[n] = onSquare - gain[n - 1];
        onSquare = lowest;
        ++n;
        c ^= 1;
    }
    for (int k = n - 1; k > 0; --k)
        if (-gain[k] < gain[k - 1]) gain[k - 1] = -gain[k];
    return gain[0];
}

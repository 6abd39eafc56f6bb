// Static exchange evaluation: the swap list of captures on one square, least
// valuable attacker first, with x-ray attackers joining as the line opens.
#include "search/exchange.h"

#include <bit>

#include "board/attack.h"
#include "board/move_word.h"
#include "board/position.h"
#include "moves/line_masks.h"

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

// Whether a man of each code, nearest to the target along an orthogonal (0) or a
// diagonal (1) line, bears on it from any distance (kings only from next to it).
constexpr bool LINE_SLIDER[2][16] = {
    {false, false, false, false, true, true, false, false, false, false, false, false, true, true, false,
     false},
    {false, false, false, true, false, true, false, false, false, false, false, true, false, true, false,
     false},
};
// A bit per piece code other than pawns, in the order the attacker lists take the
// kinds: queens, rooks, bishops, knights, the king (White's bits 0-4, Black's 8-12).
constexpr u32 ORDER_BIT[16] = {0, 0, 1u << 3,  1u << 2,  1u << 1, 1u << 0, 1u << 4,  0,
                               0, 0, 1u << 11, 1u << 10, 1u << 9, 1u << 8, 1u << 12, 0};
constexpr int ORDER_KIND[5] = {QUEEN, ROOK, BISHOP, KNIGHT, KING};
constexpr u8 ORDER_MASK[5] = {6, 2, 4, 8, 6};

// The men other than pawns that bear on the target directly, found from the
// occupancy: which piece codes have one (ORDER_BIT), which have more than one, and
// the square of the last one found by code. The mover's square is left out (it is
// still on the board and blocks its line).
struct Bearers {
    u32 seen;
    u32 several;
    u8 sq[16];
};

inline void note(u32& seen, u32& several, Bearers& b, int code, int s) {
    const u32 bit = ORDER_BIT[code];
    several |= seen & bit;
    seen |= bit;
    b.sq[code] = static_cast<u8>(s);
}

// The nearest man along step D from t, if it bears on t along the line.
template <int D>
inline void lineBearer(u32& seen, u32& several, Bearers& b, int t, int t64, int f, u64 men, u64 pieces) {
    constexpr int LINE = D == 16 || D == -16 || D == 1 || D == -1 ? 0 : 1;
    // A line with pawns only (or nothing) on it has no bearer.
    if ((LINES.line[lineIndex(D)].v[t64] & pieces) == 0) return;
    const int i = nearestAlong<D>(t64, men);
    if (i < 0) return;
    const int s = sq0x88(i);
    const int code = cell(s);
    if (s == f) return;
    if (LINE_SLIDER[LINE][code] || ((code & 7) == KING && s == t + D)) note(seen, several, b, code, s);
}

inline void findBearers(Bearers& b, int t, int f) {
    u32 seen = 0;
    u32 several = 0;
    const u64 men = pos.occupied[WHITE] | pos.occupied[BLACK];
    const u64 pieces = men & ~(pos.pawnBits[WHITE] | pos.pawnBits[BLACK]);
    const int t64 = sq64(t);
    lineBearer<16>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<-16>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<-1>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<1>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<17>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<-15>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<-17>(seen, several, b, t, t64, f, men, pieces);
    lineBearer<15>(seen, several, b, t, t64, f, men, pieces);
    u64 jumpers = KNIGHT_JUMPS.v[t64] & pieces & ~squareBit(f);
    while (jumpers != 0) {
        const int s = sq0x88(std::countr_zero(jumpers));
        jumpers &= jumpers - 1;
        const int code = cell(s);
        if ((code & 7) == KNIGHT) note(seen, several, b, code, s);
    }
    b.seen = seen;
    b.several = several;
}

// The men of one colour that bear on t, in the order of the attacker lists: pawns,
// then queens, rooks, bishops, knights, the king. Where one piece code has two or more
// men bearing, its list is walked to keep their list order; only the first king of
// its list counts.
inline void collect(AttackerList& l, const Bearers& b, int colour, int t, int f) {
    l.count = 0;
    const int pawn = colour * 8 + PAWN;
    const int o1 = colour == WHITE ? -15 : 15;
    const int o2 = colour == WHITE ? -17 : 17;
    if (t + o1 != f && cell(t + o1) == pawn) push(l, t + o1);
    if (t + o2 != f && cell(t + o2) == pawn) push(l, t + o2);
    u32 kinds = (b.seen >> (colour * 8)) & 0x1F;
    const u32 several = (b.several >> (colour * 8)) & 0x1F;
    while (kinds != 0) {
        const int k = std::countr_zero(kinds);
        kinds &= kinds - 1;
        const int code = colour * 8 + ORDER_KIND[k];
        if (!(several & (1u << k))) {
            if (k != 4 || b.sq[code] == kingSquare(colour)) push(l, b.sq[code]);
            continue;
        }
        if (k == 4) {
            const int s = kingSquare(colour);
            if (s < 120 && s != f) {
                const AttackEntry e = attackTable[t][s];
                if ((e.bits & 6) && s + e.step == t) push(l, s);
            }
            continue;
        }
        for (int sq = listFirst(code); sq < 120; sq = nodeNext(sq)) {
            if (sq == f) continue;
            const AttackEntry e = attackTable[t][sq];
            if (!(e.bits & ORDER_MASK[k])) continue;
            if (k == 3 ? sq + e.step == t : rayReaches(sq, e.step, t)) push(l, sq);
        }
    }
}

}  // namespace

int staticExchange(Move move) {
    const int f = moveFrom(move);
    const int t = moveTo(move);
    const int side = pos.side;
    Bearers bearers;
    findBearers(bearers, t, f);
    AttackerList lists[2];
    collect(lists[side ^ 1], bearers, side ^ 1, t, f);
    // An undefended victim is simply won.
    if (lists[side ^ 1].count == 0) return PIECE_VALUE[cell(t)];
    collect(lists[side], bearers, side, t, f);

    const int behindMover = direction[t][f];
    if (behindMover != 0) {
        const int x = xrayBehind(f, behindMover, false);
        if (x >= 0) push(lists[side], x);
    }
    // Nothing to take back with after the first recapture: the mover is lost for the victim.
    if (lists[side].count == 0) return PIECE_VALUE[cell(t)] - PIECE_VALUE[cell(f)];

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

// The three move generators and the board-only legality test they share.
#include "moves/movegen.h"

#include <bit>
#include <initializer_list>

#include "board/attack.h"
#include "board/castle_general.h"
#include "board/position.h"
#include "moves/line_masks.h"

namespace {

constexpr int PAWN_PUSH[2][3] = {{16, 32, 0}, {-16, -32, 0}};
constexpr int PROMOTION_RANK[2] = {6, 1};
constexpr int DOUBLE_STEP_RANK[2] = {1, 6};

// Castling: right, squares that must be empty, rook corner, king squares.
struct CastleRule {
    u8 right;
    int empty[3];
    int emptyCount;
    int rookSq;
    u8 rook;
    int from, to;
};
constexpr CastleRule CASTLE_RULES[2][2] = {
    {{CASTLE_WK, {5, 6, 0}, 2, 7, 4, 4, 6}, {CASTLE_WQ, {3, 2, 1}, 3, 0, 4, 4, 2}},
    {{CASTLE_BK, {117, 118, 0}, 2, 119, 12, 116, 118}, {CASTLE_BQ, {115, 114, 113}, 3, 112, 12, 116, 114}},
};

inline void add(ScoredMove* list, int& count, int from, int to, u32 flags = 0) {
    list[count++] = {makeMoveWord(from, to, flags), 0};
}

// Whether the king on f would be safe on t, which is empty or holds the enemy
// piece c: the king is put on t for the test, then everything is put back.
inline bool kingSafeOn(Square f, Square t, u8 king, u8 c, int enemy) {
    if (c != EMPTY) listRemove(t);
    cell(t) = king;
    cell(f) = EMPTY;
    listMove(f, t);
    const bool attacked = squareAttacked(t, enemy);
    listMove(t, f);
    cell(f) = king;
    cell(t) = c;
    if (c != EMPTY) listInsert(c, t);
    return !attacked;
}

// The generators below write through a pointer to the next free entry, which
// stays in a register: no count in memory, no call per move.
inline ScoredMove* put(ScoredMove* out, int from, int to, u32 flags = 0) {
    *out = {makeMoveWord(from, to, flags), 0};
    return out + 1;
}

// Queen, rook, bishop and knight promotions, in that order (as addPromotions).
inline ScoredMove* putPromotions(ScoredMove* out, int from, int to, u32 flags, u32 base) {
    const Move word = makeMoveWord(from, to, flags);
    out[0] = {word | (base + QUEEN) << 24, 0};
    out[1] = {word | (base + ROOK) << 24, 0};
    out[2] = {word | (base + BISHOP) << 24, 0};
    out[3] = {word | (base + KNIGHT) << 24, 0};
    return out + 4;
}

// Captures are found from the occupancy (kept by make and unmake): the first man
// along a line is the nearest set bit of the line's mask, and a knight or king has
// a capture on the squares of its jumps that hold an enemy man. Quiet moves walk
// the board.

// The capture along step d from the slider on s, if the first man on the line is an enemy.
template <int D>
inline ScoredMove* captureAlong(ScoredMove* out, int s, int s64, u64 occupied, u64 enemies) {
    const int i = nearestAlong<D>(s64, occupied);
    if (i >= 0 && ((enemies >> i) & 1)) out = put(out, s, sq0x88(i), MF_CAPTURE);
    return out;
}

// Every slider of one code along the steps of its kind, in STEPS order.
template <bool CAPTURES_ONLY, int KIND>
inline ScoredMove* slide(ScoredMove* out, const u8* board, int code, int enemy) {
    if constexpr (CAPTURES_ONLY) {
        const u64 occupied = pos.occupied[WHITE] | pos.occupied[BLACK];
        const u64 enemies = pos.occupied[enemy];
        for (int s = pos.links[listHead(code)][LINK_NEXT]; s < 120; s = pos.links[s][LINK_NEXT]) {
            const int s64 = sq64(s);
            if constexpr (KIND != ROOK) {
                out = captureAlong<17>(out, s, s64, occupied, enemies);
                out = captureAlong<-15>(out, s, s64, occupied, enemies);
                out = captureAlong<-17>(out, s, s64, occupied, enemies);
                out = captureAlong<15>(out, s, s64, occupied, enemies);
            }
            if constexpr (KIND != BISHOP) {
                out = captureAlong<16>(out, s, s64, occupied, enemies);
                out = captureAlong<-16>(out, s, s64, occupied, enemies);
                out = captureAlong<-1>(out, s, s64, occupied, enemies);
                out = captureAlong<1>(out, s, s64, occupied, enemies);
            }
        }
        return out;
    }
    constexpr int STEP_COUNT = KIND == BISHOP || KIND == ROOK ? 4 : 8;
    for (int s = pos.links[listHead(code)][LINK_NEXT]; s < 120; s = pos.links[s][LINK_NEXT]) {
        for (int i = 0; i < STEP_COUNT; ++i) {
            const int d = STEPS[KIND][i];
            int t = s + d;
            for (; board[t] == EMPTY; t += d)
                if (!CAPTURES_ONLY) out = put(out, s, t);
            if ((board[t] >> 3) == enemy) out = put(out, s, t, MF_CAPTURE);
        }
    }
    return out;
}

// Every knight or king of one code, its eight steps in STEPS order.
template <bool CAPTURES_ONLY, int KIND>
inline ScoredMove* jump(ScoredMove* out, const u8* board, int code, int enemy) {
    for (int s = pos.links[listHead(code)][LINK_NEXT]; s < 120; s = pos.links[s][LINK_NEXT]) {
        if constexpr (CAPTURES_ONLY) {
            // One capture or none needs no walk; two or more keep the STEPS order.
            const u64 prey = (KIND == KNIGHT ? KNIGHT_JUMPS : KING_JUMPS).v[sq64(s)] & pos.occupied[enemy];
            if (prey == 0) continue;
            if ((prey & (prey - 1)) == 0) {
                out = put(out, s, sq0x88(std::countr_zero(prey)), MF_CAPTURE);
                continue;
            }
        }
        for (int i = 0; i < 8; ++i) {
            const int t = s + STEPS[KIND][i];
            const int c = board[t];
            if (c == EMPTY) {
                if (!CAPTURES_ONLY) out = put(out, s, t);
            } else if ((c >> 3) == enemy) {
                out = put(out, s, t, MF_CAPTURE);
            }
        }
    }
    return out;
}

// Pawns of the side: the two diagonal captures, then the push and double step.
template <bool CAPTURES_ONLY, int SIDE>
inline ScoredMove* pawnMoves(ScoredMove* out, const u8* board) {
    constexpr int ENEMY = SIDE ^ 1;
    constexpr u32 BASE = SIDE * 8;
    constexpr int FWD = PAWN_PUSH[SIDE][0];
    constexpr int LEFT = STEPS[BASE + PAWN][0];  // 15 for White, -15 for Black
    constexpr int RIGHT = STEPS[BASE + PAWN][1];
    constexpr int PROMO_RANK = PROMOTION_RANK[SIDE];
    constexpr int DOUBLE_RANK = DOUBLE_STEP_RANK[SIDE];
    for (int s = pos.links[listHead(BASE + PAWN)][LINK_NEXT]; s < 120; s = pos.links[s][LINK_NEXT]) {
        const int r = s >> 4;
        if (r == PROMO_RANK) {
            if ((board[s + LEFT] >> 3) == ENEMY)
                out = putPromotions(out, s, s + LEFT, MF_PROMOTION | MF_CAPTURE, BASE);
            if ((board[s + RIGHT] >> 3) == ENEMY)
                out = putPromotions(out, s, s + RIGHT, MF_PROMOTION | MF_CAPTURE, BASE);
            if (board[s + FWD] == EMPTY) out = putPromotions(out, s, s + FWD, MF_PROMOTION, BASE);
            continue;
        }
        if ((board[s + LEFT] >> 3) == ENEMY) out = put(out, s, s + LEFT, MF_CAPTURE);
        if ((board[s + RIGHT] >> 3) == ENEMY) out = put(out, s, s + RIGHT, MF_CAPTURE);
        if (CAPTURES_ONLY || board[s + FWD] != EMPTY) continue;
        out = put(out, s, s + FWD);
        if (r == DOUBLE_RANK && board[s + 2 * FWD] == EMPTY) out = put(out, s, s + 2 * FWD);
    }
    return out;
}

template <bool CAPTURES_ONLY, int SIDE>
int generate(ScoredMove* const list) {
    constexpr int ENEMY = SIDE ^ 1;
    constexpr int BASE = SIDE * 8;
    const u8* const board = pos.board + BOARD_OFFSET;  // board[sq] is cell(sq)
    ScoredMove* out = pawnMoves<CAPTURES_ONLY, SIDE>(list, board);
    out = slide<CAPTURES_ONLY, QUEEN>(out, board, BASE + QUEEN, ENEMY);
    out = slide<CAPTURES_ONLY, ROOK>(out, board, BASE + ROOK, ENEMY);
    out = slide<CAPTURES_ONLY, BISHOP>(out, board, BASE + BISHOP, ENEMY);
    out = jump<CAPTURES_ONLY, KNIGHT>(out, board, BASE + KNIGHT, ENEMY);
    out = jump<CAPTURES_ONLY, KING>(out, board, BASE + KING, ENEMY);

    // Castling on rights, empty squares and a rook in the corner.
    if (!CAPTURES_ONLY && pos.castle != 0) {
        for (const CastleRule& rule : CASTLE_RULES[SIDE]) {
            if (pos.castleGeneral & pos.castle & rule.right) {
                if (generalCastleOpen(rule.right, SIDE))
                    out = put(out, kingSquare(SIDE), pos.castleRook[castleIndex(rule.right)],
                              MF_CASTLE | rule.right);
                continue;
            }
            if (!(pos.castle & rule.right) || board[rule.rookSq] != rule.rook) continue;
            bool clear = true;
            for (int i = 0; i < rule.emptyCount; ++i) clear &= board[rule.empty[i]] == EMPTY;
            if (clear) out = put(out, rule.from, rule.to, MF_CASTLE | rule.right);
        }
    }

    // En passant: a pawn of the side diagonally behind the square.
    if (pos.epSquare != 0) {
        const int ep = pos.epSquare;
        for (int i = 0; i < 2; ++i) {
            const int from = ep + STEPS[ENEMY * 8 + PAWN][i];
            if (board[from] == BASE + PAWN) out = put(out, from, ep, MF_CAPTURE | MF_EN_PASSANT);
        }
    }
    return static_cast<int>(out - list);
}

// Between the checker u and the king f, on the ray from u.
inline bool between(int u, int f, int ray, int h) {
    return direction[u][h] == ray && distance[u][h] < distance[u][f];
}

// The single check being answered: the king on f, the checker on u, the step
// from u towards f, and whether the enemy king stands next to f (then every test
// goes through isLegalAfter).
struct Check {
    int f;
    int u;
    int ray;
    int enemy;
    bool kingsTouch;
};

// Whether the man on s may go to t, where it takes the checker or blocks its line;
// the same answer as isLegalAfter. With the one checker taken or blocked, only a
// line opened through s can attack the king after the move, so isLegalAfter is
// asked only when s is pinned and t leaves the pin line, or when the kings touch.
// A capture leaves the taken man at the front of its list, as isLegalAfter's
// put-back does (the list order decides the order of later moves).
inline bool answersCheck(const Check& c, int s, int t) {
    if (c.kingsTouch) return isLegalAfter(s, t, c.f, c.enemy);
    const u8 taken = cell(t);
    if (taken != EMPTY) {
        listRemove(t);
        listInsert(taken, t);
    }
    const int d = direction[c.f][s];
    if (d == 0 || !rayReaches(c.f, d, s)) return true;
    int p = s + d;
    while (cell(p) == EMPTY) p += d;
    const int code = cell(p);
    const int kind = code & 7;
    const bool orthogonal = d == 16 || d == -16 || d == 1 || d == -1;
    if ((code >> 3) != c.enemy || !(kind == QUEEN || kind == (orthogonal ? ROOK : BISHOP))) return true;
    if (direction[c.f][t] == d && distance[c.f][t] < distance[c.f][p]) return true;
    return isLegalAfter(s, t, c.f, c.enemy);
}

// Captures of the checker and interpositions by one slider code's list. Each of a
// slider's lines crosses the checking line at most once, so its interpositions are
// found from the squares between checker and king and put out in STEPS order.
inline void evadeWith(ScoredMove* list, int& count, int code, int mask, const Check& c, bool blockable) {
    const int u = c.u;
    const int gap = distance[u][c.f];
    for (int s = listFirst(code); s < 120; s = nodeNext(s)) {
        const AttackEntry e = attackTable[u][s];
        if ((e.bits & mask) && rayReaches(s, e.step, u) && answersCheck(c, s, u))
            add(list, count, s, u, MF_CAPTURE);
        if (!blockable) continue;
        int byLine[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        bool any = false;
        for (int k = 1, h = u + c.ray; k < gap; ++k, h += c.ray) {
            const AttackEntry b = attackTable[h][s];
            if ((b.bits & mask) && rayReaches(s, b.step, h)) {
                byLine[lineOfStep(b.step)] = h;
                any = true;
            }
        }
        if (!any) continue;
        for (const int h : byLine)
            if (h >= 0 && answersCheck(c, s, h)) add(list, count, s, h);
    }
}

}  // namespace

int generateMoves(ScoredMove* list) {
    return pos.side == WHITE ? generate<false, WHITE>(list) : generate<false, BLACK>(list);
}

int generateCaptures(ScoredMove* list) {
    return pos.side == WHITE ? generate<true, WHITE>(list) : generate<true, BLACK>(list);
}

bool isLegalAfter(Square from, Square to, Square kingSq, int byColour) {
    const u8 mover = cell(from);
    const u8 captured = cell(to);
    bool attacked;
    if (captured == EMPTY) {
        cell(to) = mover;
        cell(from) = EMPTY;
        listMove(from, to);
        attacked = squareAttacked(kingSq, byColour);
        listMove(to, from);
        cell(from) = mover;
        cell(to) = EMPTY;
    } else {
        cell(to) = mover;
        cell(from) = EMPTY;
        listRemove(to);
        listMove(from, to);
        attacked = squareAttacked(kingSq, byColour);
        listMove(to, from);
        cell(from) = mover;
        cell(to) = captured;
        listInsert(captured, to);
    }
    return !attacked;
}

int generateEvasions(ScoredMove* list) {
    const int side = pos.side;
    const int enemy = pos.xside;
    const int base = side * 8;
    const int ebase = enemy * 8;
    const int f = kingSquare(side);
    int count = 0;

    // Find the checkers, remembering the last one.
    int checkers = 0;
    int u = 0;
    for (int kind : {QUEEN, ROOK, BISHOP}) {
        const int mask = kind == QUEEN ? 6 : ATTACK_BIT[kind];
        for (int s = listFirst(ebase + kind); s < 120; s = nodeNext(s)) {
            const AttackEntry e = attackTable[f][s];
            if ((e.bits & mask) && rayReaches(s, e.step, f)) {
                ++checkers;
                u = s;
            }
        }
    }
    for (int s = listFirst(ebase + KNIGHT); s < 120; s = nodeNext(s)) {
        const AttackEntry e = attackTable[f][s];
        if ((e.bits & 8) && s + e.step == f) {
            ++checkers;
            u = s;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int p = f + PAWN_ATTACKER_OFFSET[side][i];
        if (cell(p) == ebase + PAWN) {
            ++checkers;
            u = p;
        }
    }

    if (checkers == 1) {
        const bool blockable = SLIDER_KIND[cell(u)] != 0;
        const int ray = direction[u][f];

        const int enemyKing = kingSquare(enemy);
        const Check check{f, u, ray, enemy, enemyKing >= 120 || distance[f][enemyKing] == 1};
        evadeWith(list, count, base + QUEEN, 6, check, blockable);
        evadeWith(list, count, base + ROOK, 2, check, blockable);
        evadeWith(list, count, base + BISHOP, 4, check, blockable);

        const int* knightSteps = STEPS[KNIGHT];
        for (int s = listFirst(base + KNIGHT); s < 120; s = nodeNext(s)) {
            const AttackEntry e = attackTable[u][s];
            if ((e.bits & 8) && s + e.step == u && answersCheck(check, s, u))
                add(list, count, s, u, MF_CAPTURE);
            if (!blockable) continue;
            for (int i = 0; i < 8; ++i) {
                const int t = s + knightSteps[i];
                if (cell(t) == EMPTY && between(u, f, ray, t) && answersCheck(check, s, t))
                    add(list, count, s, t);
            }
        }

        const int promoRank = PROMOTION_RANK[side];
        for (int i = 0; i < 2; ++i) {
            const int p = u + PAWN_ATTACKER_OFFSET[enemy][i];
            if (cell(p) != base + PAWN || !answersCheck(check, p, u)) continue;
            if ((p >> 4) == promoRank)
                addPromotions(list, count, p, u);
            else
                add(list, count, p, u, MF_CAPTURE);
        }

        if (pos.epSquare != 0) {
            const int ep = pos.epSquare;
            for (int i = 0; i < 2; ++i) {
                const int p = ep + PAWN_ATTACKER_OFFSET[enemy][i];
                if (cell(p) == base + PAWN) addEnPassant(list, count, p, ep);
            }
        }

        if (blockable) {
            const int push = PAWN_PUSH[side][0];
            for (int p = listFirst(base + PAWN); p < 120; p = nodeNext(p)) {
                const int t = p + push;
                if (cell(t) != EMPTY) continue;
                if (between(u, f, ray, t) && answersCheck(check, p, t)) {
                    if ((p >> 4) == promoRank)
                        addPromotions(list, count, p, t);
                    else
                        add(list, count, p, t);
                }
                const int t2 = p + PAWN_PUSH[side][1];
                if ((p >> 4) == DOUBLE_STEP_RANK[side] && cell(t2) == EMPTY && between(u, f, ray, t2) &&
                    answersCheck(check, p, t2))
                    add(list, count, p, t2);
            }
        }
    }

    // King moves, with the king lifted off its square for the test.
    const u8 king = static_cast<u8>(base + KING);
    const int* kingSteps = STEPS[KING];
    for (int i = 0; i < 8; ++i) {
        const int t = f + kingSteps[i];
        const u8 c = cell(t);
        if (c == EMPTY) {
            if (kingSafeOn(f, t, king, c, enemy)) add(list, count, f, t);
        } else if ((c >> 3) == enemy) {
            if (kingSafeOn(f, t, king, c, enemy)) add(list, count, f, t, MF_CAPTURE);
        }
    }
    return count;
}

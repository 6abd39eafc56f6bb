// Counting the last ply of perft without playing each move.
#include "moves/perft_leaf.h"

#include "board/attack.h"
#include "board/castle_general.h"
#include "board/makemove.h"
#include "board/position.h"

namespace {

inline u64 bit(int sq) { return u64{1} << sq64(sq); }

constexpr u32 MF_SPECIAL = MF_CASTLE | MF_PROMOTION | MF_EN_PASSANT;

u64 countByMaking(const ScoredMove* list, int count) {
    u64 n = 0;
    for (int i = 0; i < count; ++i) {
        if (!makeMove(list[i].move)) continue;
        ++n;
        unmakeMove();
    }
    return n;
}

// The pieces of colour s that stand alone between their king on ks and an
// enemy slider on the same line, as a bitboard (bit sq64 of each square).
u64 pinnedPieces(int ks, int s) {
    const int enemy = s ^ 1;
    u64 pinned = 0;
    static constexpr int SLIDERS[3][2] = {{QUEEN, 6}, {ROOK, 2}, {BISHOP, 4}};
    const AttackEntry* row = attackTable[ks];
    for (const auto& [kind, mask] : SLIDERS) {
        for (int q = listFirst(enemy * 8 + kind); q < 120; q = nodeNext(q)) {
            const AttackEntry e = row[q];
            if (!(e.bits & mask)) continue;
            const int d = -e.step;  // from the king towards the slider
            int t = ks + d;
            while (cell(t) == EMPTY) t += d;
            if ((cell(t) >> 3) != s) continue;
            const int blocker = t;
            t += d;
            while (cell(t) == EMPTY) t += d;
            if (t == q) pinned |= bit(blocker);
        }
    }
    return pinned;
}

// A move of a piece standing on a line between its king and an enemy slider
// (pinDir: the step from the king along that line, 0 when it is not pinned)
// is legal when it stays on that line.
inline bool staysOnLine(int ks, int pinDir, int to) { return pinDir == 0 || direction[ks][to] == pinDir; }

// make takes a captured piece off its list and unmake inserts it at the front.
inline void refront(int sq) {
    const int code = cell(sq);
    listRemove(sq);
    listInsert(code, sq);
}

inline u64 countIfMade(u32 m) {
    if (!makeMove(m)) return 0;
    unmakeMove();
    return 1;
}

constexpr int FORWARD[2] = {16, -16};
constexpr int DOUBLE_STEP_RANK[2] = {1, 6};
// The last rank but one of each side: a pawn there promotes.
constexpr u64 PROMOTING_RANK[2] = {u64{0xFF} << 48, u64{0xFF} << 8};

// Castling as the generator offers it: the right, the rook in its corner and
// the squares between king and rook empty (the last one repeated for the king side).
struct CastleSide {
    u8 right;
    int rookSq, rook, kingFrom, kingTo;
    int empty[3];
};
constexpr CastleSide CASTLE_SIDES[2][2] = {
    {{CASTLE_WK, 7, 4, 4, 6, {5, 6, 6}}, {CASTLE_WQ, 0, 4, 4, 2, {3, 2, 1}}},
    {{CASTLE_BK, 119, 12, 116, 118, {117, 118, 118}}, {CASTLE_BQ, 112, 12, 116, 114, {115, 114, 113}}},
};

// Counts the legal moves without writing a move list, visiting the moves in
// the generator's order so that the captures put their pieces back at the
// front of the lists in the same order. For a position in which the side to
// move is not in check and has no pawn about to promote.
template <int SIDE>
u64 countWithoutList(int ks, u64 pinned) {
    constexpr int ENEMY = SIDE ^ 1;
    constexpr int BASE = SIDE * 8;
    constexpr int FWD = FORWARD[SIDE];
    constexpr int LEFT = STEPS[BASE + PAWN][0];
    constexpr int RIGHT = STEPS[BASE + PAWN][1];
    const u8* const board = pos.board + BOARD_OFFSET;
    auto pinDir = [&](int sq) { return (pinned & bit(sq)) ? direction[ks][sq] : 0; };
    u64 n = 0;

    for (int s = listFirst(BASE + PAWN); s < 120; s = nodeNext(s)) {
        const int pd = pinDir(s);
        if ((board[s + LEFT] >> 3) == ENEMY) {
            refront(s + LEFT);
            n += staysOnLine(ks, pd, s + LEFT);
        }
        if ((board[s + RIGHT] >> 3) == ENEMY) {
            refront(s + RIGHT);
            n += staysOnLine(ks, pd, s + RIGHT);
        }
        if (board[s + FWD] != EMPTY) continue;
        const bool ok = staysOnLine(ks, pd, s + FWD);
        n += ok;
        if ((s >> 4) == DOUBLE_STEP_RANK[SIDE] && board[s + 2 * FWD] == EMPTY) n += ok;
    }

    auto slide = [&](int code, int first, int last) {
        for (int s = listFirst(code); s < 120; s = nodeNext(s)) {
            const int pd = pinDir(s);
            for (int i = first; i < last; ++i) {
                const int d = STEPS[QUEEN][i];
                int t = s + d;
                if (pd == 0) {
                    for (; board[t] == EMPTY; t += d) ++n;
                    if ((board[t] >> 3) == ENEMY) {
                        refront(t);
                        ++n;
                    }
                } else {
                    const bool ok = d == pd || d == -pd;
                    for (; board[t] == EMPTY; t += d) n += ok;
                    if ((board[t] >> 3) == ENEMY) {
                        refront(t);
                        n += ok;
                    }
                }
            }
        }
    };
    // STEPS[QUEEN] holds the four diagonal steps first, as STEPS[BISHOP], then
    // the four straight ones, as STEPS[ROOK].
    slide(BASE + QUEEN, 0, 8);
    slide(BASE + ROOK, 4, 8);
    slide(BASE + BISHOP, 0, 4);

    for (int s = listFirst(BASE + KNIGHT); s < 120; s = nodeNext(s)) {
        const bool free = !(pinned & bit(s));  // a pinned knight cannot stay on its line
        for (int i = 0; i < 8; ++i) {
            const int t = s + STEPS[KNIGHT][i];
            const int c = board[t];
            if (c == EMPTY) {
                n += free;
            } else if ((c >> 3) == ENEMY) {
                refront(t);
                n += free;
            }
        }
    }

    for (int i = 0; i < 8; ++i) {
        const int t = ks + STEPS[KING][i];
        const int c = board[t];
        if (c == EMPTY) {
            n += !squareAttacked(t, ENEMY);
        } else if ((c >> 3) == ENEMY) {
            refront(t);
            n += !squareAttacked(t, ENEMY);
        }
    }

    // Castling changes no list order; it and en passant (generated last) are made.
    if (pos.castle != 0) {
        for (const CastleSide& c : CASTLE_SIDES[SIDE]) {
            if (pos.castleGeneral & pos.castle & c.right) {
                if (generalCastleOpen(c.right, SIDE))
                    n += countIfMade(
                        makeMoveWord(ks, pos.castleRook[castleIndex(c.right)], MF_CASTLE | c.right));
                continue;
            }
            if (!(pos.castle & c.right) || board[c.rookSq] != c.rook) continue;
            if (board[c.empty[0]] != EMPTY || board[c.empty[1]] != EMPTY || board[c.empty[2]] != EMPTY)
                continue;
            n += countIfMade(makeMoveWord(c.kingFrom, c.kingTo, MF_CASTLE | c.right));
        }
    }
    if (pos.epSquare != 0) {
        const int ep = pos.epSquare;
        for (int i = 0; i < 2; ++i) {
            const int from = ep + STEPS[ENEMY * 8 + PAWN][i];
            if (board[from] == BASE + PAWN)
                n += countIfMade(makeMoveWord(from, ep, MF_CAPTURE | MF_EN_PASSANT));
        }
    }
    return n;
}

}  // namespace

bool countableWithoutList() {
    return pos.histCount < HISTORY_SIZE && (pos.pawnBits[pos.side] & PROMOTING_RANK[pos.side]) == 0;
}

u64 countLegalLeavesWithoutList() {
    const int ks = kingSquare(pos.side);
    const u64 pinned = pinnedPieces(ks, pos.side);
    return pos.side == WHITE ? countWithoutList<WHITE>(ks, pinned) : countWithoutList<BLACK>(ks, pinned);
}

u64 countLegalLeaves(const ScoredMove* list, int count, bool inCheck) {
    // makeMove refuses every move once the undo stack is full: leave that to it.
    if (inCheck || pos.histCount >= HISTORY_SIZE) return countByMaking(list, count);
    const int s = pos.side;
    const int enemy = s ^ 1;
    const int ks = kingSquare(s);
    const u64 pinned = pinnedPieces(ks, s);
    u64 n = 0;
    for (int i = 0; i < count; ++i) {
        const u32 m = list[i].move;
        const int flags = moveFlags(m);
        if (flags & MF_SPECIAL) {
            if (makeMove(m)) {
                ++n;
                unmakeMove();
            }
            continue;
        }
        const int from = moveFrom(m);
        const int to = moveTo(m);
        if (flags & MF_CAPTURE) refront(to);
        // Not in check: a king move is legal when its square is not attacked (no
        // ray through the king's square reaches it, or the king would be in
        // check), any other move when its piece is not pinned or stays on the
        // line of its pin.
        if (from == ks)
            n += !squareAttacked(to, enemy);
        else if (pinned & bit(from))
            n += direction[ks][to] == direction[ks][from];
        else
            ++n;
    }
    return n;
}

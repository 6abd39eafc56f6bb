#include "search/report/mate_line.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/position.h"
#include "moves/legal_move.h"
#include "moves/movegen.h"
#include "search/clock/clock.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/tt.h"

namespace {

// What a proof found out: yes, no, or nothing, for want of budget.
enum class Proof : u8 { Yes, No, Unknown };

u64 budgetLeft = 0;

// Positions whose question "does the side to move mate within n moves" is settled,
// for the line being built. A yes for n holds for every larger n, a no for every
// smaller one. stamp tells the entries of the current line from older ones.
struct Settled {
    u64 key;
    u32 stamp;
    i16 moves;
    u8 mates;
};
constexpr u32 SETTLED_SIZE = 1 << 14;
Settled settled[SETTLED_SIZE];
u32 settledStamp = 0;

Settled& settledSlot() { return settled[pos.hashKey & (SETTLED_SIZE - 1)]; }

Proof lookUp(int n) {
    const Settled& e = settledSlot();
    if (e.stamp != settledStamp || e.key != pos.hashKey) return Proof::Unknown;
    if (e.mates && e.moves <= n) return Proof::Yes;
    if (!e.mates && e.moves >= n) return Proof::No;
    return Proof::Unknown;
}

void remember(int n, Proof p) {
    // Near the fifty-move mark the answer depends on the clock, which the key
    // does not hold.
    if (p == Proof::Unknown || pos.fifty + 2 * n >= FIFTY_MOVE_PLIES) return;
    Settled& e = settledSlot();
    e.key = pos.hashKey;
    e.stamp = settledStamp;
    e.moves = static_cast<i16>(n);
    e.mates = p == Proof::Yes ? 1 : 0;
}

bool mated() { return sideToMoveInCheck() && firstLegalMove() == 0; }

// The game is drawn here (the mover was not mated): the fifty-move rule, or a
// position of the game or the line repeated.
bool drawn() { return pos.fifty >= FIFTY_MOVE_PLIES || repeatsEarlier(); }

// The moves of the position, scored for the order of their trial (pickNextMove):
// the preferred one first (when it is among them), then the table's move, then
// captures of the most valuable men.
int orderedMoves(ScoredMove* list, Move preferred) {
    const int n = sideToMoveInCheck() ? generateEvasions(list) : generateMoves(list);
    const Move hashMove = ttBestMove();
    for (int i = 0; i < n; ++i) {
        const Move m = list[i].move;
        const u32 id = m & MOVE_SQUARES_AND_PROMOTION;
        if (preferred != 0 && id == (preferred & MOVE_SQUARES_AND_PROMOTION))
            list[i].score = 1 << 20;
        else if (hashMove != 0 && id == (hashMove & MOVE_SQUARES_AND_PROMOTION))
            list[i].score = 1 << 19;
        else
            list[i].score = (m & MOVE_CAPTURE_MASK) ? PIECE_VALUE[cell(moveTo(m)) & 15] + 1 : 0;
    }
    return n;
}

// How often the proof search looks at the clock, in positions visited.
constexpr u64 CLOCK_EVERY = 1024;

// Makes the move if it is legal and the budget allows; false otherwise. A search
// whose time is up has no time for the proof either: the budget ends there.
bool visit(Move m) {
    if (budgetLeft == 0 || !makeMove(m)) return false;
    --budgetLeft;
    if (budgetLeft % CLOCK_EVERY == 0 && !activeLimits.noTimeLimit &&
        elapsedMs(searchStartMs) >= activeLimits.timeBudgetMs)
        budgetLeft = 0;
    return true;
}

Proof defenderLost(int n);

// Whether the side to move mates within n of its moves (n >= 1).
Proof attackerWins(int n) {
    const Proof known = lookUp(n);
    if (known != Proof::Unknown) return known;
    ScoredMove list[MAX_MOVES];
    const int count = orderedMoves(list, 0);
    bool unknown = false;
    for (int i = 0; i < count; ++i) {
        if (budgetLeft == 0) return Proof::Unknown;
        pickNextMove(list, count, i);
        if (!visit(list[i].move)) continue;
        Proof p = Proof::No;
        // A mate in one is a check; longer mates may start with any move.
        if (n == 1)
            p = sideToMoveInCheck() && firstLegalMove() == 0 ? Proof::Yes : Proof::No;
        else if (mated())
            p = Proof::Yes;
        else if (!drawn())
            p = defenderLost(n - 1);
        unmakeMove();
        if (p == Proof::Yes) {
            remember(n, Proof::Yes);
            return Proof::Yes;
        }
        if (p == Proof::Unknown) unknown = true;
    }
    if (unknown) return Proof::Unknown;
    remember(n, Proof::No);
    return Proof::No;
}

// Whether every move of the side to move (not mated, the game not drawn) lets the
// other side mate within n moves.
Proof defenderLost(int n) {
    ScoredMove list[MAX_MOVES];
    const int count = orderedMoves(list, 0);
    bool any = false;
    bool unknown = false;
    for (int i = 0; i < count; ++i) {
        if (budgetLeft == 0) return Proof::Unknown;
        pickNextMove(list, count, i);
        if (!visit(list[i].move)) continue;
        any = true;
        const Proof p = drawn() ? Proof::No : attackerWins(n);
        unmakeMove();
        if (p == Proof::No) return Proof::No;
        if (p == Proof::Unknown) unknown = true;
    }
    if (!any) return Proof::No;  // stalemate: the caller has ruled out mate
    return unknown ? Proof::Unknown : Proof::Yes;
}

// Finds the next r half-moves of the mate (the side to move mates when r is odd),
// preferring the moves of hint where they do, into out. The first move written is
// the one the side to move plays now.
Proof complete(int r, const Move* hint, int hintCount, Move* out) {
    if (r == 0) return mated() ? Proof::Yes : Proof::No;
    ScoredMove list[MAX_MOVES];
    const int count = orderedMoves(list, hintCount > 0 ? hint[0] : 0);
    const bool mating = (r & 1) != 0;
    const int n = (r + 1) / 2;  // moves left to the mating side, this one included if it moves now
    bool unknown = false;
    for (int i = 0; i < count; ++i) {
        if (budgetLeft == 0) return Proof::Unknown;
        pickNextMove(list, count, i);
        const Move m = list[i].move;
        if (!visit(m)) continue;
        const bool followsHint =
            hintCount > 0 && (m & MOVE_SQUARES_AND_PROMOTION) == (hint[0] & MOVE_SQUARES_AND_PROMOTION);
        Proof p = Proof::No;
        if (mated()) {
            p = r == 1 ? Proof::Yes : Proof::No;
        } else if (r > 1 && !drawn()) {
            // The mating side's move must leave no defence that lasts beyond the
            // distance; the defence chosen is one that lasts exactly as long, so
            // that the mate comes where the score says.
            if (mating)
                p = defenderLost(n - 1);
            else {
                p = attackerWins(n);
                if (p == Proof::Yes && n > 1 && attackerWins(n - 1) != Proof::No) p = Proof::No;
            }
            if (p == Proof::Yes)
                p = complete(r - 1, followsHint ? hint + 1 : nullptr, followsHint ? hintCount - 1 : 0,
                             out + 1);
        }
        unmakeMove();
        if (p == Proof::Yes) {
            out[0] = m;
            return Proof::Yes;
        }
        if (p == Proof::Unknown) unknown = true;
    }
    return unknown ? Proof::Unknown : Proof::No;
}

}  // namespace

int mateLine(const Move* line, int count, int plies, Move* out) {
    if (count <= 0 || plies <= 0) return 0;
    budgetLeft = MATE_PROOF_BUDGET;
    ++settledStamp;
    // The moves of the line that can be played, at most the mate's distance.
    Move played[MAX_PLY];
    int playable = 0;
    const int limit = count < plies ? count : plies;
    while (playable < limit) {
        const Move g = generatedMatch(line[playable]);
        if (g == 0 || !makeMove(g)) break;
        played[playable++] = g;
    }
    if (playable == 0) return 0;
    // The longest beginning first: the longer the part kept, the less is left to prove.
    int kept = playable;
    int result = 0;
    for (; kept >= 1; --kept) {
        if (kept < playable) unmakeMove();
        const Proof p = complete(plies - kept, line + kept, count - kept, out + kept);
        if (p == Proof::No) continue;
        result = p == Proof::Yes ? plies : kept;
        break;
    }
    if (kept == 0) {
        kept = 1;
        result = 1;
    }
    for (int i = 0; i < kept; ++i) unmakeMove();
    for (int i = 0; i < kept; ++i) out[i] = played[i];
    return result;
}

/*
 * Gives moves their order of trial and keeps the tables that order draws on. The scoring functions
 * write a score into each entry and return the index of the best, which takeFirstPick swaps to the
 * front; pickNextMove then selects the later ones one at a time, so a cutoff saves sorting the
 * rest. Killers and history recorded in ss during the search feed back into later calls of
 * scoreMoves.
 */
#include "search/ordering.h"

#include "board/position.h"
#include "search/exchange.h"
#include "search/search_state.h"

namespace {

constexpr int HASH_MOVE_SCORE = 1000000;
constexpr int PROMOTION_SCORE = 500000;
constexpr int WINNING_CAPTURE_SCORE = 40000;
constexpr int EVEN_CAPTURE_SCORE = 30000;
constexpr int EN_PASSANT_SCORE = 29900;
constexpr int KILLER1_SCORE = 20000;
constexpr int KILLER2_SCORE = 10000;
// A negative difference is added to this, so a losing capture ranks just under the second killer:
// 100 taken by 500 gives 10000 - 400 = 9600.
constexpr int LOSING_CAPTURE_BASE = 10000;
constexpr int CASTLE_SCORE = 5000;
constexpr i32 HISTORY_LIMIT = 1 << 30;
// Every pick starts from this score: an entry is taken over the first one of the
// range only when it scores higher.
constexpr int PICK_FLOOR = -30000;

// Keeps the running first pick: the earliest entry with the highest score, where
// the highest must beat PICK_FLOOR to count (as in pickNextMove).
struct FirstPick {
    int index = 0;
    int score = PICK_FLOOR;
    void see(int i, int s) {
        const bool better = s > score;
        score = better ? s : score;
        index = better ? i : index;
    }
};

inline void swapEntries(ScoredMove* list, int a, int b) {
    const ScoredMove t = list[a];
    list[a] = list[b];
    list[b] = t;
}

inline int promotionScore(Move m) {
    int s = PROMOTION_SCORE + PIECE_VALUE[movePromoted(m)];
    if (m & MOVE_CAPTURE_MASK) s += PIECE_VALUE[cell(moveTo(m))];
    return s;
}

}  // namespace

int scoreMoves(ScoredMove* list, int count, Move hashMove) {
    FirstPick first;
    const int ply = pos.ply;
    const Move k1 = ss.killer1[ply];
    const Move k2 = ss.killer2[ply];
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        // The whole move word is compared, here and for the killers, so a move whose flag bits
        // differ from the generated one does not match.
        if (m == hashMove) {
            list[i].score = HASH_MOVE_SCORE;
        } else if (m & MOVE_PROMOTION_MASK) {
            list[i].score = promotionScore(m);
        } else if (m & MOVE_CAPTURE_MASK) {
            if (m & MOVE_EN_PASSANT_MASK) {
                // The target square of an en passant capture is empty, so the comparison of values
                // below can't be used for it.
                list[i].score = EN_PASSANT_SCORE;
            } else {
                const int a = PIECE_VALUE[cell(moveFrom(m))];
                const int v = PIECE_VALUE[cell(moveTo(m))];
                // A gap of exactly 4 counts as an even trade. Among even trades the cheaper
                // capturer goes first: a value of 300 gives 29700, one of 500 gives 29500.
                if (v - a == 4 || a - v == 4 || v == a)
                    list[i].score = EVEN_CAPTURE_SCORE - a;
                else if (v > a)
                    list[i].score = WINNING_CAPTURE_SCORE + (v - a);
                else
                    list[i].score = LOSING_CAPTURE_BASE + (v - a);
            }
        } else if (m == k1) {
            list[i].score = KILLER1_SCORE;
        } else if (m == k2) {
            list[i].score = KILLER2_SCORE;
        } else if (m & MOVE_CASTLE_MASK) {
            list[i].score = CASTLE_SCORE - (moveFlags(m) & 0x7f);
        } else {
            // Adds to the score the entry came with, so that score must be set beforehand, and
            // scoring the same list twice would count the history twice.
            list[i].score += ss.historyScore[moveFrom(m)][moveTo(m)];
        }
        first.see(i, list[i].score);
    }
    return first.index;
}

int scoreCaptures(ScoredMove* list, int count) {
    FirstPick first;
    for (int i = 0; i < count; ++i) {
        const Move m = list[i].move;
        if (m & MOVE_PROMOTION_MASK) {
            list[i].score = promotionScore(m);
        } else if (m & MOVE_CAPTURE_MASK) {
            if (m & MOVE_EN_PASSANT_MASK) {
                list[i].score = EN_PASSANT_SCORE;
                first.see(i, list[i].score);
                continue;
            }
            const int a = PIECE_VALUE[cell(moveFrom(m))];
            const int v = PIECE_VALUE[cell(moveTo(m))];
            if (v - a == 4 || a - v == 4 || v == a) {
                list[i].score = EVEN_CAPTURE_SCORE - a;
            } else if (v > a) {
                list[i].score = WINNING_CAPTURE_SCORE + (v - a);
            } else {
                // The exchange is worked out only when the capturer is worth more than its victim,
                // where the values alone can't settle it. A losing result stays as it is, say
                // -200, which puts it behind the even and winning captures.
                const int s = staticExchange(m);
                if (s > 0)
                    list[i].score = WINNING_CAPTURE_SCORE + s;
                else if (s == 0)
                    list[i].score = EVEN_CAPTURE_SCORE - a;
                else
                    list[i].score = s;
            }
        }
        first.see(i, list[i].score);
    }
    return first.index;
}

// One step of a selection sort: call it with index 0, 1, 2 and so on, as entries before index are
// taken to be placed already. When no score beats the floor, the entry at index stays where it is.
void pickNextMove(ScoredMove* list, int count, int index) {
    // The highest score, the earliest entry among equals, from PICK_FLOOR at `index`;
    // selects instead of branches (which way each comparison goes is close to a
    // coin toss).
    FirstPick pick{index, PICK_FLOOR};
    for (int i = index; i < count; ++i) pick.see(i, list[i].score);
    swapEntries(list, index, pick.index);
}

void takeFirstPick(ScoredMove* list, int count, int best) {
    // An empty list also yields best = 0 from the scoring functions, hence the test before
    // touching entry 0.
    if (count > 0) swapEntries(list, 0, best);
}

// Puts move in front of the line found one ply deeper. Rows are indexed by ply from the root, and
// pvLength holds the end index, not a count. At ply 2 with pvLength[3] = 5, row[2] gets the move,
// row[3] and row[4] are copied, row[5] becomes 0 and pvLength[2] becomes 5.
void updatePv(Move move) {
    const int p = pos.ply;
    Move* row = ss.pv[p];
    const Move* next = ss.pv[p + 1];
    row[p] = move;
    const int end = ss.pvLength[p + 1];
    int j = p + 1;
    for (; j < end; ++j) row[j] = next[j];
    if (j < MAX_PLY) row[j] = 0;
    ss.pvLength[p] = end;
}

void recordKiller(Move move) {
    const int p = pos.ply;
    // Recording the first killer again would copy it into the second slot and lose the other move.
    if ((move & MOVE_TACTICAL_MASK) == 0 && move != ss.killer1[p]) {
        ss.killer2[p] = ss.killer1[p];
        ss.killer1[p] = move;
    }
}

void addHistory(Move move, int depth) {
    // Kept below the int range: a search that runs for hours would otherwise overflow.
    i32& h = ss.historyScore[moveFrom(move)][moveTo(move)];
    // Integer division: a depth of 7 adds 1, and one below 4 adds nothing.
    if (h < HISTORY_LIMIT) h += depth / 4;
}

int moveGain(Move move) {
    const int promoted = movePromoted(move);
    int gain = promoted != 0 ? PIECE_VALUE[promoted] - 100 : 0;
    // Reads the captured man from the newest history record, so the move must have been made
    // already and not yet taken back.
    if (move & MOVE_CAPTURE_MASK) gain += PIECE_VALUE[pos.history[pos.histCount - 1].captured];
    return gain;
}

bool isReducible(Move move) {
    if (move & MOVE_TACTICAL_MASK) return false;
    // Rules out positions with pawns but no pieces; the next two tests rule out those where either
    // side has neither.
    if (pos.pieceMaterialSum == 0 && pos.pawnCount != 0) return false;
    if (pos.pieceMaterial[WHITE] == 0 && pos.pawnMaterial[WHITE] == 0) return false;
    if (pos.pieceMaterial[BLACK] == 0 && pos.pawnMaterial[BLACK] == 0) return false;
    const int p = pos.ply;
    return move != ss.killer1[p] && move != ss.killer2[p];
}

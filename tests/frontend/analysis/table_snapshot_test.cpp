// The copy of the transposition table the analysis sets aside: what was in
// the table comes back whole after the table was emptied and written again.
#include "frontend/analysis/table_snapshot.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/position.h"
#include "frontend/front_fixture.h"

namespace {

class TableSnapshotTest : public FrontEndTest {};

TEST_F(TableSnapshotTest, TheTableComesBackAsItWas) {
    ttClear();
    setPosition(START_FEN);
    ttStore(9, 37, BOUND_EXACT, 0x1234);
    TableSnapshot snapshot{};
    ASSERT_TRUE(tableSave(snapshot));
    EXPECT_EQ(snapshot.bytes, hashBytes);

    ttClear();
    EXPECT_FALSE(ttFind().has_value());
    setPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    ttStore(3, -5, BOUND_LOWER, 0x4321);

    tableRestore(snapshot);
    EXPECT_FALSE(ttFind().has_value());  // written after the copy: gone
    setPosition(START_FEN);
    const auto e = ttFind();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->depth, 9);
    EXPECT_EQ(e->score, 37);
    EXPECT_EQ(e->move, 0x1234u);

    // The copy's block is kept for the next copy of the same size.
    const TTSlot* block = snapshot.slots.get();
    ASSERT_TRUE(tableSave(snapshot));
    EXPECT_EQ(snapshot.slots.get(), block);
    ttClear();
}

}  // namespace

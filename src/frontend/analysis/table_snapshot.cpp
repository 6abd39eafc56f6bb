/*
 * Copies the table bytewise out and back, with hashBytes as the size both directions must agree
 * on.
 */
#include "frontend/analysis/table_snapshot.h"

#include <cstring>
#include <new>

bool tableSave(TableSnapshot& snapshot) {
    if (ttTable == nullptr || hashBytes <= 0) return false;
    if (snapshot.bytes != hashBytes) {
        // The old block goes and bytes becomes 0 first, so a failed allocation leaves no size
        // without memory.
        snapshot.slots.reset();
        snapshot.bytes = 0;
        const std::size_t count = static_cast<std::size_t>(hashBytes) / sizeof(TTSlot);
        snapshot.slots.reset(new (std::nothrow) TTSlot[count]);
        if (snapshot.slots == nullptr) return false;
        snapshot.bytes = hashBytes;
    }
    std::memcpy(snapshot.slots.get(), ttTable, static_cast<std::size_t>(hashBytes));
    return true;
}

void tableRestore(const TableSnapshot& snapshot) {
    if (snapshot.bytes != hashBytes || ttTable == nullptr) return;
    std::memcpy(ttTable, snapshot.slots.get(), static_cast<std::size_t>(hashBytes));
}

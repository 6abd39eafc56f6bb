// Giving memory pages back to the system.
#include "board/page_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void releasePages(void* block, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    // A hint: should the system refuse it, the pages stay resident and hold
    // what they held.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

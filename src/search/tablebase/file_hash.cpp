/*
 * Hashes a byte block by folding 16 bytes at a time into two 64-bit states, each step feeding one
 * state into the other, then the tail and the length. Table files are compared by this value, so
 * changing a constant or a step makes the stored hashes useless.
 */
#include "search/tablebase/file_hash.h"

#include <cstring>

namespace {

constexpr u64 C1 = 0x87c37b91114253d5ULL;
constexpr u64 C2 = 0x4cf5ad432745937fULL;

// r must stay within 1..63, since a shift by 64 is undefined.
constexpr u64 rotl(u64 x, int r) { return (x << r) | (x >> (64 - r)); }

constexpr u64 finalMix(u64 k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

u64 mixFirst(u64 k) { return rotl(k * C1, 31) * C2; }
u64 mixSecond(u64 k) { return rotl(k * C2, 33) * C1; }

}  // namespace

u64 fileHash(const u8* data, std::size_t length) {
    u64 h1 = 0;
    u64 h2 = 0;
    const std::size_t blocks = length / 16;
    for (std::size_t i = 0; i < blocks; ++i) {
        u64 k1 = 0;
        u64 k2 = 0;
        // memcpy because data need not be aligned for a u64.
        std::memcpy(&k1, data + 16 * i, 8);
        std::memcpy(&k2, data + 16 * i + 8, 8);
        h1 ^= mixFirst(k1);
        h1 = rotl(h1, 27) + h2;
        h1 = h1 * 5 + 0x52dce729;
        h2 ^= mixSecond(k2);
        h2 = rotl(h2, 31) + h1;
        h2 = h2 * 5 + 0x38495ab5;
    }
    // The last 0..15 bytes, little-endian: bytes 0..7 into k1, 8..15 into k2.
    const u8* tail = data + blocks * 16;
    const std::size_t rest = length & 15;
    u64 k1 = 0;
    u64 k2 = 0;
    for (std::size_t i = rest; i > 8; --i) k2 = (k2 << 8) | tail[i - 1];
    for (std::size_t i = rest < 8 ? rest : 8; i > 0; --i) k1 = (k1 << 8) | tail[i - 1];
    if (rest > 8) h2 ^= mixSecond(k2);
    if (rest > 0) h1 ^= mixFirst(k1);
    // Without the length, one zero byte and two zero bytes would hash alike, as both leave the
    // states at 0.
    h1 ^= length;
    h2 ^= length;
    h1 += h2;
    h2 += h1;
    h1 = finalMix(h1);
    h2 = finalMix(h2);
    return h1 + h2;
}

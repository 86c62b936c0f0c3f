/*
 * Unpacks 8-byte blocks by splitting each one into two half-blocks, each with its own base colour
 * and modifier table, and adding a per-pixel modifier to that base. Decode walks the blocks in
 * file order, gets 16 pixels at a time from DecodeBlock and copies them as four rows into the
 * output image. There is no shared state, and neither function checks the length of its input, so
 * callers must supply width / 4 times height / 4 blocks.
 */
#include "zelk/graphics/image/EtcDecoder.h"

#include <cstring>

namespace Zelk {
namespace Etc {

namespace {

const int MODIFIERS[8][2] = {
    { 2, 8 }, { 5, 17 }, { 9, 29 }, { 13, 42 }, { 18, 60 }, { 24, 80 }, { 33, 106 }, { 47, 183 },
};

inline uint32_t Be32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16)
         | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Repeating the top bits makes the largest value reach 255: 15 becomes 255 here, and 31 becomes
// 255 in Expand5, where 16 becomes 132.
inline int Expand4(uint32_t v) { return static_cast<int>((v << 4) | v); }
inline int Expand5(uint32_t v) { return static_cast<int>((v << 3) | (v >> 2)); }

// A 3-bit two's-complement delta.
inline int Delta3(uint32_t v) { return (v & 4) ? static_cast<int>(v) - 8 : static_cast<int>(v); }

inline uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

} // namespace

void DecodeBlock(const uint8_t* block, uint8_t rgb[16][3])
{
    uint32_t high = Be32(block), low = Be32(block + 4);
    int base[2][3];
    // This bit picks the differential layout: a 5-bit base per channel plus a 3-bit delta for the
    // second half. Otherwise each half has its own 4-bit base.
    if (high & 2) {
        for (int c = 0; c < 3; ++c) {
            int shift = 27 - 8 * c;
            uint32_t v = (high >> shift) & 31;
            // The mask keeps the sum within five bits before Expand5: 10 with delta bits 110 (-2)
            // gives 8.
            uint32_t v2 = static_cast<uint32_t>(static_cast<int>(v) + Delta3((high >> (shift - 3)) & 7)) & 31;
            base[0][c] = Expand5(v);
            base[1][c] = Expand5(v2);
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            int shift = 28 - 8 * c;
            base[0][c] = Expand4((high >> shift) & 15);
            base[1][c] = Expand4((high >> (shift - 4)) & 15);
        }
    }
    const int* table[2] = { MODIFIERS[(high >> 5) & 7], MODIFIERS[(high >> 2) & 7] };
    bool flip = (high & 1) != 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Indices are stored column by column while rgb is row by row: x = 2, y = 1 reads bits
            // 9 and 25 but writes rgb[6].
            int p = x * 4 + y;
            int index = static_cast<int>((((low >> (p + 16)) & 1) << 1) | ((low >> p) & 1));
            // With flip the halves are the top and bottom two rows; without it, the left and right
            // two columns.
            int sub = flip ? (y >= 2) : (x >= 2);
            int modifier = table[sub][index & 1];
            if (index & 2) modifier = -modifier;
            uint8_t* out = rgb[y * 4 + x];
            for (int c = 0; c < 3; ++c) out[c] = Clamp(base[sub][c] + modifier);
        }
    }
}

void Decode(const uint8_t* blocks, int width, int height, uint8_t* out)
{
    int across = width / 4, down = height / 4;
    size_t pitch = static_cast<size_t>(width) * 3;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, blocks += 8) {
            uint8_t rgb[16][3];
            DecodeBlock(blocks, rgb);
            for (int y = 0; y < 4; ++y)
                memcpy(out + pitch * (by * 4 + y) + static_cast<size_t>(bx) * 12, rgb[y * 4], 12);
        }
    }
}

} // namespace Etc
} // namespace Zelk

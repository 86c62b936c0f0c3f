/*
 * Decodes DXT blocks to pixels in software. For a block, the colour and alpha tables are built
 * first, then sixteen packed indices pick from them. Both decoders walk blocks left to right and
 * top to bottom and write whole 4 x 4 blocks only, so a remainder at the right or bottom edge
 * keeps what the caller put there.
 */
#include "zelk/graphics/image/DxtDecoder.h"

#include <cstddef>

#include "zelk/system/ByteOrder.h"

namespace Zelk {
namespace Dxt {

namespace {

// Red and blue stay in place, green moves to bits 21-26, so one 32-bit
// addition interpolates all three channels without carries between them.
inline uint32_t Spread(uint32_t c) { return (c & 0xF81Fu) | ((c & 0x07E0u) << 16); }
// The masks also drop the fraction bits that interpolation leaves in the gaps between channels.
inline uint16_t Pack(uint32_t s) { return static_cast<uint16_t>((s & 0xF81Fu) | ((s >> 16) & 0x07E0u)); }

// Repeats the high bits in the low ones so the full range is reached: 31 becomes 255, not 248, and
// 16 becomes 132.
inline void Widen(uint16_t c, uint8_t* rgb)
{
    uint32_t r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

} // namespace

void BlockColors(const uint8_t* block, bool dxt1, uint16_t colors[4])
{
    uint32_t c0 = block[0] | (block[1] << 8);
    uint32_t c1 = block[2] | (block[3] << 8);
    uint32_t s0 = Spread(c0), s1 = Spread(c1);
    colors[0] = static_cast<uint16_t>(c0);
    colors[1] = static_cast<uint16_t>(c1);
    // In DXT1 the order of the two raw values selects the mode; DXT5 colour blocks have four
    // colours in either order.
    if (!dxt1 || c0 > c1) {
        // The difference may wrap below zero. After the shift the error is a multiple of 2^27,
        // above the bits Pack keeps, so the result still holds. 10/32 and 21/32 stand in for
        // thirds: blue 0 to 31 gives 9 and 20.
        uint32_t d = s1 - s0;
        colors[2] = Pack(s0 + ((d * 10u) >> 5));
        colors[3] = Pack(s0 + ((d * 21u) >> 5));
    } else {
        colors[2] = Pack((s0 + s1) >> 1);
        // RGB565 has no alpha, so the transparent entry becomes black.
        colors[3] = 0;
    }
}

void BlockAlphas(const uint8_t* block, uint8_t alphas[8])
{
    int a0 = block[0], a1 = block[1];
    alphas[0] = static_cast<uint8_t>(a0);
    alphas[1] = static_cast<uint8_t>(a1);
    // With 255 and 0 the first step is 6 * 255 / 7 = 218. In the other order, 0 and 255 give 51,
    // 102, 153 and 204, then the fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) alphas[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i <= 4; ++i) alphas[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

void DecodeDxt1(const uint8_t* blocks, int width, int height, uint16_t* out)
{
    int across = width / 4, down = height / 4;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, blocks += 8) {
            uint16_t colors[4];
            BlockColors(blocks, true, colors);
            uint32_t indices = ReadLe32(blocks + 4);
            // The lowest two bits belong to the top left pixel; k = 6 is row 1, column 2.
            for (int k = 0; k < 16; ++k, indices >>= 2)
                out[(by * 4 + k / 4) * width + bx * 4 + k % 4] = colors[indices & 3];
        }
    }
}

void DecodeDxt5(const uint8_t* blocks, int width, int height, uint8_t* out)
{
    int across = width / 4, down = height / 4;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, blocks += 16) {
            uint8_t alphas[8];
            BlockAlphas(blocks, alphas);
            uint64_t alphaBits = 0;
            // Bytes 2 to 7 form a little-endian 48-bit number, three bits for each of sixteen
            // pixels. Counting down puts byte 2 lowest.
            for (int i = 7; i >= 2; --i) alphaBits = (alphaBits << 8) | blocks[i];
            uint16_t colors[4];
            BlockColors(blocks + 8, false, colors);
            uint8_t rgb[4][3];
            for (int i = 0; i < 4; ++i) Widen(colors[i], rgb[i]);
            uint32_t indices = ReadLe32(blocks + 12);
            for (int k = 0; k < 16; ++k, indices >>= 2, alphaBits >>= 3) {
                uint8_t* p = out + (static_cast<size_t>(by * 4 + k / 4) * width + bx * 4 + k % 4) * 4;
                const uint8_t* c = rgb[indices & 3];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = alphas[alphaBits & 7];
            }
        }
    }
}

} // namespace Dxt
} // namespace Zelk

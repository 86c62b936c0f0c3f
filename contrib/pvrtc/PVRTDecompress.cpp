/*
 * Decodes PVRTC data into RGBA bytes. Each 8-byte word holds modulation bits and two base colours,
 * A and B. DecompressPvrtc walks blocks that lie between the centres of four neighbouring words;
 * DecodeBlock interpolates the A and B colours of those words, unpacks their modulation into one
 * grid and blends A with B by each pixel's weight in eighths. The finished block is then split
 * into quarters, one for each of the four words. Words are found through Twiddle, because they are
 * stored in Morton order.
 */
#include "pvrtc/PVRTDecompress.h"

#include <cstddef>

namespace {

// Colours as stored: 5-bit channels and a 4-bit alpha.
struct Color5 {
    int32_t r, g, b, a;
};

struct Word {
    uint32_t modulation;
    uint32_t color;
};

const int WORD_HEIGHT = 4;

// Shorter channels are widened to 5 bits by repeating their top bits below, so full intensity
// stays full: a 4-bit 15 becomes 30 | 1 = 31 and a 3-bit 7 becomes 28 | 3 = 31. Translucent alpha
// is its 3 bits doubled, 0 to 14, so only the opaque form reaches 15. Bit 0 is the modulation mode
// flag and is left out of blue.
Color5 ColorA(uint32_t c)
{
    if (c & 0x8000) { // opaque: RGB 5-5-4
        return { static_cast<int32_t>((c & 0x7C00) >> 10), static_cast<int32_t>((c & 0x3E0) >> 5),
                 static_cast<int32_t>((c & 0x1E) | ((c & 0x1E) >> 4)), 0xF };
    }
    // translucent: ARGB 3-4-4-3
    return { static_cast<int32_t>(((c & 0xF00) >> 7) | ((c & 0xF00) >> 11)),
             static_cast<int32_t>(((c & 0xF0) >> 3) | ((c & 0xF0) >> 7)),
             static_cast<int32_t>(((c & 0xE) << 1) | ((c & 0xE) >> 2)),
             static_cast<int32_t>((c & 0x7000) >> 11) };
}

Color5 ColorB(uint32_t c)
{
    // Bit 31 selects the form for B independently of bit 15 for A, so one word can pair an opaque
    // colour with a translucent one.
    if (c & 0x80000000u) { // opaque: RGB 5-5-5
        return { static_cast<int32_t>((c & 0x7C000000) >> 26), static_cast<int32_t>((c & 0x3E00000) >> 21),
                 static_cast<int32_t>((c & 0x1F0000) >> 16), 0xF };
    }
    // translucent: ARGB 3-4-4-4
    return { static_cast<int32_t>(((c & 0xF000000) >> 23) | ((c & 0xF000000) >> 27)),
             static_cast<int32_t>(((c & 0xF00000) >> 19) | ((c & 0xF00000) >> 23)),
             static_cast<int32_t>(((c & 0xF0000) >> 15) | ((c & 0xF0000) >> 19)),
             static_cast<int32_t>((c & 0x70000000) >> 27) };
}

// Bilinear interpolation of the four words' colours over the block that runs
// from P's centre to S's centre, widened to 8 bits per channel.
void Interpolate(const Color5& p, const Color5& q, const Color5& r, const Color5& s, Color5* out, int bpp)
{
    const int width = bpp == 2 ? 8 : 4;
    for (int y = 0; y < WORD_HEIGHT; ++y) {
        for (int x = 0; x < width; ++x) {
            // The four weights add up to width * 4, which is 16 in 4 bpp mode and 32 in 2 bpp
            // mode. At x = 0, y = 0 all of it falls on P.
            int32_t wp = (width - x) * (WORD_HEIGHT - y), wq = x * (WORD_HEIGHT - y);
            int32_t wr = (width - x) * y, ws = x * y;
            int32_t v[4] = {
                p.r * wp + q.r * wq + r.r * wr + s.r * ws,
                p.g * wp + q.g * wq + r.g * wr + s.g * ws,
                p.b * wp + q.b * wq + r.b * wr + s.b * ws,
                p.a * wp + q.a * wq + r.a * wr + s.a * ws,
            };
            Color5& o = out[y * width + x];
            // The shifts remove the weight sum and widen to 8 bits in one step. In 2 bpp mode a
            // channel of 31 gives 31 * 32 = 992, then 7 + 248 = 255; an alpha of 15 gives 480,
            // then 15 + 240 = 255. The 4 bpp shifts are one smaller because the sum is half as
            // large.
            if (bpp == 2) {
                o.r = (v[0] >> 7) + (v[0] >> 2);
                o.g = (v[1] >> 7) + (v[1] >> 2);
                o.b = (v[2] >> 7) + (v[2] >> 2);
                o.a = (v[3] >> 5) + (v[3] >> 1);
            } else {
                o.r = (v[0] >> 6) + (v[0] >> 1);
                o.g = (v[1] >> 6) + (v[1] >> 1);
                o.b = (v[2] >> 6) + (v[2] >> 1);
                o.a = (v[3] >> 4) + v[3];
            }
        }
    }
}

// Grids of the four words' modulation, indexed [x][y]; P at the top left.
struct Modulation {
    // Room for two words across, 8 columns each at most, and two down. In 2 bpp mode these are
    // 2-bit codes that Weight looks up; in 4 bpp mode they are finished weights.
    int32_t values[16][8];
    int32_t modes[16][8];
};

void Unpack(const Word& word, int ox, int oy, Modulation& m, int bpp)
{
    uint32_t bits = word.modulation;
    bool modeFlag = (word.color & 1) != 0;
    if (bpp == 2) {
        if (!modeFlag) { // one bit a pixel, weight 0 or 8
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x, bits >>= 1) {
                    m.modes[ox + x][oy + y] = 0;
                    m.values[ox + x][oy + y] = (bits & 1) ? 3 : 0;
                }
            return;
        }
        int mode = 1; // horizontal and vertical interpolation
        // In this mode bit 0 is a flag instead of the low bit of the first code. When it is set,
        // bit 20, the low bit of the code for pixel (4, 2), also serves as a flag. Each borrowed
        // bit is refilled from the high bit beside it, so those codes can only be 0 or 3, weight 0
        // or 8.
        if (bits & 1) {
            mode = (bits & (1u << 20)) ? 3 : 2; // vertical only, horizontal only
            if (bits & (1u << 21)) bits |= 1u << 20;
            else bits &= ~(1u << 20);
        }
        if (bits & 2) bits |= 1;
        else bits &= ~1u;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                m.modes[ox + x][oy + y] = mode;
                // Only pixels with x + y even are stored: 16 codes of 2 bits use up the 32 bits.
                // The others get just their mode here, and Weight works out their value. The
                // offsets ox and oy are even, so the pattern continues unbroken across the four
                // words.
                if (((x ^ y) & 1) == 0) {
                    m.values[ox + x][oy + y] = static_cast<int32_t>(bits & 3);
                    bits >>= 2;
                }
            }
        return;
    }
    // 4 bpp: two bits a pixel; the punch-through word's value 2 is marked by
    // +10 (weight 4 and alpha 0).
    static const int32_t NORMAL[4] = { 0, 3, 5, 8 };
    static const int32_t PUNCH[4] = { 0, 4, 14, 8 };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x, bits >>= 2) {
            m.modes[ox + x][oy + y] = 0;
            // Modulation is stored as the final weight, so Weight returns it as it is.
            m.values[ox + x][oy + y] = (modeFlag ? PUNCH : NORMAL)[bits & 3];
        }
}

int32_t Weight(const Modulation& m, int x, int y, int bpp)
{
    if (bpp != 2) return m.values[x][y];
    static const int32_t REP[4] = { 0, 3, 5, 8 };
    int mode = m.modes[x][y];
    // A pixel with a code of its own needs no neighbours. One without has direct neighbours with x
    // + y even, which hold a code whatever the mode of their word, so the averages below may cross
    // a word border.
    if (mode == 0 || ((x ^ y) & 1) == 0) return REP[m.values[x][y]];
    if (mode == 1)
        return (REP[m.values[x][y - 1]] + REP[m.values[x][y + 1]] + REP[m.values[x - 1][y]]
                + REP[m.values[x + 1][y]] + 2) / 4;
    if (mode == 2) return (REP[m.values[x - 1][y]] + REP[m.values[x + 1][y]] + 1) / 2;
    return (REP[m.values[x][y - 1]] + REP[m.values[x][y + 1]] + 1) / 2;
}

// The word-sized block between the centres of P, Q, R and S.
void DecodeBlock(const Word& p, const Word& q, const Word& r, const Word& s, uint8_t (*out)[4], int bpp)
{
    const int width = bpp == 2 ? 8 : 4;
    Modulation m = {};
    Unpack(p, 0, 0, m, bpp);
    Unpack(q, width, 0, m, bpp);
    Unpack(r, 0, WORD_HEIGHT, m, bpp);
    Unpack(s, width, WORD_HEIGHT, m, bpp);
    Color5 a[32], b[32];
    Interpolate(ColorA(p.color), ColorA(q.color), ColorA(r.color), ColorA(s.color), a, bpp);
    Interpolate(ColorB(p.color), ColorB(q.color), ColorB(r.color), ColorB(s.color), b, bpp);
    for (int y = 0; y < WORD_HEIGHT; ++y) {
        for (int x = 0; x < width; ++x) {
            // The block starts at P's centre, half a word into the grid. In 2 bpp mode x therefore
            // runs from 4 to 11 and y from 2 to 5, which keeps the neighbours Weight reads inside
            // the 16 x 8 grid.
            int32_t mod = Weight(m, x + width / 2, y + WORD_HEIGHT / 2, bpp);
            // Ordinary weights end at 8, so only the marked 14 passes this test, and it becomes
            // weight 4.
            bool punch = mod > 10;
            if (punch) mod -= 10;
            const Color5& ca = a[y * width + x];
            const Color5& cb = b[y * width + x];
            uint8_t* o = out[y * width + x];
            o[0] = static_cast<uint8_t>((ca.r * (8 - mod) + cb.r * mod) / 8);
            o[1] = static_cast<uint8_t>((ca.g * (8 - mod) + cb.g * mod) / 8);
            o[2] = static_cast<uint8_t>((ca.b * (8 - mod) + cb.b * mod) / 8);
            o[3] = punch ? 0 : static_cast<uint8_t>((ca.a * (8 - mod) + cb.a * mod) / 8);
        }
    }
}

// Morton order: y bits in the even places, x bits in the odd places over the
// smaller dimension, the rest of the larger coordinate above them.
uint32_t Twiddle(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y)
{
    // For 8 x 4 words, x = 5 and y = 2, the loop interleaves the low two bits of each into 6, and
    // the remaining x bit lands above them as 16, giving index 22.
    uint32_t minimum = xSize, rest = y;
    if (ySize < xSize) {
        minimum = ySize;
        rest = x;
    }
    uint32_t twiddled = 0, src = 1, dst = 1;
    int shift = 0;
    while (src < minimum) {
        if (y & src) twiddled |= dst;
        if (x & src) twiddled |= dst << 1;
        src <<= 1;
        dst <<= 2;
        ++shift;
    }
    return twiddled | ((rest >> shift) << (2 * shift));
}

inline uint32_t Le32(const uint8_t* p)
{
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
         | (static_cast<uint32_t>(p[3]) << 24);
}

// Maps -1 to n - 1 and n to 0; i must not be below -n.
inline int Wrap(int n, int i) { return (i + n) % n; }

} // namespace

uint32_t DecompressPvrtc(const void* compressed, void* destination, int width, int height, int bitsPerPixel)
{
    const int bpp = bitsPerPixel == 2 ? 2 : 4;
    const int wordWidth = bpp == 2 ? 8 : 4;
    if (width <= 0 || height <= 0) return 0;
    const uint32_t bytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) / (bpp == 2 ? 4 : 2);
    const int across = width / wordWidth, down = height / WORD_HEIGHT;
    if (across == 0 || down == 0) return bytes;
    const uint32_t words = static_cast<uint32_t>(across) * static_cast<uint32_t>(down);
    const uint8_t* data = static_cast<const uint8_t*>(compressed);
    uint8_t (*out)[4] = static_cast<uint8_t (*)[4]>(destination);

    auto wordAt = [&](int x, int y) {
        // The remainder keeps the index within the word count even when the sides are not powers
        // of two.
        uint32_t index = Twiddle(across, down, x, y) % words;
        const uint8_t* p = data + static_cast<size_t>(index) * 8;
        return Word{ Le32(p), Le32(p + 4) };
    };
    auto put = [&](int wx, int wy, int px, int py, const uint8_t* pixel) {
        uint8_t* o = out[static_cast<size_t>(wy * WORD_HEIGHT + py) * width + wx * wordWidth + px];
        o[0] = pixel[0];
        o[1] = pixel[1];
        o[2] = pixel[2];
        o[3] = pixel[3];
    };

    uint8_t block[32][4];
    // Starting at -1 makes the first blocks straddle the edge, where Wrap takes the words from the
    // opposite side. Each word thus receives its four quarters from four blocks, and the edge
    // colours blend as in a repeating texture.
    for (int wordY = -1; wordY < down - 1; ++wordY) {
        for (int wordX = -1; wordX < across - 1; ++wordX) {
            int px = Wrap(across, wordX), py = Wrap(down, wordY);
            int qx = Wrap(across, wordX + 1), ry = Wrap(down, wordY + 1);
            DecodeBlock(wordAt(px, py), wordAt(qx, py), wordAt(px, ry), wordAt(qx, ry), block, bpp);
            // Each quarter of the block belongs to the word whose centre it touches.
            const int hw = wordWidth / 2, hh = WORD_HEIGHT / 2;
            for (int y = 0; y < hh; ++y) {
                for (int x = 0; x < hw; ++x) {
                    // The block's top left quarter is P's bottom right one, and so on crosswise
                    // for the other three.
                    put(px, py, x + hw, y + hh, block[y * wordWidth + x]);
                    put(qx, py, x, y + hh, block[y * wordWidth + x + hw]);
                    put(px, ry, x + hw, y, block[(y + hh) * wordWidth + x]);
                    put(qx, ry, x, y, block[(y + hh) * wordWidth + x + hw]);
                }
            }
        }
    }
    return bytes;
}

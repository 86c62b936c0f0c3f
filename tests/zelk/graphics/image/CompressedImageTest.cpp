/*
 * Checks compressed and raw image formats on files built in memory, from single blocks up to
 * loaded surfaces. ScopedCaps sets which formats count as supported by the hardware and must be in
 * place before the load: without support the loader decodes and PixelsOf() gives plain pixels,
 * with it the blocks must arrive unchanged in the GL pixel data that GlOf() returns. The block
 * decoders are also called directly, which tells wrong colours from wrong file handling. Several
 * tests compare the stream position as well, to see that a loader reads exactly its own bytes.
 */
#include <cstring>
#include <functional>

#include "ImageTestSupport.h"
#include "pvrtc/PVRTDecompress.h"
#include "zelk/graphics/image/DxtDecoder.h"
#include "zelk/graphics/image/EtcDecoder.h"

using namespace Zelk;
using namespace ImageTest;
using ImageGen::Bytes;

namespace {

Bytes Repeat(const Bytes& unit, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i) ImageGen::Append(out, unit);
    return out;
}

// Gives 3, 10, 17 and so on. 7 shares no factor with 256, so all byte values occur before the
// pattern repeats, and data copied from a wrong place shows up unless it is off by a multiple of
// 256.
Bytes Ramp(size_t size)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

// The GL pixel data of a surface loaded on the hardware path.
const PixelDataGL* GlOf(const Surface* s)
{
    // The kind is checked before the cast, because a surface decoded in software holds another
    // class of pixel data. A null result thus tells a test that the hardware path was not taken.
    return s && s->GetPixelData() && s->GetPixelData()->m_kind == PIXELDATA_GL
         ? static_cast<const PixelDataGL*>(s->GetPixelData()) : nullptr;
}

Bytes Pixel(const Bytes& pixels, int width, int x, int y, int bytes)
{
    // Rows follow each other without padding: at width 6 with 3 bytes a pixel, (4, 3) starts at (3
    // * 6 + 4) * 3 = 66. Nothing checks x and y against the image.
    size_t at = (static_cast<size_t>(y) * width + x) * bytes;
    return Bytes(pixels.begin() + at, pixels.begin() + at + bytes);
}

} // namespace

TEST(DxtDecodeTest, BlockColoursAndAlphas)
{
    struct Case {
        uint16_t c0, c1;
        bool dxt1;
        uint16_t two, three;
    };
    // If the first colour is the greater number, two mixes of about two thirds and one third
    // follow: 0xA809 is red 21 and blue 9 out of 31. Otherwise DXT1 has one halfway colour, 0x780F
    // with 15 of each, and black.
    const Case cases[] = {
        { 0xF800, 0x001F, true, 0xA809, 0x5014 },
        { 0xFFFF, 0x0000, true, 0xAD75, 0x52AA },
        { 0x001F, 0xF800, true, 0x780F, 0x0000 }, // three-colour mode
        { 0x001F, 0xF800, false, 0x4815, 0xA00A }, // DXT5 always has four colours
    };
    for (const Case& c : cases) {
        uint16_t colors[4];
        Dxt::BlockColors(ImageGen::Dxt1Block(c.c0, c.c1, 0).data(), c.dxt1, colors);
        EXPECT_EQ(colors[0], c.c0);
        EXPECT_EQ(colors[1], c.c1);
        EXPECT_EQ(colors[2], c.two) << std::hex << c.c0 << " " << c.c1;
        EXPECT_EQ(colors[3], c.three) << std::hex << c.c0 << " " << c.c1;
    }
    uint8_t alphas[8];
    // Only the end values matter for the table; the index bytes stay 0. With the first one
    // greater, six steps in sevenths follow, such as 255 * 6 / 7 = 218 rounded down. Otherwise
    // there are four steps in fifths, 51 apart, and then fixed entries 0 and 255.
    uint8_t down[8] = { 255, 0 }, up[8] = { 0, 255 };
    Dxt::BlockAlphas(down, alphas);
    EXPECT_EQ(Bytes(alphas, alphas + 8), (Bytes{ 255, 0, 218, 182, 145, 109, 72, 36 }));
    Dxt::BlockAlphas(up, alphas);
    EXPECT_EQ(Bytes(alphas, alphas + 8), (Bytes{ 0, 255, 51, 102, 153, 204, 0, 255 }));
}

TEST(DdsImageTest, SoftwarePathDecodesTheFirstLevel)
{
    ScopedCaps caps(false, false, false);
    // DXT1: pixel k of a block takes index bits 2k, 2k + 1; 0xE4 = indices 0, 1, 2, 3 along each row.
    Bytes dxt1 = ImageGen::MakeDds(8, 4, "DXT1", Repeat(ImageGen::Dxt1Block(0xF800, 0x001F, 0xE4E4E4E4u), 2));
    SmartPtr<Surface> s = Load(dxt1);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(FormatOf(s.Get()), RGB565);
    Bytes px = PixelsOf(s.Get());
    const uint16_t row[4] = { 0xF800, 0x001F, 0xA809, 0x5014 };
    for (int x = 0; x < 8; ++x) EXPECT_EQ(px[x * 2] | (px[x * 2 + 1] << 8), row[x % 4]) << x;

    // DXT5 with four levels: 4096 bytes decoded, 1344 skipped.
    Bytes level0 = Repeat(ImageGen::Dxt5Block(255, 0, 0x0000FAC688ull, 0xF800, 0x001F, 0x0000E4E4u), 256);
    Bytes dxt5 = ImageGen::MakeDds(64, 64, "DXT5", level0, 4);
    dxt5.resize(dxt5.size() + 1024 + 256 + 64, 0x55);
    // One byte past the last level. It must stay unread, so the stream stops at 128 header bytes
    // plus 4096 + 1344 = 5440.
    dxt5.push_back(0xEE);
    SmartPtr<SeekableStream> stream = Stream(dxt5);
    SmartPtr<Surface> s5 = ImageLoader::LoadImage(stream.Get());
    ASSERT_FALSE(s5.IsNull());
    EXPECT_EQ(stream->Tell(), 128u + 5440u);
    EXPECT_EQ(FormatOf(s5.Get()), RGBA8888);
    Bytes p5 = PixelsOf(s5.Get());
    // Alpha indices 0, 1, 2, 3, 4 ... (3 bits each) on the first row.
    EXPECT_EQ(Pixel(p5, 64, 0, 0, 4), (Bytes{ 255, 0, 0, 255 }));
    EXPECT_EQ(Pixel(p5, 64, 1, 0, 4), (Bytes{ 0, 0, 255, 0 }));
    // 5-bit colours are widened by repeating their top bits: red 21 becomes 21 * 8 + 21 / 4 = 173
    // and blue 9 becomes 74. Alpha 218 is entry 2 of the table from 255 to 0.
    EXPECT_EQ(Pixel(p5, 64, 2, 0, 4), (Bytes{ 173, 0, 74, 218 }));
    EXPECT_EQ(Pixel(p5, 64, 3, 0, 4), (Bytes{ 82, 0, 165, 182 }));
}

TEST(DdsImageTest, ExtendedHeaderAndPartialBlocks)
{
    ScopedCaps caps(false, false, false);
    Bytes blocks8 = Repeat(ImageGen::Dxt1Block(0xFFFF, 0xFFFF, 0), 4);
    Bytes blocks16 = Repeat(ImageGen::Dxt5Block(255, 255, 0, 0xFFFF, 0xFFFF, 0), 4);
    // The last argument is the format number in the extended header: 71 must load like DXT1 and 78
    // like DXT5, while 74 is refused, as is the plain DXT3 code.
    SmartPtr<Surface> bc1 = Load(ImageGen::MakeDds(8, 8, "DX10", blocks8, 0, 71));
    SmartPtr<Surface> bc3 = Load(ImageGen::MakeDds(8, 8, "DX10", blocks16, 0, 78));
    ASSERT_FALSE(bc1.IsNull());
    ASSERT_FALSE(bc3.IsNull());
    EXPECT_EQ(FormatOf(bc1.Get()), RGB565);
    EXPECT_EQ(FormatOf(bc3.Get()), RGBA8888);
    EXPECT_TRUE(Load(ImageGen::MakeDds(8, 8, "DX10", blocks16, 0, 74)).IsNull()) << "BC2 is not read";
    EXPECT_TRUE(Load(ImageGen::MakeDds(8, 8, "DXT3", blocks16)).IsNull());

    // 6 x 6: one whole block; the last two columns and rows stay black.
    SmartPtr<Surface> s = Load(ImageGen::MakeDds(6, 6, "DXT1", blocks8));
    ASSERT_FALSE(s.IsNull());
    Bytes px = PixelsOf(s.Get());
    EXPECT_EQ(px[0], 0xFF);
    // Pixel (3, 3) is the last one inside the whole block; (4, 3) lies right of it and (0, 4)
    // below it.
    EXPECT_EQ(px[(3 * 6 + 3) * 2], 0xFF);
    EXPECT_EQ(px[(3 * 6 + 4) * 2], 0x00);
    EXPECT_EQ(px[(4 * 6 + 0) * 2], 0x00);
    // Below 4 pixels no block is decoded.
    SmartPtr<Surface> tiny = Load(ImageGen::MakeDds(2, 2, "DXT1", {}));
    ASSERT_FALSE(tiny.IsNull());
    EXPECT_EQ(PixelsOf(tiny.Get()), Bytes(8, 0));
}

TEST(DdsImageTest, HardwarePathKeepsTheBlocks)
{
    ScopedCaps caps(false, true, false);
    Bytes data = Ramp(16384);
    SmartPtr<Surface> s = Load(ImageGen::MakeDds(256, 128, "DXT1", data));
    const PixelDataGL* gl = GlOf(s.Get());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->m_format, DXT1);
    ASSERT_GE(gl->GetSource()->byteSize, data.size());
    EXPECT_EQ(memcmp(gl->GetSource()->pixels, data.data(), data.size()), 0);

    // 12 pixels wide in a 16-wide texture: block rows are copied one by one.
    Bytes rows = Ramp(3 * 2 * 8);
    SmartPtr<Surface> narrow = Load(ImageGen::MakeDds(12, 8, "DXT1", rows));
    const PixelDataGL* ngl = GlOf(narrow.Get());
    ASSERT_NE(ngl, nullptr);
    const uint8_t* buffer = ngl->GetSource()->pixels;
    EXPECT_EQ(memcmp(buffer, rows.data(), 24), 0);
    EXPECT_EQ(memcmp(buffer + 32, rows.data() + 24, 24), 0);
    EXPECT_EQ(Bytes(buffer + 24, buffer + 32), Bytes(8, 0));
}

TEST(PvrImageTest, FormatsAndLevelTotalsOnTheHardwarePath)
{
    ScopedCaps caps(true, false, false);
    struct Case {
        const char* name;
        Bytes file;
        int32_t format;
        size_t total;
    };
    // The total covers all levels. For 32 x 32 at 2 bpp the first takes 256 bytes and the second
    // 64; the 8 x 8 and 4 x 4 levels count as 32 each, because a PVRTC level has at least 2 x 2
    // words of 8 bytes: 256 + 64 + 32 + 32 = 384.
    const Case cases[] = {
        { "v2 4 bpp", ImageGen::MakePvrV2(8, 8, 0x19, 4, false, 0, Ramp(32)), PVRTC4_RGB, 32 },
        { "v2 4 bpp alpha", ImageGen::MakePvrV2(8, 8, 0x19, 4, true, 0, Ramp(32)), PVRTC4_RGBA, 32 },
        { "v2 2 bpp", ImageGen::MakePvrV2(16, 8, 0x18, 2, false, 0, Ramp(32)), PVRTC2_RGB, 32 },
        { "v2 2 bpp, 3 further levels", ImageGen::MakePvrV2(32, 32, 0x18, 2, true, 3, Ramp(384)), PVRTC2_RGBA, 384 },
        { "v3 format 0", ImageGen::MakePvrV3(16, 8, 0, 1, {}, Ramp(32)), PVRTC2_RGB, 32 },
        { "v3 format 1", ImageGen::MakePvrV3(16, 8, 1, 1, {}, Ramp(32)), PVRTC2_RGBA, 32 },
        { "v3 format 2", ImageGen::MakePvrV3(8, 8, 2, 1, {}, Ramp(32)), PVRTC4_RGBA, 32 },
        { "v3 format 3, metadata", ImageGen::MakePvrV3(8, 8, 3, 1, Bytes(15, 9), Ramp(32)), PVRTC4_RGBA, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<SeekableStream> stream = Stream(c.file);
        SmartPtr<Surface> s = ImageLoader::LoadImage(stream.Get());
        const PixelDataGL* gl = GlOf(s.Get());
        ASSERT_NE(gl, nullptr);
        EXPECT_EQ(gl->m_format, c.format);
        EXPECT_EQ(stream->Tell(), c.file.size()) << "every level is read";
        Bytes want = Ramp(c.total);
        EXPECT_EQ(memcmp(gl->GetSource()->pixels, want.data(), want.size()), 0);
    }
    EXPECT_TRUE(Load({ 0x03, 0x52, 0x56, 0x50, 0, 0, 0, 0 }).IsNull()) << "the other byte order holds no image";
}

TEST(PvrImageTest, SoftwareDecodeOfPvrtcWords)
{
    ScopedCaps caps(false, false, false);
    struct Case {
        const char* name;
        uint32_t modulation, color;
        Bytes pixel; // every pixel
    };
    uint32_t redBlue = ImageGen::PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, false);
    uint32_t redBluePunch = ImageGen::PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, true);
    // All four words are equal, so interpolation between them changes nothing. Each pixel has 2
    // modulation bits: 0 gives A and 3 gives B; with the punch-through flag 2 is halfway with
    // alpha 0. 0x1B mixes all four values, which has no effect when A and B are the same.
    const Case cases[] = {
        { "weights 0 give A", 0x00000000u, redBlue, { 255, 0, 0, 255 } },
        { "weights 8 give B", 0xFFFFFFFFu, redBlue, { 0, 0, 255, 255 } },
        { "punch-through", 0xAAAAAAAAu, redBluePunch, { 127, 0, 127, 0 } },
        { "A and B red", 0x1B1B1B1Bu, ImageGen::PvrtcOpaqueColors(31, 0, 0, 31, 0, 0, false), { 255, 0, 0, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = Repeat(ImageGen::PvrtcWord(c.modulation, c.color), 4);
        SmartPtr<Surface> s = Load(ImageGen::MakePvrV2(8, 8, 0x19, 4, true, 0, data));
        ASSERT_FALSE(s.IsNull());
        EXPECT_EQ(FormatOf(s.Get()), RGBA8888);
        Bytes px = PixelsOf(s.Get());
        for (int i = 0; i < 64; ++i) ASSERT_EQ(Pixel(px, 8, i % 8, i / 8, 4), c.pixel) << i;
    }
    // 48 bytes are enough for 12 x 8 at 4 bpp, so it is the width and not a lack of data that gets
    // this refused.
    EXPECT_TRUE(Load(ImageGen::MakePvrV2(12, 8, 0x19, 4, true, 0, Ramp(48))).IsNull())
        << "PVRTC sides must be powers of two";
}

TEST(PvrtcDecoderTest, ColoursInterpolateBetweenWordCentres)
{
    // 8 x 8 at 4 bpp: words (0, 0), (0, 1), (1, 0), (1, 1) at twiddled places 0, 1, 2, 3.
    uint32_t red = ImageGen::PvrtcOpaqueColors(31, 0, 0, 31, 0, 0, false);
    // Modulation 0 shows colour A only. A has just four bits for blue, so 15 is its full value,
    // while B's blue goes up to 31.
    uint32_t blue = ImageGen::PvrtcOpaqueColors(0, 0, 15, 0, 0, 31, false);
    for (bool vertical : { false, true }) {
        SCOPED_TRACE(vertical ? "top red, bottom blue" : "left red, right blue");
        Bytes data;
        for (int i = 0; i < 4; ++i) {
            // Bit 0 of the twiddled place is the word's row and bit 1 its column, so places 1 and
            // 3 are the bottom words and 2 and 3 the right ones.
            bool second = vertical ? (i & 1) : (i & 2);
            ImageGen::Append(data, ImageGen::PvrtcWord(0, second ? blue : red));
        }
        Bytes out(8 * 8 * 4, 0xCC);
        EXPECT_EQ(DecompressPvrtc(data.data(), out.data(), 8, 8, 4), 32u);
        for (int a = 0; a < 8; ++a) {
            auto at = [&](int along) { return vertical ? Pixel(out, 8, a, along, 4) : Pixel(out, 8, along, a, 4); };
            // A word's colour is exact at its centre, pixels 2 and 6 here. Pixel 4 lies midway:
            // 255 / 2 = 127. Pixel 0 lies midway between 2 and the centre of the last word, which
            // wraps around.
            EXPECT_EQ(at(2), (Bytes{ 255, 0, 0, 255 }));
            EXPECT_EQ(at(6), (Bytes{ 0, 0, 255, 255 }));
            EXPECT_EQ(at(4), (Bytes{ 127, 0, 127, 255 }));
            EXPECT_EQ(at(0), (Bytes{ 127, 0, 127, 255 })) << "neighbours wrap around";
        }
    }
}

TEST(PvrtcDecoderTest, TwoBitModesAndSizes)
{
    uint32_t redBlue = ImageGen::PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, false);
    uint32_t redBlueInterpolated = ImageGen::PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, true);
    struct Case {
        const char* name;
        uint32_t modulation, color;
        Bytes pixel;
    };
    // Without the colour flag each modulation bit picks A or B; with it half the pixels have
    // stored values and the others are averaged. 0xFFFFFFFE clears only bit 0, which selects both
    // directions, and the pixel that bit belongs to must still come out blue.
    const Case cases[] = {
        { "one bit, all set", 0xFFFFFFFFu, redBlue, { 0, 0, 255, 255 } },
        { "one bit, all clear", 0, redBlue, { 255, 0, 0, 255 } },
        { "stored values 3, both directions", 0xFFFFFFFEu, redBlueInterpolated, { 0, 0, 255, 255 } },
        { "stored values 0", 0, redBlueInterpolated, { 255, 0, 0, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = Repeat(ImageGen::PvrtcWord(c.modulation, c.color), 4);
        Bytes out(16 * 8 * 4, 0xCC);
        EXPECT_EQ(DecompressPvrtc(data.data(), out.data(), 16, 8, 2), 32u);
        for (int i = 0; i < 128; ++i) ASSERT_EQ(Pixel(out, 16, i % 16, i / 16, 4), c.pixel) << i;
    }
    Bytes data = Repeat(ImageGen::PvrtcWord(0, redBlue), 4);
    Bytes out(16 * 3 * 4, 0xCC);
    // The return value follows from the sides alone, 16 * 3 * 2 / 8 = 12, even though the image is
    // too low for a single word of 8 x 4 pixels. Likewise 4 * 8 * 2 / 8 = 8 below.
    EXPECT_EQ(DecompressPvrtc(data.data(), out.data(), 16, 3, 2), 12u);
    EXPECT_EQ(out, Bytes(out.size(), 0xCC)) << "fewer than four rows: nothing written";
    Bytes narrow(4 * 8 * 4, 0xCC);
    EXPECT_EQ(DecompressPvrtc(data.data(), narrow.data(), 4, 8, 2), 8u);
    EXPECT_EQ(narrow, Bytes(narrow.size(), 0xCC)) << "narrower than a word: nothing written";
}

TEST(PvrtcDecoderTest, TwoBitMissingPixelsAverageTheirNeighbours)
{
    // Every word stores weight 8 (B, blue) on word rows 0 and 2 and weight 0
    // (A, red) on rows 1 and 3, so the horizontal neighbours of a missing
    // pixel agree with its own row and the vertical ones with the rows around.
    uint32_t redBlue = ImageGen::PvrtcOpaqueColors(31, 0, 0, 0, 0, 31, true);
    const Bytes red{ 255, 0, 0, 255 }, blue{ 0, 0, 255, 255 }, half{ 127, 0, 127, 255 };
    struct Case {
        const char* name;
        uint32_t modulation; // bit 0 selects the mode, bit 20 H or V only
        std::function<Bytes(int x, int y)> expected;
    };
    // Pixels with x + y even are stored. Take (1, 0), a missing one: its left and right neighbours
    // are blue, those above and below red, so it is blue in the first case, red in the second and
    // 127 of each in the third.
    const Case cases[] = {
        { "horizontal only: rows", 0x00EF00FFu, [&](int, int y) { return y % 2 == 0 ? blue : red; } },
        { "vertical only: columns", 0x00FF00FFu, [&](int x, int) { return x % 2 == 0 ? blue : red; } },
        { "both directions: missing pixels halfway", 0x00FF00FEu,
          [&](int x, int y) { return (x ^ y) & 1 ? half : (y % 2 == 0 ? blue : red); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = Repeat(ImageGen::PvrtcWord(c.modulation, redBlue), 4);
        Bytes out(16 * 8 * 4, 0xCC);
        EXPECT_EQ(DecompressPvrtc(data.data(), out.data(), 16, 8, 2), 32u);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(out, 16, x, y, 4), c.expected(x, y)) << x << "," << y;
    }
}

TEST(EtcDecodeTest, BlockModes)
{
    ImageGen::Etc1Fields f;
    // Base colours have four bits a channel here, so 15 becomes 255. With index 0, table 0 adds 2:
    // 255 stays clamped and the empty channels become 2. Pixel (x, y) is rgb[y * 4 + x].
    f.base1[0] = 15;
    f.base2[2] = 15;
    uint8_t rgb[16][3];
    Etc::DecodeBlock(ImageGen::Etc1Block(f).data(), rgb);
    EXPECT_EQ(Bytes(rgb[0], rgb[0] + 3), (Bytes{ 255, 2, 2 })) << "left half: first colour + 2, clamped";
    EXPECT_EQ(Bytes(rgb[2], rgb[2] + 3), (Bytes{ 2, 2, 255 })) << "right half: second colour";
    EXPECT_EQ(Bytes(rgb[12], rgb[12] + 3), (Bytes{ 255, 2, 2 }));
    f.flip = true;
    Etc::DecodeBlock(ImageGen::Etc1Block(f).data(), rgb);
    EXPECT_EQ(Bytes(rgb[3], rgb[3] + 3), (Bytes{ 255, 2, 2 })) << "flipped: top half first colour";
    EXPECT_EQ(Bytes(rgb[8], rgb[8] + 3), (Bytes{ 2, 2, 255 }));

    ImageGen::Etc1Fields d;
    d.differential = true;
    d.base1[0] = 31;
    d.base1[2] = 16;
    // In differential mode base2 is added to base1 in 5 bits: 31 - 4 = 27, 0 + 3 = 3, 16 + 0 = 16,
    // widened to 222, 24 and 132.
    d.base2[0] = -4;
    d.base2[1] = 3;
    d.table1 = 7;
    d.table2 = 1;
    d.index[1 * 4 + 1] = 3; // pixel (1, 1): -183
    d.index[0 * 4 + 3] = 1; // pixel (3, 0): +17 in the second half
    Etc::DecodeBlock(ImageGen::Etc1Block(d).data(), rgb);
    // Table 7 adds 47 to the first colour (255, 0, 132) for index 0. Pixel (1, 1) loses 183
    // instead: 72, with the other channels clamped at 0. In the second half table 1 adds 5, or 17
    // for index 1: 222 + 17 = 239.
    EXPECT_EQ(Bytes(rgb[0], rgb[0] + 3), (Bytes{ 255, 47, 179 }));
    EXPECT_EQ(Bytes(rgb[5], rgb[5] + 3), (Bytes{ 72, 0, 0 }));
    EXPECT_EQ(Bytes(rgb[2], rgb[2] + 3), (Bytes{ 227, 29, 137 }));
    EXPECT_EQ(Bytes(rgb[3], rgb[3] + 3), (Bytes{ 239, 41, 149 }));
}

TEST(EtcImageTest, SoftwareAndHardwarePaths)
{
    ImageGen::Etc1Fields f;
    f.base1[1] = 15;
    f.base2[1] = 15;
    Bytes block = ImageGen::Etc1Block(f);
    {
        ScopedCaps caps(false, false, false);
        SmartPtr<Surface> s = Load(ImageGen::MakePvrV3(8, 8, 6, 1, {}, Repeat(block, 4)));
        ASSERT_FALSE(s.IsNull());
        EXPECT_EQ(FormatOf(s.Get()), RGB888);
        Bytes px = PixelsOf(s.Get());
        EXPECT_EQ(Pixel(px, 8, 7, 7, 3), (Bytes{ 2, 255, 2 }));
        // The file holds 2 x 2 blocks for 6 x 6 pixels, but only the first is whole and gets
        // decoded.
        SmartPtr<Surface> odd = Load(ImageGen::MakePvrV2(6, 6, 0x36, 4, false, 0, Repeat(block, 4)));
        ASSERT_FALSE(odd.IsNull());
        Bytes po = PixelsOf(odd.Get());
        EXPECT_EQ(Pixel(po, 6, 3, 3, 3), (Bytes{ 2, 255, 2 }));
        EXPECT_EQ(Pixel(po, 6, 4, 3, 3), (Bytes{ 0, 0, 0 })) << "outside whole blocks";
    }
    ScopedCaps caps(false, false, true);
    Bytes whole = Ramp(16 * 8 / 2);
    SmartPtr<Surface> s16 = Load(ImageGen::MakePvrV3(16, 8, 6, 1, {}, whole));
    const PixelDataGL* gl = GlOf(s16.Get());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->m_format, ETC1);
    EXPECT_EQ(memcmp(gl->GetSource()->pixels, whole.data(), whole.size()), 0);
    // 20 wide: five blocks a row copied into rows of eight blocks (32 pixels).
    Bytes rows = Ramp(20 * 8 / 2);
    SmartPtr<Surface> s20 = Load(ImageGen::MakePvrV2(20, 8, 0x36, 4, false, 0, rows));
    const PixelDataGL* gl20 = GlOf(s20.Get());
    ASSERT_NE(gl20, nullptr);
    EXPECT_EQ(memcmp(gl20->GetSource()->pixels, rows.data(), 40), 0);
    EXPECT_EQ(memcmp(gl20->GetSource()->pixels + 64, rows.data() + 40, 40), 0);
}

TEST(C565ImageTest, RawPixels)
{
    std::vector<uint16_t> pixels = { 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x1234 };
    Bytes file = ImageGen::MakeC565(3, 2, pixels);
    // 12 bytes of header and 6 pixels of 2 bytes. The loaded pixels must equal the rest of the
    // file byte for byte.
    EXPECT_EQ(file.size(), 24u);
    SmartPtr<Surface> s = Load(file);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(FormatOf(s.Get()), RGB565);
    EXPECT_EQ(PixelsOf(s.Get()), Bytes(file.begin() + 12, file.end()));

    SmartPtr<SeekableStream> stream = Stream(file);
    SmartPtr<ImageLoader> loader = ImageLoader::OpenLoader(stream.Get());
    ASSERT_TRUE(loader->ReadHeader());
    EXPECT_EQ(loader->GetWidth(), 3);
    EXPECT_EQ(loader->GetHeight(), 2);
    EXPECT_EQ(loader->GetFormat(), RGB565);
    uint8_t row[6];
    ASSERT_TRUE(loader->ReadRow(row));
    EXPECT_EQ(Bytes(row, row + 6), Bytes(file.begin() + 12, file.begin() + 18));
}

TEST(PvrPlusImageTest, ColourAndAlphaParts)
{
    Bytes pvrtc = ImageGen::MakePvrV2(8, 8, 0x19, 4, true, 0, Ramp(32));
    Bytes etc = ImageGen::MakePvrV3(8, 8, 6, 1, {}, Ramp(32));
    std::vector<ImageGen::Rgba> pixels(64, ImageGen::Rgba{ 200, 100, 50, 255 });
    Bytes png = ImageGen::MakePng(8, 8, pixels, ImageGen::PngOptions());
    struct Case {
        const char* name;
        uint8_t flags;
        Bytes colour, alpha;
        int32_t colourFormat, alphaFormat;
    };
    // The low two flag bits are the kind of the colour part, the next two that of the alpha part:
    // 0 PNG, 1 PVRTC, 2 ETC1. Alpha kind 3 reuses the loader of the colour part. 0x09 is binary 10
    // 01, so PVRTC colour and ETC1 alpha; 0x0E is 11 10, ETC1 for both.
    const Case cases[] = {
        { "pvrtc + etc1", 0x09, pvrtc, etc, PVRTC4_RGBA, ETC1 },
        { "png + png", 0x00, png, png, RGBA8888, RGBA8888 },
        { "png + pvrtc", 0x04, png, pvrtc, RGBA8888, PVRTC4_RGBA },
        { "etc1 + etc1 through one loader", 0x0E, etc, etc, ETC1, ETC1 },
        { "pvrtc + pvrtc through one loader", 0x0D, pvrtc, pvrtc, PVRTC4_RGBA, PVRTC4_RGBA },
    };
    ScopedCaps caps(true, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = ImageGen::MakePvrPlus(c.flags, c.colour, c.alpha);
        SmartPtr<SeekableStream> stream = Stream(file);
        SmartPtr<Surface> s = ImageLoader::LoadImage(stream.Get());
        ASSERT_FALSE(s.IsNull());
        ASSERT_EQ(s->GetPixelData()->m_kind, PIXELDATA_COMPOSITE);
        const PixelDataComposite* comp = static_cast<const PixelDataComposite*>(s->GetPixelData());
        EXPECT_EQ(comp->m_format, RGBA8888);
        EXPECT_EQ(comp->m_width, 8);
        EXPECT_EQ(comp->GetColorPart()->m_format, c.colourFormat);
        EXPECT_EQ(comp->GetAlphaPart()->m_format, c.alphaFormat);
        EXPECT_EQ(stream->Tell(), file.size()) << "each part reads exactly its own bytes";
    }
    EXPECT_TRUE(Load(ImageGen::MakePvrPlus(0x03, pvrtc, pvrtc)).IsNull()) << "colour kind 3 has no loader";
    // 8 bytes are right for 4 x 4 pixels, so this part is complete and only its size differs from
    // the 8 x 8 colour.
    Bytes smallEtc = ImageGen::MakePvrV3(4, 4, 6, 1, {}, Ramp(8));
    EXPECT_TRUE(Load(ImageGen::MakePvrPlus(0x09, pvrtc, smallEtc)).IsNull()) << "parts of different sizes";
    EXPECT_TRUE(Load(ImageGen::MakePvrPlus(0x09, pvrtc, {})).IsNull()) << "missing alpha part";
}

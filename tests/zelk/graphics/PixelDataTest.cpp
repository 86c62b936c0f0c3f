/*
 * Checks image storage without creating a GL context: the size rules per pixel format, images held
 * in memory, images parsed from XPM text, and the GPU-side object before it is uploaded. Memory
 * images are made from a size and format or from XPM lines; PixelDataGL takes one and pads it to
 * powers of two or, if allowed, shares its buffer. PixelDataGL objects also join a live set shared
 * between threads, and the last test creates and drops them from four threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"

using namespace Zelk;

TEST(PixelFormatTest, AlphaAndLevelSizesFollowTheTable)
{
    // Indexed by format number. A format added at the end without a new entry here would be
    // expected to have no alpha, since missing initialisers become false.
    const bool alpha[PIXEL_FORMAT_COUNT] = { true, false, false, true, false, true,
                                             false, true, false, true, false };
    for (int f = 0; f < PIXEL_FORMAT_COUNT; ++f) EXPECT_EQ(PixelFormatHasAlpha(f), alpha[f]) << f;
    EXPECT_FALSE(PixelFormatHasAlpha(PixelFormatNone));

    // Uncompressed levels are bytes per pixel x area.
    EXPECT_EQ(PixelLevelBytes(RGB888, 10, 3), 90u);
    EXPECT_EQ(PixelLevelBytes(RGB565, 7, 1), 14u);
    // Levels below the block size count as a whole block.
    EXPECT_EQ(PixelLevelBytes(DXT1, 1, 1), 8u);
    EXPECT_EQ(PixelLevelBytes(DXT5, 2, 2), 16u);
    EXPECT_EQ(PixelLevelBytes(PVRTC2_RGBA, 8, 8), 32u); // 16 x 8 at 2 bits
    EXPECT_EQ(PixelLevelBytes(ETC1, 4, 4), 8u);
    // 256 x 256 PVRTC 4 bpp with 8 further levels; those below 8 x 8 count as 8 x 8.
    EXPECT_EQ(PixelChainBytes(PVRTC4_RGBA, 256, 256, 8),
              32768u + 8192u + 2048u + 512u + 128u + 32u + 32u + 32u + 32u);
    EXPECT_EQ(PixelLevelBytes(PixelFormatNone, 4, 4), 0u);
}

TEST(MemPixelDataTest, SizesPitchAndEmptyCases)
{
    // Pitch is width x bytes per pixel with no row padding: 5 x 3 = 15 stays 15. An image with no
    // rows keeps its pitch but has no pixels, and the block-compressed format has neither.
    struct Case { int w, h, format; int pitch; bool hasPixels; };
    const Case cases[] = {
        { 5, 3, A8, 5, true },
        { 5, 3, RGB565, 10, true },
        { 5, 3, RGB888, 15, true },
        { 5, 3, RGBA8888, 20, true },
        { 0, 3, RGBA8888, 0, false },
        { 5, 0, RGB888, 15, false },
        { 8, 8, ETC1, 0, false },
    };
    for (const Case& c : cases) {
        SmartPtr<MemPixelData> p(new MemPixelData(c.w, c.h, c.format));
        EXPECT_EQ(p->m_kind, PIXELDATA_MEMORY);
        EXPECT_EQ(p->m_pitch, c.pitch) << c.format;
        EXPECT_EQ(p->GetData() != nullptr, c.hasPixels) << c.format;
        EXPECT_EQ(p->GetByteSize(), c.hasPixels ? size_t(c.pitch) * c.h : 0u);
        EXPECT_EQ(p->m_colorKey[0], 255);
        EXPECT_EQ(p->m_colorKey[1], 0);
        EXPECT_EQ(p->m_colorKey[2], 255);
        EXPECT_FLOAT_EQ(p->m_uScale, 1.0f);
    }
}

TEST(MemPixelDataTest, CopyIsDeepAndFreeDataKeepsTheDescription)
{
    SmartPtr<MemPixelData> a(new MemPixelData(2, 2, RGB888));
    for (int i = 0; i < 12; ++i) a->GetData()[i] = static_cast<uint8_t>(i);
    SmartPtr<MemPixelData> b(new MemPixelData(*a));
    ASSERT_NE(b->GetData(), a->GetData());
    EXPECT_EQ(std::vector<uint8_t>(b->GetData(), b->GetData() + 12),
              std::vector<uint8_t>(a->GetData(), a->GetData() + 12));

    a->FreeData();
    const PixelData& constA = *a;
    EXPECT_EQ(a->GetData(), nullptr);
    EXPECT_EQ(constA.GetData(), nullptr);
    EXPECT_EQ(a->m_width, 2);
    EXPECT_EQ(a->m_pitch, 6);
    EXPECT_EQ(a->m_format, RGB888);
    a->FreeData(); // a second call does nothing
    EXPECT_EQ(b->GetData()[11], 11);
}

namespace {

std::vector<uint8_t> Pixels(const MemPixelData& p)
{
    return std::vector<uint8_t>(p.GetData(), p.GetData() + p.GetByteSize());
}

} // namespace

TEST(MemPixelDataTest, XpmColoursAndRows)
{
    // The header gives width, height, colours and characters per pixel. The second dot line
    // replaces 102030 by 0A0B0C, that is 10, 11, 12, and the lower-case red turns black.
    const char* const xpm[] = {
        "3 2 4 1",
        "r c #FF0000",
        "l c #ff0000",   // lower-case digits read as 0
        ". c #102030",
        ". c #0A0B0C",   // a later line wins
        "rl.",
        ".rl",
    };
    SmartPtr<MemPixelData> p(new MemPixelData(xpm));
    EXPECT_EQ(p->m_width, 3);
    EXPECT_EQ(p->m_height, 2);
    EXPECT_EQ(p->m_pitch, 9);
    EXPECT_EQ(p->m_format, RGB888);
    EXPECT_EQ(Pixels(*p), (std::vector<uint8_t>{ 255, 0, 0, 0, 0, 0, 10, 11, 12,
                                                  10, 11, 12, 255, 0, 0, 0, 0, 0 }));
}

TEST(MemPixelDataTest, XpmTwoCharactersPerPixel)
{
    // With two characters per pixel the row splits into ab and aa, so blue comes first although
    // green was defined first.
    const char* const xpm[] = {
        "2 1 2 2",
        "aa c #00FF00",
        "ab c #0000FF",
        "abaa",
    };
    SmartPtr<MemPixelData> p(new MemPixelData(xpm));
    EXPECT_EQ(Pixels(*p), (std::vector<uint8_t>{ 0, 0, 255, 0, 255, 0 }));
}

TEST(MemPixelDataTest, XpmUnknownKeysAndShortRowsStayBlack)
{
    // Neither case fails the load: the unknown key gives black, the w after it still lands in the
    // second pixel, and the missing third pixel is black.
    const char* const xpm[] = {
        "3 1 1 1",
        "w c #FFFFFF",
        "?w", // unknown key, then a row one pixel short
    };
    SmartPtr<MemPixelData> p(new MemPixelData(xpm));
    EXPECT_EQ(Pixels(*p), (std::vector<uint8_t>{ 0, 0, 0, 255, 255, 255, 0, 0, 0 }));
}

TEST(MemPixelDataTest, XpmFontSizedImage)
{
    // The overlay font's shape: 512 x 16, five colours, one character per pixel.
    std::vector<std::string> lines = { "512 16 5 1", "  c #000000", ". c #FFFFFF", "b c #4750C8",
                                       "r c #FF0000", "y c #C9B234" };
    // White moves in from the left edge and b from the right, so row y has them at y and 511 - y;
    // row 5, checked below, has them at 5 and 506.
    for (int y = 0; y < 16; ++y) {
        std::string row(512, ' ');
        row[y] = '.';
        row[511 - y] = 'b';
        lines.push_back(row);
    }
    // The pointers refer into the strings, so they are collected after the last line is added;
    // growing the vector later could move the text.
    std::vector<const char*> xpm;
    for (const std::string& l : lines) xpm.push_back(l.c_str());
    SmartPtr<MemPixelData> p(new MemPixelData(xpm.data()));
    ASSERT_EQ(p->m_width, 512);
    ASSERT_EQ(p->m_height, 16);
    EXPECT_EQ(p->m_pitch, 1536);
    const uint8_t* row5 = p->GetData() + 5 * 1536;
    EXPECT_EQ(row5[5 * 3], 255);
    EXPECT_EQ(row5[506 * 3 + 0], 0x47);
    EXPECT_EQ(row5[506 * 3 + 1], 0x50);
    EXPECT_EQ(row5[506 * 3 + 2], 0xC8);
    EXPECT_EQ(row5[100 * 3], 0);
}

TEST(PixelDataGLTest, PadCopyRepeatsEdgesAndKeepsByteOrder)
{
    SmartPtr<MemPixelData> m(new MemPixelData(3, 2, RGB888));
    const uint8_t src[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9,
                            10, 20, 30, 40, 50, 60, 70, 80, 90 };
    std::copy(src, src + sizeof(src), m->GetData());
    EXPECT_EQ(PixelDataGL::NextPowerOfTwo(0), 1);
    EXPECT_EQ(PixelDataGL::NextPowerOfTwo(64), 64);
    EXPECT_EQ(PixelDataGL::NextPowerOfTwo(65), 128);
    // Three pixels padded to four repeat the last pixel of the row, and rows 2 and 3 repeat row 1.
    // The caller owns the returned array and frees it with delete[].
    uint8_t* padded = PixelDataGL::PadCopy(*m, 4, 4);
    // Bytes stay red, green, blue: no swap on the way to the GPU.
    const std::vector<uint8_t> row0 = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9 };
    const std::vector<uint8_t> row1 = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 70, 80, 90 };
    EXPECT_EQ(std::vector<uint8_t>(padded, padded + 12), row0);
    for (int y = 1; y < 4; ++y) EXPECT_EQ(std::vector<uint8_t>(padded + 12 * y, padded + 12 * y + 12), row1);
    delete[] padded;

    // Made from memory pixels: power-of-two texture, scales of one texel.
    SmartPtr<MemPixelData> big(new MemPixelData(100, 60, RGBA8888));
    // 100 x 60 rounds up to 128 x 64. Construction needs no GL: the object has no texture or
    // framebuffer yet, but it is already in the live set.
    SmartPtr<PixelDataGL> gl(new PixelDataGL(big.Get()));
    EXPECT_EQ(gl->GetTextureWidth(), 128);
    EXPECT_EQ(gl->GetTextureHeight(), 64);
    EXPECT_FLOAT_EQ(gl->m_uScale, 1.0f / 128);
    EXPECT_FLOAT_EQ(gl->m_vScale, 1.0f / 64);
    EXPECT_EQ(gl->m_kind, PIXELDATA_GL);
    EXPECT_FALSE(gl->IsUploaded());
    EXPECT_EQ(gl->GetFramebufferName(), PixelDataGL::invalid_fbo);
    EXPECT_EQ(PixelDataGL::GetLive().count(gl.Get()), 1u);
}

TEST(PixelDataGLTest, HandedOverPixelsThatNeedNoPaddingAreNotCopied)
{
    struct Case {
        int width, height;
        bool share;
        bool shared;
    };
    // The buffer is shared only if sharing is allowed and both sides are powers of two; 6 x 4 and
    // 8 x 3 need padding and so get a copy.
    const Case cases[] = {{8, 4, true, true}, {8, 4, false, false}, {6, 4, true, false}, {8, 3, true, false}};
    for (const Case& c : cases) {
        SmartPtr<MemPixelData> m(new MemPixelData(c.width, c.height, RGBA8888));
        for (size_t i = 0; i < m->GetByteSize(); ++i) m->GetData()[i] = static_cast<uint8_t>(i * 7);
        SmartPtr<PixelDataGL> gl(new PixelDataGL(m.Get(), c.share));
        EXPECT_EQ(gl->GetData() == m->GetData(), c.shared) << c.width << "x" << c.height << " " << c.share;
        // Either way the texture's rows start with the image's rows.
        for (int y = 0; y < c.height; ++y)
            EXPECT_TRUE(std::equal(m->GetData() + 4 * c.width * y, m->GetData() + 4 * c.width * (y + 1),
                                   gl->GetData() + 4 * gl->GetTextureWidth() * y));
    }
}

TEST(PixelDataGLTest, LoaderThreadsMakeAndDropPixelDataTogether)
{
    // Image loaders on several threads create GPU pixel data at once; the live
    // set must stay whole (no lost or dangling entries).
    const size_t before = PixelDataGL::GetLive().size();
    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t) {
        loaders.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                SmartPtr<PixelDataGL> p(new PixelDataGL(8, 8, RGBA8888));
                // Queried while other threads add and remove entries, so lookups have to be
                // guarded as well as changes.
                EXPECT_EQ(PixelDataGL::GetLive().count(p.Get()), 1u);
            }
        });
    }
    // Joining first means no loader is still changing the set when its size is compared with the
    // starting size, which need not be zero.
    for (std::thread& t : loaders) t.join();
    EXPECT_EQ(PixelDataGL::GetLive().size(), before);
}

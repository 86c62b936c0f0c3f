// GL textures, render targets and surface drawing on a headless Mesa
// context, checked by reading the pixels back.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlTestUtil.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/surface/Surface.h"

using namespace Zelk;
using namespace GlTest;

namespace {

const Color RED(255, 0, 0), GREEN(0, 255, 0), BLUE(0, 0, 255), WHITE(255, 255, 255), BLACK(0, 0, 0);

class SurfaceGlTest : public GlFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the display surface is built on what Display()
        // returns. TearDown() goes the other way and releases the surface before the base fixture
        // is taken down.
        GlFixture::SetUp();
        m_display = new Surface(Display());
    }
    void TearDown() override
    {
        m_display = nullptr;
        // This static outlives a single test, so it is reset here to keep one test's setting from
        // reaching the next, even when a test stops early.
        PixelDataGL::s_keepSources = false;
        GlFixture::TearDown();
    }

    // A surface over RGBA memory pixels given as colours, row by row.
    static SmartPtr<Surface> Image(int w, int h, const std::vector<Color>& pixels)
    {
        SmartPtr<MemPixelData> m(new MemPixelData(w, h, RGBA8888));
        // Copies a colour as four raw bytes, which relies on Color storing r, g, b, a in the byte
        // order of RGBA8888. The list must not hold more than w * h colours, or the copy would run
        // past the buffer.
        for (size_t i = 0; i < pixels.size(); ++i) memcpy(m->GetData() + 4 * i, &pixels[i], 4);
        return SmartPtr<Surface>(new Surface(m.Get()));
    }

    void ExpectPixel(int x, int y, const Color& c, const char* what, int tolerance = 2)
    {
        Pixel got = Read(x, y);
        // Alpha is expected to be 255 whatever c.a holds, because the display reads back as opaque
        // even after translucent drawing.
        ExpectNear(got, Pixel{ c.r, c.g, c.b, 255 }, tolerance, what);
    }

    SmartPtr<Surface> m_display;
};

} // namespace

TEST_F(SurfaceGlTest, PaddedTexelsRepeatTheLastColumnAndRow)
{
    // 3 x 3 in a 4 x 4 texture: the padding column and row copy their neighbours.
    SmartPtr<Surface> img = Image(3, 3, { RED, GREEN, BLUE, BLACK, WHITE, RED, GREEN, BLUE, WHITE });
    m_display->Clear(Color(9, 9, 9));
    // This blit uploads the image and leaves its texture state set. AddRect below adds a quad
    // under that state, with texture coordinates up to 1, and so reaches the padding, which a
    // normal blit of 3 x 3 texels leaves out.
    m_display->Blit(0, 0, img.Get(), nullptr);
    // Draw the whole power-of-two texture, 4 pixels a texel.
    AddRect(0, 0, 16, 16, WHITE, 0, 0, 1, 1);
    const Color want[4][4] = { { RED, GREEN, BLUE, BLUE },
                               { BLACK, WHITE, RED, RED },
                               { GREEN, BLUE, WHITE, WHITE },
                               { GREEN, BLUE, WHITE, WHITE } };
    // Samples the middle of every 4 x 4 pixel cell, away from the borders between texels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ExpectPixel(4 * x + 2, 4 * y + 2, want[y][x], "texel");
}

TEST_F(SurfaceGlTest, FilterAndWrapParametersFollowTheFlags)
{
    struct Case { uint32_t flags; GLint mag, min, wrap; };
    // Bit 2 selects linear filtering within a level. Bits 4 and 8 add mipmapping, with the nearest
    // level or a blend of two levels, and affect the minifying filter alone, since magnification
    // has no mip levels. Bit 16 switches both axes from clamping to repeating.
    const Case cases[] = {
        { 0, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE },
        { 2 | 8, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE },
        { 2 | 4, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE },
        { 4, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE },
        { 8, GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE },
        { 16, GL_NEAREST, GL_NEAREST, GL_REPEAT },
        { 2 | 16, GL_LINEAR, GL_LINEAR, GL_REPEAT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A fresh image is needed for each case, because the upload gives up the memory copy it
        // was made from.
        SmartPtr<Surface> img = Image(2, 2, { WHITE, WHITE, WHITE, WHITE });
        PixelDataGL* gl = static_cast<PixelDataGL*>(img->GetPixelData());
        // The upload leaves its texture bound, so the queries below read the parameters of this
        // very texture.
        gl->Upload(c.flags);
        GLint mag = 0, min = 0, wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(mag, c.mag);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(wrapS, c.wrap);
        EXPECT_EQ(wrapT, c.wrap);
        EXPECT_TRUE(gl->IsUploaded());
        EXPECT_EQ(gl->GetSource(), nullptr) << "the copy goes after the upload";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceGlTest, MipmapsAreGeneratedForMinifiedDrawing)
{
    // Black and white halves: the 1 x 1 level is their average.
    SmartPtr<Surface> img = Image(4, 4, { BLACK, BLACK, WHITE, WHITE, BLACK, BLACK, WHITE, WHITE,
                                          BLACK, BLACK, WHITE, WHITE, BLACK, BLACK, WHITE, WHITE });
    img->m_flags = SURFACE_MIPMAP;
    m_display->Clear(Color(255, 0, 0));
    m_display->Blit(0, 0, img.Get(), nullptr); // sets the state; the quad is replaced below
    // Clearing drops the pending full-size quad but keeps the texture state. The background is
    // red, so a quad that was never drawn would read as 255, 0, 0 and fail both checks.
    g_batcher->Clear(1, 0, 0, 1);
    // Four texels fall on one pixel in both directions, which is a reduction by 2^2 and selects
    // level 2, the 1 x 1 image.
    AddRect(10, 10, 1, 1, WHITE, 0, 0, 1, 1);
    Pixel got = Read(10, 10);
    EXPECT_NEAR(got[0], 128, 3);
    EXPECT_NEAR(got[1], 128, 3) << "sampled from a generated level, not an incomplete texture";
}

TEST_F(SurfaceGlTest, CompressedSizesAndMipChain)
{
    struct Case { int w, h, format, levels; size_t bytes; };
    // The levels number counts the mip levels after the base, so 8 means nine sizes. PVRTC at 4
    // bits starts at 256 * 256 / 2 = 32768 and divides by four until it meets its 32-byte minimum;
    // DXT1 stops at one 8-byte block. The 30 x 20 ETC1 image is rounded up to 32 x 32 before its
    // size is computed.
    const Case cases[] = {
        { 256, 256, PVRTC4_RGBA, 8, 32768 + 8192 + 2048 + 512 + 128 + 32 + 32 + 32 + 32 },
        { 8, 8, DXT1, 3, 32 + 8 + 8 + 8 },
        { 32, 32, PVRTC2_RGB, 2, 256 + 64 + 32 },
        { 30, 20, ETC1, 0, 32 * 32 / 2 },
        { 16, 16, 3, 0, 16 * 16 / 2 }, // not compressed: taken as PVRTC 4 bits with alpha
    };
    for (const Case& c : cases) {
        SmartPtr<PixelDataGL> p(new PixelDataGL(c.w, c.h, c.format, c.levels));
        EXPECT_EQ(p->GetSource()->byteSize, c.bytes) << c.format;
        EXPECT_NE(p->GetData(), nullptr);
    }
    struct Plain { int format; size_t bytes; };
    // Without a level count, 16 x 16 texels take 128 bytes at 4 bits, 256 at 8 bits and 64 at 2
    // bits. The uncompressed format gets no buffer at all, so its size is 0 and its data pointer
    // null.
    for (const Plain& c : { Plain{ DXT1, 128 }, Plain{ DXT5, 256 }, Plain{ PVRTC2_RGBA, 64 },
                            Plain{ PVRTC4_RGB, 128 }, Plain{ ETC1, 128 }, Plain{ RGBA8888, 0 } }) {
        SmartPtr<PixelDataGL> p(new PixelDataGL(16, 16, c.format));
        EXPECT_EQ(p->GetSource()->byteSize, c.bytes) << c.format;
        EXPECT_EQ(p->GetData() != nullptr, c.bytes != 0);
    }

    // The size checks above need no driver support and have run by now. The drawing part below
    // needs a GL that can decode DXT1.
    if (!OpenGL::HasExtension("GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no S3TC on this GL";
    // Four DXT1 levels (8, 4, 2, 1), each one colour: red, green, blue, white.
    SmartPtr<PixelDataGL> dxt(new PixelDataGL(8, 8, DXT1, 3));
    const uint16_t colours[4] = { 0xF800, 0x07E0, 0x001F, 0xFFFF };
    // A block covers 4 x 4 texels, so the 8 x 8 level takes four, and the levels of 4, 2 and 1
    // texels still take a whole block each. That makes 7 * 8 = 56 bytes, the total expected for
    // this size above.
    const int blocks[4] = { 4, 1, 1, 1 };
    uint8_t* out = dxt->GetData();
    for (int level = 0; level < 4; ++level) {
        for (int b = 0; b < blocks[level]; ++b) {
            // colour0 = colour1 = the level's colour, every index 0.
            uint8_t block[8] = { uint8_t(colours[level]), uint8_t(colours[level] >> 8), uint8_t(colours[level]),
                                 uint8_t(colours[level] >> 8), 0, 0, 0, 0 };
            memcpy(out, block, 8);
            out += 8;
        }
    }
    SmartPtr<Surface> img(new Surface(dxt.Get()));
    img->m_flags = SURFACE_MIPMAP;
    m_display->Blit(0, 0, img.Get(), nullptr);
    // The whole texture on a single pixel is a reduction by 8 = 2^3, so the last level is sampled.
    // With a different colour per level, the pixel read back tells which one was used.
    AddRect(20, 20, 1, 1, WHITE, 0, 0, 1, 1);
    ExpectPixel(4, 4, RED, "level 0 at full size");
    ExpectPixel(20, 20, WHITE, "level 3 for one pixel");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SurfaceGlTest, IdleTexturesAreEvictedUnderThePurgeFlagAndUploadedAgain)
{
    // While an application with this flag exists, uploaded textures keep their memory copy, which
    // is what makes dropping and restoring them possible.
    SmartPtr<AbstractApp> app(new AbstractApp(AbstractApp::FLAG_PURGE_TEXTURES));
    SmartPtr<Surface> img = Image(2, 1, { GREEN, BLUE });
    SmartPtr<Surface> target(new Surface(8, 8, RGBA8888));
    PixelDataGL* gl = static_cast<PixelDataGL*>(img->GetPixelData());
    PixelDataGL* rt = static_cast<PixelDataGL*>(target->GetPixelData());
    m_display->Blit(0, 0, img.Get(), nullptr);
    // Clearing the render target makes its texture and framebuffer exist, so that the eviction
    // below has both to remove.
    target->Clear(RED);
    ExpectPixel(1, 0, BLUE, "first upload");
    ASSERT_NE(gl->GetSource(), nullptr) << "kept for a later upload";
    ASSERT_NE(gl->GetTextureName(), 0u);
    ASSERT_NE(rt->GetFramebufferName(), PixelDataGL::invalid_fbo);

    // Nothing is drawn during these purges, so the age grows by one each time and reaches 50. The
    // texture goes when the age passes 50, on the 51st call. Drawing sets the age back to 0, as
    // the end of this part checks.
    for (int frame = 1; frame <= 50; ++frame) PixelDataGL::PurgeDeleted();
    EXPECT_NE(gl->GetTextureName(), 0u) << "kept through the 50th idle purge";
    EXPECT_EQ(gl->GetAge(), 50);
    PixelDataGL::PurgeDeleted();
    EXPECT_EQ(gl->GetTextureName(), 0u);
    EXPECT_FALSE(gl->IsUploaded());
    // The render target ages in the same way and loses its framebuffer together with its texture.
    EXPECT_EQ(rt->GetTextureName(), 0u);
    EXPECT_EQ(rt->GetFramebufferName(), PixelDataGL::invalid_fbo);

    m_display->Clear(BLACK);
    m_display->Blit(10, 10, img.Get(), nullptr);
    EXPECT_TRUE(gl->IsUploaded());
    ExpectPixel(10, 10, GREEN, "uploaded again from the kept copy");
    ExpectPixel(11, 10, BLUE, "uploaded again from the kept copy");
    // The fill covers the whole 8 x 8 surface, so the check depends on the target being recreated
    // and not on its former contents.
    target->FillRect(0, 0, 8, 8, GREEN); // the render target comes back too
    m_display->Blit(20, 20, target.Get(), nullptr);
    ExpectPixel(24, 24, GREEN, "render target made again");
    EXPECT_EQ(gl->GetAge(), 0);

    // Without the flag the copy goes with the first upload.
    app = nullptr;
    SmartPtr<Surface> once = Image(1, 1, { RED });
    m_display->Blit(0, 0, once.Get(), nullptr);
    EXPECT_EQ(static_cast<PixelDataGL*>(once->GetPixelData())->GetSource(), nullptr);
}

TEST_F(SurfaceGlTest, RenderTargetDrawnBackShowsUpright)
{
    SmartPtr<Surface> target(new Surface(16, 16, RGBA8888));
    target->Clear(BLUE); // a 32-bit target clears to transparent: nothing shows
    m_display->Clear(BLACK);
    m_display->Blit(0, 0, target.Get(), nullptr);
    ExpectPixel(5, 5, BLACK, "transparent clear");
    target->FillRect(0, 0, 16, 16, BLUE);
    // FillRect takes two corners, not a size. The band at the top and the square in one corner
    // make the picture asymmetric, so a vertical flip or a mirrored image shows up in the samples.
    target->FillRect(0, 0, 16, 4, RED);        // top band
    target->FillRect(12, 12, 16, 16, GREEN);   // bottom-right corner
    m_display->Clear(BLACK);
    m_display->Blit(8, 8, target.Get(), nullptr);
    // The target is drawn at (8, 8), so display pixel (9, 9) shows its pixel (1, 1), (22, 22)
    // shows (14, 14) and (9, 22) shows (1, 14).
    ExpectPixel(9, 9, RED, "top band on top");
    ExpectPixel(9, 16, BLUE, "middle");
    ExpectPixel(22, 22, GREEN, "bottom-right corner");
    ExpectPixel(9, 22, BLUE, "bottom-left");

    // Clone copies the image into a new render target.
    SmartPtr<Surface> copy(target->Clone());
    m_display->Clear(BLACK);
    m_display->Blit(0, 0, copy.Get(), nullptr);
    ExpectPixel(1, 1, RED, "clone top");
    ExpectPixel(14, 14, GREEN, "clone corner");

    // Stretched into a smaller target: the 16 x 16 image over 4 x 4.
    SmartPtr<Surface> small(new Surface(4, 4, RGBA8888));
    // One target pixel stands for a 4 x 4 block of the source. The red band is four rows high and
    // becomes row 0, the green square becomes pixel (3, 3), and row 2 comes from rows 8 to 11,
    // which are blue on the left.
    small->BlitStretched(target.Get(), nullptr);
    m_display->Clear(BLACK);
    m_display->Blit(0, 0, small.Get(), nullptr);
    ExpectPixel(0, 0, RED, "stretched top");
    ExpectPixel(3, 3, GREEN, "stretched corner");
    ExpectPixel(0, 2, BLUE, "stretched middle");
}

TEST_F(SurfaceGlTest, BlitsWithRectanglesOffsetsKeysAndPieces)
{
    // 4 x 4 quadrants: red, green / blue, white; one magenta texel for the key.
    const Color MAGENTA(255, 0, 255);
    SmartPtr<Surface> img = Image(4, 4, { RED, RED, GREEN, GREEN, RED, MAGENTA, GREEN, GREEN,
                                          BLUE, BLUE, WHITE, WHITE, BLUE, BLUE, WHITE, WHITE });
    m_display->Clear(BLACK);
    img->m_drawOffset = IntPoint{ 1, 2 };
    // The 2 x 2 area starting at texel (2, 2) is the white quadrant. It lands at (10 + 1, 10 + 2)
    // and covers columns 11 to 12 and rows 12 to 13, which leaves (13, 14) just outside.
    Rect quarter = { 2, 2, 2, 2 };
    m_display->Blit(10, 10, img.Get(), &quarter);
    ExpectPixel(11, 12, WHITE, "the white quarter at the offset position");
    ExpectPixel(12, 13, WHITE, "");
    ExpectPixel(13, 14, BLACK, "nothing beyond it");

    img->m_drawOffset = IntPoint{ 0, 0 };
    // No key colour is assigned here, so this relies on the default key matching magenta. A
    // discarded texel leaves the background visible, and the dark blue clear makes that distinct
    // from a texel drawn as black.
    img->m_flags = SURFACE_COLOR_KEY;
    m_display->Clear(Color(0, 0, 100));
    m_display->Blit(0, 0, img.Get(), nullptr);
    ExpectPixel(1, 1, Color(0, 0, 100), "key colour discarded");
    ExpectPixel(0, 0, RED, "");

    img->m_flags = 0;
    // The colour's alpha of 0 does not make the image vanish, because the opacity comes from the
    // source surface. The channels are multiplied, so white becomes red, while green has no red to
    // keep and turns black.
    m_display->BlitColored(20, 0, Color(255, 0, 0, 0), img.Get(), nullptr);
    ExpectPixel(23, 3, RED, "white times red");
    ExpectPixel(22, 0, BLACK, "green times red");

    // The grey background tells adding from replacing: blue over it gives 100, 100 and 100 + 255,
    // the last limited to 255, where a plain blit would give 0, 0, 255.
    m_display->Clear(Color(100, 100, 100));
    m_display->BlitAdditive(30, 0, img.Get(), nullptr);
    ExpectPixel(30, 3, Color(100, 100, 255), "blue added");

    // Pieces: the right half stored in the atlas first, the left half
    // transposed after it.
    SmartPtr<Surface> atlas = Image(4, 4, { GREEN, WHITE, RED, BLUE, GREEN, WHITE, RED, BLUE,
                                            BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK, BLACK });
    atlas->SetPieceCount(2);
    Surface::Piece right, left;
    right.x = 2, right.y = 0, right.width = 2, right.height = 2, right.atlasX = 0, right.atlasY = 0;
    // Image column x, row y of the left piece lives at atlas (2 + y, x).
    left.x = 0, left.y = 0, left.width = 2, left.height = 2, left.atlasX = 2, left.atlasY = 0, left.rotated = 1;
    // The right half is piece 0 and the left half piece 1, so the position on screen must follow
    // from a piece's x and y and not from its index.
    atlas->SetPiece(0, right);
    atlas->SetPiece(1, left);
    Rect all = { 0, 0, 4, 2 };
    m_display->Clear(BLACK);
    m_display->Blit(40, 40, atlas.Get(), &all);
    ExpectPixel(40, 40, RED, "left piece (0, 0) = atlas (2, 0)");
    ExpectPixel(41, 40, RED, "left piece (1, 0) = atlas (2, 1)");
    ExpectPixel(40, 41, BLUE, "left piece (0, 1) = atlas (3, 0)");
    ExpectPixel(42, 40, GREEN, "right piece (2, 0) = atlas (0, 0)");
    ExpectPixel(43, 41, WHITE, "right piece (3, 1) = atlas (1, 1)");
}

TEST_F(SurfaceGlTest, ShapesCoverTheirPixels)
{
    m_display->Clear(BLACK);
    m_display->DrawRect(10.5f, 20.5f, 40.5f, 60.5f, RED);
    // The samples lie on both sides of the expected edges. Column 39 is lit and 40 is not, row 59
    // is lit and 60 is not, so an outline shifted or widened by one pixel fails.
    ExpectPixel(10, 30, RED, "left edge column 10");
    ExpectPixel(39, 30, RED, "right edge column 39");
    ExpectPixel(25, 20, RED, "top edge row 20");
    ExpectPixel(25, 59, RED, "bottom edge row 59");
    ExpectPixel(11, 30, BLACK, "inside");
    ExpectPixel(40, 30, BLACK, "outside");
    ExpectPixel(25, 60, BLACK, "outside");

    m_display->Clear(BLACK);
    m_display->FillRect(30, 40, 10, 20, GREEN); // corners in either order
    ExpectPixel(10, 20, GREEN, "fill corner");
    ExpectPixel(29, 39, GREEN, "fill corner");
    ExpectPixel(30, 39, BLACK, "beyond");
    m_display->FillRect(0, 0, 64, 64, Color(255, 255, 255, 128)); // half-transparent white
    // An alpha of 128 mixes about half white into the green below: red and blue rise from 0 to
    // about 128, and green stays at 255. The wider tolerance leaves room for rounding in the
    // blend.
    ExpectPixel(15, 30, Color(128, 255, 128), "blended", 3);

    m_display->Clear(BLACK);
    // Half-pixel coordinates put the line through pixel centres, so exactly one row or column is
    // lit and its neighbour stays black.
    m_display->DrawLine(2.5f, 5.5f, 50.5f, 5.5f, BLUE);
    m_display->DrawVLine(60.5f, 0, 64, WHITE);
    ExpectPixel(30, 5, BLUE, "line");
    ExpectPixel(30, 6, BLACK, "next to the line");
    ExpectPixel(60, 40, WHITE, "vertical line");

    m_display->Clear(BLACK);
    m_display->FillCircle(20, 20, 10, RED);
    m_display->DrawCircle(45, 45, 12, GREEN);
    ExpectPixel(20, 20, RED, "disc centre");
    ExpectPixel(27, 20, RED, "inside the disc");
    ExpectPixel(20, 32, BLACK, "outside the disc");
    ExpectPixel(45, 45, BLACK, "ring centre");
    int ringPixels = 0;
    // The outline is made of straight segments, and which column they light near the start point
    // depends on rasterisation. A few columns around 57 are therefore searched for a strong green
    // instead of one exact pixel.
    for (int x = 54; x <= 58; ++x) ringPixels += Read(x, 45)[1] > 200 ? 1 : 0;
    EXPECT_GT(ringPixels, 0) << "the outline passes through its start point (57, 45)";

    // Clipping: the clip rectangle limits every primitive.
    m_display->Clear(BLACK);
    // The clip spans columns 0 to 31, so 31 is the last one the fill may reach and 32 must keep
    // the background.
    m_display->m_clipRect = Rect{ 0, 0, 32, 64 };
    m_display->FillRect(0, 0, 64, 64, WHITE);
    ExpectPixel(31, 10, WHITE, "inside the clip");
    ExpectPixel(32, 10, BLACK, "outside the clip");
}

TEST_F(SurfaceGlTest, DestroyingATextureDrawsThePendingBatchAndARenderTargetDropsIt)
{
    // The bound texture goes while its quad is still pending: the quad is
    // drawn first, with the texture still alive.
    m_display->Clear(BLACK);
    SmartPtr<Surface> img = Image(1, 1, { GREEN });
    m_display->Blit(5, 5, img.Get(), nullptr);
    // This releases the last reference while the quad still waits in the batcher. Deleting the
    // texture without drawing first would leave the pending batch pointing at a texture that no
    // longer exists.
    img = nullptr;
    ExpectPixel(5, 5, GREEN, "drawn before its texture went");

    // The render target goes with a fill pending on it: the fill is dropped
    // and lands nowhere else, not on the display either.
    m_display->Clear(BLACK);
    SmartPtr<Surface> target(new Surface(64, 64, RGBA8888));
    target->Clear(BLUE);
    // The fill stays pending because nothing reads or draws in between. It is large and bright, so
    // any part of it that landed on the display would be caught by the scan below.
    target->FillRect(0, 0, 64, 64, RED);
    target = nullptr;
    int lit = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            Pixel p = Read(x, y);
            // The conditional binds tighter than +=, so a pixel adds 1 when at least one of its
            // colour channels is above 8. The small threshold allows for slight deviations from
            // pure black.
            lit += p[0] > 8 || p[1] > 8 || p[2] > 8 ? 1 : 0;
        }
    EXPECT_EQ(lit, 0) << "the dropped fill reached the display";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

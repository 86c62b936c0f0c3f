// Pieced atlas assets drawn on Mesa and read back: a transposed piece shows
// the same picture as plain pixels, and a rotated, scaled pieced asset
// matches the same picture drawn from one texture, without cracks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "GlTestContext.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// Draws one 16 x 16 picture twice, from a single PNG and from an atlas asset in four pieces, and
// compares the pixels read back. WriteFixtures produces both forms from PicturePixel, so any
// difference comes from how pieces are cut, sampled or joined. SetUp starts the engine, mounts the
// files and registers the atlas before it fetches the two surfaces; each test then passes both
// through Draw with the same angle and scale.
const int SIZE = 64;
const int PIC = 16;

// 4 x 4 blocks of distinct opaque colours, none of them black.
void PicturePixel(int x, int y, uint8_t* out)
{
    // Pixel (3, 14) lies in block (0, 3) and gets red 40, green 40 + 150 = 190 and blue 230 - 75 -
    // 9 = 146. Over the picture no channel falls below 40, which IsBackground depends on.
    int bx = x / 4, by = y / 4;
    out[0] = static_cast<uint8_t>(40 + 50 * bx);
    out[1] = static_cast<uint8_t>(40 + 50 * by);
    out[2] = static_cast<uint8_t>(230 - 25 * (bx + by) - 3 * (x % 4));
    out[3] = 255;
}

// x, y, w and h are in picture coordinates, ax and ay in the atlas. A turned piece keeps its
// picture size here but takes h x w pixels in the atlas, so that swapped area must not overlap
// another piece.
struct PieceSpec {
    int x, y, w, h, ax, ay;
    bool turned;
};

// The picture split into pieces with T-junctions on the tall piece's right
// edge, two of them stored turned.
const PieceSpec PIECES[] = {
    { 0, 0, 8, 16, 0, 0, true },   // 16 x 8 in the atlas
    { 8, 0, 8, 8, 0, 10, false },
    { 8, 8, 8, 5, 10, 10, true },  // 5 x 8 in the atlas
    { 8, 13, 8, 3, 16, 0, false },
};

// A failed ASSERT leaves only this helper, not the caller; the test is still marked as failed.
void WriteNative(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string full = "app/native/" + path;
    ASSERT_TRUE(TestSupport::MakeDirs(full.substr(0, full.rfind('/'))));
    ASSERT_TRUE(TestSupport::WriteFileBytes(full, bytes));
}

void WriteFixtures()
{
    AtlasPack::Bytes picture(PIC * PIC * 4), atlas(32 * 32 * 4, 0), png;
    for (int y = 0; y < PIC; ++y)
        for (int x = 0; x < PIC; ++x) PicturePixel(x, y, &picture[(y * PIC + x) * 4]);
    // The rects count is written by hand and must follow the number of entries in PIECES.
    std::string xml = "<atlas><asset id=\"pic\" rects=\"4\" w=\"16\" h=\"16\">";
    for (const PieceSpec& p : PIECES) {
        for (int y = p.y; y < p.y + p.h; ++y) {
            for (int x = p.x; x < p.x + p.w; ++x) {
                // Turning is a transpose: picture rows become atlas columns. For the piece at (8,
                // 8) stored at (10, 10), picture pixel (9, 8) goes to atlas pixel (10, 11).
                int ax = p.turned ? p.ax + (y - p.y) : p.ax + (x - p.x);
                int ay = p.turned ? p.ay + (x - p.x) : p.ay + (y - p.y);
                PicturePixel(x, y, &atlas[(ay * 32 + ax) * 4]);
            }
        }
        // Width and height are written as they are in the picture, also for turned pieces; only
        // the f attribute tells that the atlas area is swapped.
        xml += "<rect x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) + "\" w=\"" +
               std::to_string(p.w) + "\" h=\"" + std::to_string(p.h) + "\" ax=\"" + std::to_string(p.ax) +
               "\" ay=\"" + std::to_string(p.ay) + "\" f=\"" + (p.turned ? "true" : "false") + "\"/>";
    }
    xml += "</asset></atlas>";
    ASSERT_TRUE(AtlasPack::EncodePng(PIC, PIC, picture, png));
    WriteNative("pic.png", png);
    ASSERT_TRUE(AtlasPack::EncodePng(32, 32, atlas, png));
    WriteNative("sheet.png", png);
    WriteNative("sheet.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
}

class AtlasGlTest : public ::testing::Test {
protected:
    AtlasGlTest() : m_ctx(SIZE, SIZE) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.IsValid()) << m_ctx.Error();
        OpenGLBatcher::s_renderScale = 1.0f;
        m_ctx.InitEngine();
        m_target = new Surface(m_ctx.Display());
        WriteFixtures();
        Vfs::Init();
        Vfs::MountNative("", "", 0);
        g_assetDict = new AssetDict();
        AssetDict::AddAtlas("sheet.xml");
        // The asset id from the description names the pieced surface, while the plain one is named
        // by its file. The id is known only after AddAtlas.
        m_pieced = AssetDict::Get<Surface>("pic");
        m_plain = AssetDict::Get<Surface>("pic.png");
        ASSERT_TRUE(m_pieced);
        ASSERT_TRUE(m_plain);
        ASSERT_EQ(m_pieced->m_pieceCount, 4);
        // To the right of the tall piece, neighbours begin at y = 8 and y = 13. Those are the
        // points where its edge must be split so that both sides share vertices when rotated.
        ASSERT_EQ(m_pieced->m_pieces[0].trailingSplits, (std::vector<uint16_t>{ 8, 13 }));
    }
    void TearDown() override
    {
        // The surfaces are released before the dictionary, the file system and the engine go down.
        m_pieced = nullptr;
        m_plain = nullptr;
        m_target = nullptr;
        g_assetDict = nullptr;
        Vfs::Shutdown();
        m_ctx.ShutdownEngine();
    }

    // The pivot (8, 8) is the middle of the picture and lands on (32, 32), the middle of the
    // window, so rotation keeps it in view: at scale 1.5 its diagonal is about 34 of 64 pixels.
    // The flush must come before the read, or batched geometry could be missing from the result.
    std::vector<uint8_t> Draw(Surface* source, float angle, float scale)
    {
        g_batcher->SetRenderTarget(m_ctx.Display(), 0);
        g_batcher->SetScissor(&m_target->m_clipRect);
        g_batcher->Clear(0, 0, 0, 1);
        TriangleEngine::Blit(m_target.Get(), source, 32.0f, 32.0f, angle, scale, scale, 8.0f, 8.0f, 0,
                             Rect{ 0, 0, PIC, PIC });
        g_batcher->Flush();
        return m_ctx.ReadWindowAll();
    }

    TestSupport::ScopedTempDir m_dir;
    TestSupport::GlTestContext m_ctx;
    SmartPtr<Surface> m_target;
    SmartPtr<Surface> m_pieced;
    SmartPtr<Surface> m_plain;
};

// Recognises the black that Draw clears to.
bool IsBackground(const std::vector<uint8_t>& image, int x, int y)
{
    const uint8_t* p = &image[(y * SIZE + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

TEST_F(AtlasGlTest, TransposedPiecesShowThePlainPicture)
{
    std::vector<uint8_t> plain = Draw(m_plain.Get(), 0.0f, 1.0f);
    std::vector<uint8_t> pieced = Draw(m_pieced.Get(), 0.0f, 1.0f);
    // Unrotated and at scale 1, texels fall exactly on pixels, so the images must agree byte for
    // byte.
    EXPECT_EQ(plain, pieced);
    // The picture sits where the pivot puts it: its corner at (24, 24).
    uint8_t expected[4];
    PicturePixel(3, 14, expected);
    // The corner is 32 - 8 = 24 on both axes.
    const uint8_t* got = &pieced[((24 + 14) * SIZE + 24 + 3) * 4];
    EXPECT_EQ(got[0], expected[0]);
    EXPECT_EQ(got[1], expected[1]);
    EXPECT_EQ(got[2], expected[2]);
}

TEST_F(AtlasGlTest, RotatedScaledPiecesMatchThePlainPictureWithoutCracks)
{
    for (float angle : { 0.5f, 2.2f }) {
        std::vector<uint8_t> plain = Draw(m_plain.Get(), angle, 1.5f);
        std::vector<uint8_t> pieced = Draw(m_pieced.Get(), angle, 1.5f);
        int drawn = 0, differing = 0, cracks = 0;
        // The outermost pixels are skipped so that the 3 x 3 neighbourhood below stays within the
        // image.
        for (int y = 1; y < SIZE - 1; ++y) {
            for (int x = 1; x < SIZE - 1; ++x) {
                if (IsBackground(plain, x, y)) continue;
                ++drawn;
                if (memcmp(&plain[(y * SIZE + x) * 4], &pieced[(y * SIZE + x) * 4], 3) != 0) ++differing;
                // A background pixel inside the picture is a crack.
                bool inside = true;
                // Requiring a full 3 x 3 of drawn pixels in the plain image keeps rounding along
                // the outer edge from counting as a crack.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) inside = inside && !IsBackground(plain, x + dx, y + dy);
                if (inside && IsBackground(pieced, x, y)) ++cracks;
            }
        }
        // The scaled picture covers about 24 x 24 = 576 pixels; this bound keeps an empty or
        // clipped drawing from passing.
        EXPECT_GT(drawn, 400) << angle;
        EXPECT_EQ(cracks, 0) << angle;
        // Only rounding at texel borders may pick a neighbouring texel.
        EXPECT_LE(differing, drawn / 50) << angle << ": " << differing << " of " << drawn;
    }
}

} // namespace

// The resource road end to end: the packer builds an atlas, a pak holds it
// with registry defaults and a locale file, the pak mounts through the file
// system, the atlas registers, and a pieced sprite drawn rotated over several
// frames reads back as the picture computed here by inverse mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "GlTestContext.h"
#include "PakPacker.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// Carries a sprite from packer to screen and checks the window against HeroPixel, which supplies
// both the sprite's source pixels and the expected colours. The archive's registry value also sets
// the number of drawn frames, so the drawing depends on the mount and the registry having worked.
// The GL engine is started only after the surfaces are fetched, and each frame is cleared, drawn,
// flushed and read back on its own.
const int SIZE = 96;
const int HERO_W = 12, HERO_H = 20;

// Red differs in every column and green in every row, so a shifted or swapped texel cannot match
// by chance. The largest values are 30 + 18 * 11 = 228 and 20 + 11 * 19 = 229; a sprite wider than
// 13 or taller than 22 would overflow the byte.
void HeroPixel(int x, int y, uint8_t* out)
{
    out[0] = static_cast<uint8_t>(30 + 18 * x);
    out[1] = static_cast<uint8_t>(20 + 11 * y);
    out[2] = static_cast<uint8_t>(((x + y) & 1) ? 220 : 90);
    out[3] = 255;
}

// Fills the image row by row, four bytes to a pixel. The callback is a plain function pointer, so
// a lambda passed here must not capture anything.
AtlasPack::Image MakeImage(const char* id, int w, int h, void (*pixel)(int, int, uint8_t*))
{
    AtlasPack::Image image;
    image.id = id;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(x, y, &image.rgba[(static_cast<size_t>(y) * w + x) * 4]);
    return image;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class AtlasPakIntegration : public ::testing::Test {
protected:
    AtlasPakIntegration() : m_ctx(SIZE, SIZE) {}
    void SetUp() override { ASSERT_TRUE(m_ctx.IsValid()) << m_ctx.Error(); }
    void TearDown() override
    {
        // The dictionary is released before the file system and the engine.
        g_assetDict = nullptr;
        Vfs::Shutdown();
        m_ctx.ShutdownEngine();
    }
    TestSupport::ScopedTempDir m_dir;
    TestSupport::GlTestContext m_ctx;
};

TEST_F(AtlasPakIntegration, PackedSpriteDrawnRotatedReadsBack)
{
    // The packer: the hero is cut into 8 x 8 tiles, the tall ones stored turned.
    AtlasPack::Options options;
    // The 12 x 20 hero splits into columns of 8 and 4 and rows of 8, 8 and 4, which gives the six
    // pieces checked below. The 4 x 8 tiles are the tall ones.
    options.tileSize = 8;
    options.transpose = true;
    AtlasPack::Atlas packed;
    std::string error;
    ASSERT_TRUE(AtlasPack::Pack({ MakeImage("hero", HERO_W, HERO_H, HeroPixel),
                                  MakeImage("coin", 6, 6, [](int, int, uint8_t* p) { p[0] = p[1] = 250; p[2] = 10; p[3] = 255; }) },
                                options, packed, error))
        << error;
    AtlasPack::Bytes png;
    ASSERT_TRUE(AtlasPack::EncodePng(packed.width, packed.height, packed.rgba, png));

    // AddAtlas is later given only the XML name, so the PNG has to sit beside it under the same
    // stem.
    std::vector<PakPack::Entry> entries = {
        { "ui/sprites.xml", Bytes(AtlasPack::MakeXml(packed)) },
        { "ui/sprites.png", png },
        { "registry/defaults.xml",
          Bytes("<?xml version=\"1.0\" encoding=\"utf-8\"?><registry><node name=\"/settings\">"
                "<key name=\"sprite-frames\" type=\"int\">5</key></node></registry>") },
        { "locale-doruvori/english.xml",
          Bytes("<?xml version=\"1.0\" encoding=\"utf-8\"?><strings>"
                "<string id=\"IDS_HERO\">Hero</string></strings>") },
    };
    std::vector<uint8_t> pak;
    ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), pak));
    ASSERT_TRUE(TestSupport::MakeDirs("app/native"));
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/res.pak", pak));

    // Start-up as the game does it: dictionary, registry, texts, the pak at the root.
    g_assetDict = new AssetDict();
    SmartPtr<Registry> registry = new Registry();
    SmartPtr<TextDict> texts = new TextDict();
    Vfs::Init();
    ASSERT_NE(Vfs::MountPak("res.pak", "", 0), nullptr);
    ASSERT_TRUE(registry->Load("registry/defaults.xml", false));
    texts->Load("locale-doruvori/english.xml");
    EXPECT_EQ(texts->Get("IDS_HERO"), WideString(U"Hero"));
    const int frames = registry->GetIntValue("/settings/sprite-frames");
    // This has to stop the test: with a count of 0 the drawing loop would not run and nothing
    // would be compared.
    ASSERT_EQ(frames, 5);

    AssetDict::AddAtlas("ui/sprites.xml");
    SmartPtr<Surface> hero = AssetDict::Get<Surface>("hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->GetWidth(), HERO_W);
    EXPECT_EQ(hero->m_pieceCount, 6);
    bool anyTurned = false;
    // Without at least one turned piece the drawing below would not exercise transposed sampling.
    for (int i = 0; i < hero->m_pieceCount; ++i) anyTurned = anyTurned || hero->m_pieces[i].rotated;
    EXPECT_TRUE(anyTurned);
    EXPECT_TRUE(AssetDict::Get<Surface>("coin"));

    OpenGLBatcher::s_renderScale = 1.0f;
    m_ctx.InitEngine();
    SmartPtr<Surface> display = new Surface(static_cast<PixelData*>(m_ctx.Display()));
    // The pivot (6, 10) is the middle of the sprite and lands in the middle of the window. At
    // scale 2 the sprite is 24 x 40, with a half diagonal of about 23 pixels, so it stays inside
    // the 96 x 96 window at any angle.
    const float X = 48.0f, Y = 48.0f, SCALE = 2.0f, PX = 6.0f, PY = 10.0f;
    for (int frame = 0; frame < frames; ++frame) {
        // Five frames run from 0.35 to 3.95 radians, and none of them is a multiple of a quarter
        // turn.
        const float angle = 0.35f + 0.9f * frame;
        g_batcher->SetRenderTarget(m_ctx.Display(), 0);
        g_batcher->SetScissor(&display->m_clipRect);
        g_batcher->Clear(0, 0, 0, 1);
        TriangleEngine::Blit(display.Get(), hero.Get(), X, Y, angle, SCALE, SCALE, PX, PY, 0,
                             Rect{ 0, 0, HERO_W, HERO_H });
        g_batcher->Flush();
        std::vector<uint8_t> image = m_ctx.ReadWindowAll();

        // Expected: each pixel centre mapped back into the sprite. Pixels
        // within a tenth of a texel of a texel border are left out.
        const float c = std::cos(angle), s = std::sin(angle);
        int checked = 0, wrong = 0;
        for (int py = 0; py < SIZE; ++py) {
            for (int px = 0; px < SIZE; ++px) {
                float dx = px + 0.5f - X, dy = py + 0.5f - Y;
                // Undoes the drawing in reverse: take off the position, rotate back by the angle,
                // divide by the scale, add the pivot. A point at (48, 48) maps to the pivot (6,
                // 10).
                float ix = (c * dx + s * dy) / SCALE + PX, iy = (-s * dx + c * dy) / SCALE + PY;
                float fx = ix - std::floor(ix), fy = iy - std::floor(iy);
                // Near a border, rounding may choose either neighbouring texel, so no single
                // colour could be demanded there.
                if (fx < 0.1f || fx > 0.9f || fy < 0.1f || fy > 0.9f) continue;
                // Pixels that map outside the sprite must keep the clear colour, so stray drawing
                // counts as wrong too.
                uint8_t want[4] = { 0, 0, 0, 255 };
                // The floor matters below zero: a bare cast turns -0.5 into 0 and would count a
                // pixel outside the sprite as its first column.
                int tx = static_cast<int>(std::floor(ix)), ty = static_cast<int>(std::floor(iy));
                if (tx >= 0 && ty >= 0 && tx < HERO_W && ty < HERO_H) HeroPixel(tx, ty, want);
                const uint8_t* got = &image[(static_cast<size_t>(py) * SIZE + px) * 4];
                ++checked;
                // One step per channel is allowed for colour rounding.
                if (std::abs(got[0] - want[0]) > 1 || std::abs(got[1] - want[1]) > 1 ||
                    std::abs(got[2] - want[2]) > 1)
                    ++wrong;
            }
        }
        // Leaving out the border bands keeps about 0.8 * 0.8 = 64 % of the 9216 pixels, near 5900,
        // so falling under 3000 means the mapping itself is off.
        EXPECT_GT(checked, 3000) << frame;
        EXPECT_EQ(wrong, 0) << "frame " << frame << ": " << wrong << " of " << checked;
    }
    display = nullptr;
    hero = nullptr;
}

} // namespace

// The tint post-process: the program and vertex colour it picks, and the
// colours it draws, read back from a headless GL context.
#include <gtest/gtest.h>

#include "GlTestUtil.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/postprocess/Tint.h"
#include "zelk/graphics/surface/Surface.h"

using namespace Zelk;

namespace {

// The bytes are copied from the first pixel on. An empty list leaves the memory as MemPixelData
// made it; a list longer than the pixel memory would run past its end, as the copy has no bound.
SmartPtr<Surface> Image(int w, int h, int32_t format, std::initializer_list<uint8_t> bytes)
{
    SmartPtr<MemPixelData> pixels(new MemPixelData(w, h, format));
    std::copy(bytes.begin(), bytes.end(), pixels->GetData());
    return SmartPtr<Surface>(new Surface(pixels.Get()));
}

class TintRecordingTest : public ::testing::Test {
protected:
    // The recording batcher takes the place of the global one, so Apply's vertices and state can
    // be inspected without a GL context.
    void SetUp() override
    {
        m_batcher = new RecordingBatcher();
        g_batcher = m_batcher;
        m_target = Image(64, 64, RGBA8888, {});
        m_source = Image(8, 8, RGB888, {});
    }
    // g_batcher is global, so it is reset before another test can meet this fixture's batcher.
    void TearDown() override { g_batcher = nullptr; }

    SmartPtr<RecordingBatcher> m_batcher;
    SmartPtr<Surface> m_target;
    SmartPtr<Surface> m_source;
};

} // namespace

TEST(PostProcessTest, SupportMaskHasEveryEffect) { EXPECT_EQ(PostProcess::GetSupportMask(), 30u); }

TEST_F(TintRecordingTest, FactorsUpToOneTravelInTheVertexColour)
{
    Tint tint;
    EXPECT_EQ(tint.GetRed(), 255) << "white before the first colour";
    // Factors are scaled by 255 and truncated: 0.5 * 255 = 127.5 becomes 127.
    tint.SetColor(1.0f, 0.5f, 0.0f);
    EXPECT_EQ(tint.GetRed(), 255);
    EXPECT_EQ(tint.GetGreen(), 127);
    EXPECT_EQ(tint.GetBlue(), 0);

    // The draw offset moves the target position: 10 + 1 = 11 and 20 + 2 = 22. The cell is given as
    // x, y, width and height, so the opposite corner lies at 14, 24.
    m_source->m_drawOffset = IntPoint{ 1, 2 };
    Rect cell{ 2, 4, 3, 2 };
    tint.Apply(*m_source, *m_target, 10, 20, &cell);
    m_batcher->Flush();
    ASSERT_EQ(m_batcher->GetBatches().size(), 1u);
    const RecordingBatcher::Batch& batch = m_batcher->GetBatches()[0];
    EXPECT_EQ(batch.state.customShader, nullptr);
    EXPECT_TRUE(batch.state.texturing);
    EXPECT_EQ(batch.state.texture, m_source->GetPixelData());
    EXPECT_EQ(batch.state.target, m_target->GetPixelData());
    ASSERT_EQ(batch.vertices.size(), 4u);
    // These scales turn texels into texture coordinates, so the cell spans texels 2 to 5 across
    // and 4 to 6 down.
    const float u = m_source->GetPixelData()->m_uScale, v = m_source->GetPixelData()->m_vScale;
    const Batcher::Vertex& a = batch.vertices[0];
    const Batcher::Vertex& c = batch.vertices[2];
    EXPECT_EQ(a.x, 11.0f);
    EXPECT_EQ(a.y, 22.0f);
    EXPECT_EQ(c.x, 14.0f);
    EXPECT_EQ(c.y, 24.0f);
    EXPECT_FLOAT_EQ(a.u, 2 * u);
    EXPECT_FLOAT_EQ(a.v, 4 * v);
    EXPECT_FLOAT_EQ(c.u, 5 * u);
    EXPECT_FLOAT_EQ(c.v, 6 * v);
    for (const Batcher::Vertex& vertex : batch.vertices) {
        EXPECT_EQ(int(vertex.r), 255);
        EXPECT_EQ(int(vertex.g), 127);
        EXPECT_EQ(int(vertex.b), 0);
        EXPECT_EQ(int(vertex.a), 255);
    }
}

TEST_F(TintRecordingTest, FactorsAboveOneSwitchToTheTintProgram)
{
    Tint tint;
    // One factor above 1 is enough to switch programs; green and blue stay at 1.
    tint.SetColor(2.0f, 1.0f, 1.0f);
    EXPECT_EQ(tint.GetRed(), 510) << "not clamped";
    m_source->m_flags |= SURFACE_COLOR_KEY;
    tint.Apply(*m_source, *m_target, 0, 0, nullptr);
    m_batcher->Flush();
    ASSERT_EQ(m_batcher->GetBatches().size(), 1u);
    const RecordingBatcher::Batch& batch = m_batcher->GetBatches()[0];
    EXPECT_EQ(batch.state.customShader, tint.GetProgram());
    EXPECT_TRUE(batch.state.colorKey) << "the key is set; the tint program ignores it";
    // A vertex colour channel holds a byte, so 510 wraps to 254.
    EXPECT_EQ(int(batch.vertices[0].r), 510 & 0xFF);
    EXPECT_EQ(batch.vertices[2].x, 8.0f) << "null rectangle: the whole source";
}

class TintGlTest : public GlTest::GlFixture {};

TEST_F(TintGlTest, DarkensAndBrightensByReadback)
{
    SmartPtr<Surface> display(new Surface(Display()));
    // Grey with one magenta texel, the default colour key.
    SmartPtr<Surface> grey = Image(2, 2, RGBA8888, { 100, 100, 100, 255, 100, 100, 100, 255,
                                                     255, 0, 255, 255, 100, 100, 100, 255 });
    grey->m_flags |= SURFACE_COLOR_KEY;
    display->Clear(Color(0, 0, 0));
    Tint tint;
    struct Case {
        float r, g, b;
        int x;
        GlTest::Pixel want;
    };
    // Each 2 by 2 image lands 8 pixels from the previous one, so the results do not overlap. The
    // wanted colours are 100 times the factor; 3.0 would give 300 and saturates at 255.
    const Case cases[] = {
        { 1.0f, 0.5f, 0.0f, 0, { 100, 50, 0, 255 } },
        { 0.2f, 1.0f, 1.0f, 8, { 20, 100, 100, 255 } },
        { 2.0f, 1.0f, 0.5f, 16, { 200, 100, 50, 255 } },
        { 3.0f, 3.0f, 3.0f, 24, { 255, 255, 255, 255 } },
    };
    Rect all{ 0, 0, 2, 2 };
    for (const Case& c : cases) {
        tint.SetColor(c.r, c.g, c.b);
        // Nothing is read back until all four draws are issued, so each draw has to keep the
        // colour that was set just before it.
        tint.Apply(*grey, *display, c.x, 0, &all);
    }
    display->FillRect(60, 60, 61, 61, Color(1, 2, 3)); // any surface drawing ends the tint program
    for (const Case& c : cases) GlTest::ExpectNear(Read(c.x, 0), c.want, 2, "tinted texel");
    // The magenta texel is the first of the second row. Here it is skipped, so the black clear
    // colour shows.
    GlTest::ExpectNear(Read(0, 1), GlTest::Pixel{ 0, 0, 0, 255 }, 0, "keyed texel, factor up to 1");
    // Drawn with factors 2, 1 and 0.5, magenta becomes 255 (saturated), 0 and 127.
    GlTest::ExpectNear(Read(16, 1), GlTest::Pixel{ 255, 0, 127, 255 }, 2, "brightened texels ignore the key");
}

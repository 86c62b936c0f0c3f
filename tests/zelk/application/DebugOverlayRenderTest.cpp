// What the overlay draws outside the console: status texts, access icons,
// the plot strip, pool bars and the crash screen, read back from a recording
// batcher.
#include <gtest/gtest.h>

#include "DebugOverlayTestSupport.h"
#include "zelk/application/DebugPlot.h"
#include "zelk/application/FpsCounter.h"
#include "zelk/base/IOStream.h"
#include "zelk/network/Network.h"
#include "zelk/system/AllocPool.h"

using namespace Zelk;

namespace {

// Runs the overlay tests that read back drawings other than the console. The crash message is
// static state of DebugOverlay rather than part of one overlay, so it has to be put back here as
// well.
class DebugOverlayRenderTest : public OverlayRecordingTest {
protected:
    void TearDown() override
    {
        // Raising sets g_debugOverlayException even for an empty message, so this comes before the
        // base TearDown, which clears the flag again. In the reverse order the flag would still be
        // set when the fixture ends.
        DebugOverlay::RaiseCrashScreen("");
        OverlayRecordingTest::TearDown();
    }

    // Glyphs whose top-left corner is (x, y).
    int GlyphsAt(float x, float y)
    {
        int n = 0;
        for (const Glyph& g : Glyphs())
            if (g.x == x && g.y == y) ++n;
        return n;
    }
};

} // namespace

TEST_F(DebugOverlayRenderTest, StatusTextsShareTheTopRow)
{
    m_overlay->m_showFps = m_overlay->m_showMemory = m_overlay->m_showVideoMemory = true;
    // Written straight into the counter so that no updates are needed. 59.6 has to show as 60,
    // which tells rounding from truncation.
    m_overlay->GetFpsCounter()->m_rate = 59.6f;
    m_overlay->Render(*m_target);
    EXPECT_EQ(TextAt(0, 0), "FPS: 60");
    EXPECT_EQ(TextAt(70, 0), "MEM: 0KB");
    EXPECT_EQ(TextAt(175, 0), "VRAM: 0KB");

    struct Case {
        bool fps, memory;
        float videoX;
    };
    // A hidden text gives up its slot and the ones to its right move left. FPS takes 70 pixels and
    // MEM 105, so VRAM starts at 0, 70 or 105 here, and at 70 + 105 = 175 when both are shown
    // above.
    for (const Case& c : { Case{ false, false, 0 }, Case{ true, false, 70 }, Case{ false, true, 105 } }) {
        m_overlay->m_showFps = c.fps;
        m_overlay->m_showMemory = c.memory;
        m_batcher->ClearRecord();
        m_overlay->Render(*m_target);
        EXPECT_EQ(TextAt(c.videoX, 0), "VRAM: 0KB") << c.fps << c.memory;
    }
}

TEST_F(DebugOverlayRenderTest, FrameRateCountsOnlyWhileShownOrPlotted)
{
    // These 0.3 s are longer than the quarter-second interval, so a running counter would already
    // report 10. The rate of 0 shows that the updates were not counted.
    for (int i = 0; i < 3; ++i) m_overlay->Update(0.1f);
    EXPECT_EQ(m_overlay->GetFpsCounter()->GetRate(), 0.0f);
    // Plotting the frame rate starts the counter even though the FPS text stays off. Three frames
    // in 0.3 s then give 10.
    m_overlay->RunCommand("plot f");
    for (int i = 0; i < 3; ++i) m_overlay->Update(0.1f);
    EXPECT_NEAR(m_overlay->GetFpsCounter()->GetRate(), 10.0f, 1e-4f);
    EXPECT_FALSE(m_overlay->GetPlot(DebugOverlay::PLOT_FPS)->GetSamples().empty());
}

TEST_F(DebugOverlayRenderTest, AccessIconsFlashOncePerAccess)
{
    g_vfsAccess = 1;
    g_netAccess = 1;
    // With the icons off, Render neither draws nor consumes the flags.
    m_overlay->Render(*m_target);
    EXPECT_TRUE(Batches().empty());
    EXPECT_EQ(g_vfsAccess.load(), 1) << "flags stay set while the icons are off";
    EXPECT_EQ(g_netAccess.load(), 1);

    // Switching the icons on drops the pending disk access, so an old one does not flash at once.
    m_overlay->ShowAccessIcons(true);
    EXPECT_EQ(g_vfsAccess.load(), 0);
    // The disk flag has to be set again after that reset. The network flag is not set again: its
    // icon below still comes from the value stored at the start of the test.
    g_vfsAccess = 1;
    m_batcher->ClearRecord();
    m_overlay->Render(*m_target);
    EXPECT_EQ(g_vfsAccess.load(), 0);
    EXPECT_EQ(g_netAccess.load(), 0);
    // Two icon blits, 32x32, bottom right: disk in the corner, network left of it.
    std::vector<std::pair<float, float>> quads;
    // Icons are recognised as textured batches with a colour key. Every four vertices form one
    // quad, and its first vertex is the top-left corner.
    for (const auto& batch : Batches())
        if (batch.state.texturing && (batch.state.textureFlags & SURFACE_COLOR_KEY))
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4)
                quads.push_back({ batch.vertices[i].x, batch.vertices[i].y });
    ASSERT_EQ(quads.size(), 2u);
    // On the 1024x600 target this puts the disk icon at (992, 568) and the network icon at (960,
    // 568). The order matters too: disk is drawn first.
    EXPECT_EQ(quads[0], std::make_pair(float(WIDTH - 32), float(HEIGHT - 32)));
    EXPECT_EQ(quads[1], std::make_pair(float(WIDTH - 64), float(HEIGHT - 32)));

    // The previous Render reset both flags, so this one has nothing to show.
    m_batcher->ClearRecord();
    m_overlay->Render(*m_target);
    EXPECT_TRUE(Batches().empty()) << "no access, no icon";
}

TEST_F(DebugOverlayRenderTest, PlotStripSplitsTheWidth)
{
    // Each of the two commands turns on one plot, and the plots then share the strip side by side.
    m_overlay->RunCommand("61");
    m_overlay->RunCommand("63");
    m_overlay->Render(*m_target);
    std::vector<Segment> strip = Quads(Color(0, 0, 0, 128));
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].x0, 0);
    EXPECT_EQ(strip[0].y0, HEIGHT - 100);
    EXPECT_EQ(strip[0].x1, WIDTH);
    EXPECT_EQ(strip[0].y1, HEIGHT);
    // Each plot's vertical axis sits 5 pixels inside its rectangle's right edge:
    // {10, H - 90, 492, 80} and {522, H - 90, 492, 80}.
    std::vector<float> axes;
    // A vertical axis is drawn from bottom to top, so y0 is the larger value. The rectangle covers
    // y 510 to 590, and an inset of 5 at both ends gives 585 and 515. In x the axes are at 10 +
    // 492 - 5 = 497 and 522 + 492 - 5 = 1009.
    for (const Segment& s : Lines(Color(255, 255, 255, 255)))
        if (s.x0 == s.x1 && s.y0 == HEIGHT - 15 && s.y1 == HEIGHT - 85) axes.push_back(s.x0);
    EXPECT_EQ(axes, (std::vector<float>{ 497, 1009 }));
}

TEST_F(DebugOverlayRenderTest, PoolStatisticsNeedPools)
{
    m_overlay->ShowPoolStats(true);
    // An allocator that already exists is left in place and is not deleted. Just one created here
    // may be removed for the second half of the test.
    bool own = !AllocPool::s_instance;
    if (own) AllocPool::s_instance = new AllocPool();
    // Pools registered elsewhere in the process would produce bars, so the empty case is checked
    // only when there are none.
    if (!AllocPool::s_instance->GetFirstPool()) {
        m_overlay->Render(*m_target);
        EXPECT_TRUE(Batches().empty()) << "no pools, no bars";
    }
    if (own) {
        delete AllocPool::s_instance;
        AllocPool::s_instance = nullptr;
        m_overlay->Render(*m_target);
        EXPECT_TRUE(Batches().empty()) << "no pool allocator, no bars";
    }
}

TEST_F(DebugOverlayRenderTest, CrashScreenBoxFitsTheMessage)
{
    const std::string title = "GURU MEDITATION";
    struct Case {
        const char* message;
        size_t cells;
        size_t titleCell;
    };
    // The box is four cells wider than the longer of title and message. The title has 15
    // characters, so an empty message gives 19 cells; 20 characters give 24, and the title then
    // starts at cell (24 - 15) / 2 = 4, rounded down.
    for (const Case& c : { Case{ "", 19, 2 }, Case{ "01234567890123456789", 24, 4 } }) {
        DebugOverlay::RaiseCrashScreen(c.message);
        EXPECT_TRUE(g_debugOverlayException);
        // A positive timer is the visible phase of the title; the negative value further down is
        // the hidden one.
        m_overlay->SetBlinkTimer(0.25f);
        m_batcher->ClearRecord();
        m_overlay->Render(*m_target);
        // The box is centred with 6 pixels per cell: 19 cells start at (1024 - 114) / 2 = 455 and
        // 24 cells at 440. Its seven rows are 8 pixels apart, from y 100 to y 148.
        float x = static_cast<float>((WIDTH - 6 * static_cast<int>(c.cells)) / 2);
        std::string top = TextAt(x, 100);
        ASSERT_EQ(top.size(), c.cells) << c.message;
        EXPECT_EQ(top, "\xa4" + std::string(c.cells - 2, '\xb3') + "\xa5");
        EXPECT_EQ(TextAt(x, 148), "\xa6" + std::string(c.cells - 2, '\xb3') + "\xa7");
        std::string titleLine = TextAt(x, 116);
        EXPECT_EQ(titleLine.substr(c.titleCell, title.size()), title) << c.message;
        EXPECT_EQ(TextAt(x, 132).substr(2, strlen(c.message)), c.message);
        // The spaces are drawn as glyphs as well; otherwise TextAt would stop right after the left
        // border.
        for (float y : { 108.0f, 124.0f, 140.0f })
            EXPECT_EQ(TextAt(x, y), "\xb4" + std::string(c.cells - 2, ' ') + "\xb4");
        // Every glyph of the box is tinted red-orange.
        for (const auto& batch : Batches())
            for (const auto& v : batch.vertices) EXPECT_TRUE(v.r == 247 && v.g == 32 && v.b == 1);
    }
    // The message of the last case is still raised, so the box keeps its 24 cells and just the
    // title row goes blank.
    m_overlay->SetBlinkTimer(-0.1f);
    m_batcher->ClearRecord();
    m_overlay->Render(*m_target);
    EXPECT_EQ(TextAt(float((WIDTH - 6 * 24) / 2), 116), "\xb4" + std::string(22, ' ') + "\xb4")
        << "the title blinks";
}

TEST_F(DebugOverlayRenderTest, ColourEscapesTabsAndMissingGlyphs)
{
    // Byte 1 starts a colour escape and is followed by red, green and blue. Green and blue are 1
    // rather than 0 because a zero byte would end the string. Five glyphs remain: a, b, c and two
    // marks for the codes without a glyph.
    const char text[] = { 'a', '\t', 'b', 1, char(255), 1, 1, 'c', '\n', char(200), 0 };
    m_overlay->DrawText(*m_target, 0, 0, text);
    std::vector<Glyph> glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 5u);
    // The tab draws nothing itself: b starts 6 pixels for the glyph a plus 16 for the tab after
    // it.
    EXPECT_EQ(glyphs[1].x - glyphs[0].x, 22.0f) << "tab: 16 pixels past the glyph";
    EXPECT_EQ(glyphs[3].code, 163) << "line feed draws the missing-glyph mark";
    EXPECT_EQ(glyphs[4].code, 163);
    const auto& batches = Batches();
    const auto& last = batches.back().vertices.back();
    EXPECT_EQ(int(last.r), 255);
    EXPECT_EQ(int(last.g), 1);
    EXPECT_EQ(int(last.b), 1);
    EXPECT_EQ(int(batches.front().vertices.front().g), 255) << "before the escape: the font's own colours";

    // An escape cut off by the end of the text ends it.
    m_batcher->ClearRecord();
    // Just one of the three colour bytes is present, so drawing has to stop at the terminator
    // instead of reading beyond it.
    const char cut[] = { 'x', 1, char(255), 0 };
    m_overlay->DrawText(*m_target, 0, 20, cut);
    EXPECT_EQ(TextAt(0, 20), "x");
}

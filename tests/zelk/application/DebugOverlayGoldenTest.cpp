// The crash screen and the console drawn on a headless GL context and
// compared with checked-in screenshots. A pixel matches when red, green and
// blue each differ by at most GOLDEN_TOLERANCE; at most GOLDEN_MAX_MISMATCHES
// pixels may fail (line rasterisation at pixel edges). Run with
// TARNWICK_UPDATE_GOLDEN=1 to rewrite the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GlTestContext.h"
#include "GoldenImage.h"
#include "zelk/application/DebugOverlay.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

using namespace Zelk;

namespace {

const int GOLDEN_TOLERANCE = 3;
const int GOLDEN_MAX_MISMATCHES = 4;

class DebugOverlayGoldenTest : public ::testing::Test {
protected:
    void Open(int width, int height)
    {
        m_context.reset(new TestSupport::GlTestContext(width, height));
        ASSERT_TRUE(m_context->IsValid()) << m_context->Error();
        OpenGLBatcher::s_renderScale = 1.0f;
        m_context->InitEngine();
        m_display = new Surface(m_context->Display());
        m_display->Clear(Color(0, 0, 128));
        DebugOverlay::Create();
        m_overlay = DebugOverlay::GetInstance();
        m_overlay->SetBlinkTimer(0.25f);
    }

    void TearDown() override
    {
        g_debugOverlay = nullptr;
        m_display = nullptr;
        if (m_context) m_context->ShutdownEngine();
        m_context.reset();
        DebugOverlay::s_consoleEnabled = false;
        DebugOverlay::RaiseCrashScreen("");
        g_debugOverlayException = false;
    }

    void ExpectGolden(const std::string& name)
    {
        g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(*m_context, std::string(DEBUG_OVERLAY_GOLDEN_DIR) + "/" + name,
                                               GOLDEN_TOLERANCE, GOLDEN_MAX_MISMATCHES));
    }

    std::unique_ptr<TestSupport::GlTestContext> m_context;
    SmartPtr<Surface> m_display;
    DebugOverlay* m_overlay = nullptr;
};

} // namespace

TEST_F(DebugOverlayGoldenTest, CrashScreen)
{
    Open(128, 160);
    DebugOverlay::RaiseCrashScreen("DISK ERROR");
    m_overlay->Render(*m_display);
    ExpectGolden("crash_screen.png");
}

TEST_F(DebugOverlayGoldenTest, ConsoleScrolledBackWithColours)
{
    Open(160, 96);
    // More lines than the 9 rows, so the version line (which changes with
    // every build) is out of view and the arrows and scroll bar show.
    const char key[] = { 1, char(255), char(128), char(128), 0 };
    const char value[] = { 1, char(255), char(255), char(255), 0 };
    for (int i = 0; i < 40; ++i) m_overlay->Print(NarrowString("  ") << key << "key" << i << value << ": " << i * 7);
    m_overlay->KeyDown(26);
    for (const char* c = "help"; *c; ++c) m_overlay->KeyDown(41 + (*c - 'a'));
    DebugOverlay::s_consoleEnabled = true;
    m_overlay->Render(*m_display);
    ExpectGolden("console.png");
}

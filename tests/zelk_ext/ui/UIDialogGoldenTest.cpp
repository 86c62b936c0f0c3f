// A dialog made of a bordered frame, a title label, a text area and a text
// button, drawn on a headless GL context and compared with a checked-in
// screenshot. Fonts and border images are made by the fixture tools and
// loaded through the file system like the game's. A pixel matches when red,
// green and blue each differ by at most GOLDEN_TOLERANCE, and at most
// GOLDEN_MAX_MISMATCHES pixels may fail (a one-pixel shift of any widget
// fails far more). Run with
// TARNWICK_UPDATE_GOLDEN=1 to rewrite the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FontMaker.h"
#include "GlTestContext.h"
#include "ImageGen.h"
#include "GoldenImage.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/ui/UIButton.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

using namespace ZelkExt;
using Zelk::SmartPtr;

namespace {

const int GOLDEN_TOLERANCE = 3;
const int GOLDEN_MAX_MISMATCHES = 4;
const char* const FONT = "fonts/pixel.xml@linear";

void Put(const std::string& path, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/" + path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

class UIDialogGoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::MakeDirs("app/native/fonts");
        TestSupport::MakeDirs("app/native/ui");
        ASSERT_TRUE(FontMaker::Write(FontMaker::MakeBuiltin(2, 1), "app/native/fonts/pixel"));
        ImageGen::FrameStyleImages border =
            ImageGen::MakeFrameStyle(6, 2, 4, ImageGen::Rgba{ 200, 170, 90, 255 }, ImageGen::Rgba{ 255, 240, 200, 255 });
        Put("ui/corner.png", border.corner);
        Put("ui/horizontal.png", border.horizontal);
        Put("ui/vertical.png", border.vertical);
        Put("ui/bottom_corner.png", border.bottomCorner);
        Put("ui/bottom_horizontal.png", border.bottomHorizontal);
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();

        m_context.reset(new TestSupport::GlTestContext(128, 96));
        ASSERT_TRUE(m_context->IsValid()) << m_context->Error();
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context->InitEngine();
        m_display = new Zelk::Surface(m_context->Display());
        m_display->Clear(Zelk::Color(0, 0, 0));
    }

    void TearDown() override
    {
        m_display = nullptr;
        Zelk::g_assetDict = nullptr;
        if (m_context) m_context->ShutdownEngine();
        m_context.reset();
        Zelk::Vfs::Shutdown();
    }

    void ExpectGolden(const std::string& name)
    {
        Zelk::g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(*m_context, std::string(UI_GOLDEN_DIR) + "/" + name, GOLDEN_TOLERANCE,
                                               GOLDEN_MAX_MISMATCHES));
    }

    TestSupport::ScopedTempDir m_dir;
    std::unique_ptr<TestSupport::GlTestContext> m_context;
    SmartPtr<Zelk::Surface> m_display;
};

} // namespace

TEST_F(UIDialogGoldenTest, FrameWithLabelTextAreaAndButton)
{
    UIPanel dialog(UIPoint(8, 8), UISize(112, 80));
    UIFrame* frame = new UIFrame(UIPoint(0, 0), UISize(112, 80), Zelk::Color(20, 30, 60));
    UIFrame::StyleDesc style;
    style.topEdge = "ui/horizontal.png";
    style.bottomEdge = "ui/bottom_horizontal.png";
    style.leftEdge = style.rightEdge = "ui/vertical.png";
    style.topLeft = style.topRight = "ui/corner.png";
    style.bottomLeft = style.bottomRight = "ui/bottom_corner.png";
    style.leftInset = style.topInset = 2;
    style.rightInset = style.bottomInset = -2;
    frame->SetStyle(&style);
    ASSERT_TRUE(frame->GetStyle().IsValid());
    dialog.AddChild(frame);

    UILabel* title = new UILabel(UIPoint(0, 8), FONT, Zelk::Color(255, 220, 120));
    title->SetText(U"NOTICE");
    title->SetHorizontalAlignment(ALIGN_CENTER, false);
    dialog.AddChild(title);

    UIXTextArea* text = new UIXTextArea(FONT, Zelk::Color(230, 230, 230));
    text->SetPosition(UIPoint(8, 26));
    text->SetSize(UISize(96, 0));
    text->SetTextAlignment(2);
    text->SetText(U"READ THIS AND PRESS OK");
    EXPECT_EQ(12 + 1 + 12, text->GetHeight()); // two lines of 12, a leading of 1 between
    dialog.AddChild(text);

    UIButton* button = new UIButton(UIPoint(36, 58), UISize(40, 16), FONT, Zelk::Color(120, 40, 40));
    button->SetText(U"OK");
    dialog.AddChild(button);

    dialog.Render(m_display.Get());
    ExpectGolden("dialog.png");
}

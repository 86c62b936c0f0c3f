// The start-up art as the engine draws it from the built archive: the logo,
// the dialog buttons of the UI atlas with their captions in the game's
// fonts. The picture is docs/startup-art.png, compared here within a small
// tolerance; TARNWICK_UPDATE_GOLDEN=1 writes it anew after an intended
// change of the art.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/ScreenText.h"

using namespace Zelk;

namespace {

const int WIDTH = 768, HEIGHT = 480;
const int TOLERANCE = 8;
const int MAX_MISMATCHES = 400;

class StartupArt : public TestSupport::ArchiveScreenTest {
protected:
    StartupArt()
        : ArchiveScreenTest(WIDTH, HEIGHT,
                            {"fonts/fonts_atlas.raw.xml@linear", "fonts/fonts_rgba_atlas.xml@linear",
                             "ui/ui_atlas.xml@linear"},
                            NO_APP)
    {
    }

    SmartPtr<Surface> Image(const char* name)
    {
        SmartPtr<Surface> image = AssetDict::Get<Surface>(name);
        EXPECT_TRUE(image) << name;
        return image;
    }

    // Text centred on x at y (its top). The one-line layout gives every
    // glyph opaque black, which grey pages take; the run is tinted here.
    void Caption(Surface& target, const char* font, const char* id, int x, int y,
                 const Color& colour = Color(255, 255, 255))
    {
        SmartPtr<FontEx> face = AssetDict::Get<FontEx>(font);
        ASSERT_TRUE(face) << font;
        ScreenText text(face.Get(), g_textDict->Get(id));
        for (Text::DrawBit* bit = const_cast<Text::DrawBit*>(text.GetGlyphs()); bit->page; ++bit) bit->color = colour;
        text.Draw(target, x - text.GetWidth() / 2, y);
    }

    // A button image with its caption.
    void Button(Surface& target, const char* image, const char* caption, int x, int y)
    {
        SmartPtr<Surface> button = Image(image);
        if (!button) return;
        target.Blit(static_cast<float>(x), static_cast<float>(y), button.Get(), nullptr);
        SmartPtr<FontEx> font = AssetDict::Get<FontEx>("fonts/rgba/font_outline.xml@linear");
        ASSERT_TRUE(font);
        Caption(target, "fonts/rgba/font_outline.xml@linear", caption, x + button->GetWidth() / 2,
                y + (button->GetHeight() - 8 - font->GetHeight()) / 2);
    }
};

TEST_F(StartupArt, LogoButtonsAndFontsDrawFromTheArchive)
{
    SmartPtr<Surface> screen(new Surface(m_context.Display()));
    screen->Clear(Color(24, 20, 34));
    SmartPtr<Surface> logo = Image("ui/raw/logo.raw.@linear");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetWidth(), 512);
    screen->Blit(static_cast<float>((WIDTH - logo->GetWidth()) / 2), 12.0f, logo.Get(), nullptr);

    Button(*screen, "ui/buttons/button_green_long.png@linear", "IDS_BUTTON_CONTINUE", 112, 230);
    Button(*screen, "ui/buttons/button_red_long_push.png@linear", "IDS_BUTTON_QUIT", 400, 230);
    const char* const small[][2] = {
        {"ui/buttons/button_green.png@linear", "IDS_BUTTON_GET_IT"},
        {"ui/buttons/button_red.png@linear", "Back"},
        {"ui/buttons/button_blue.png@linear", "IDS_BUTTON_UPDATE"},
        {"ui/buttons/button_yellow.png@linear", "Continue"},
    };
    for (int i = 0; i < 4; ++i) Button(*screen, small[i][0], small[i][1], 16 + i * 188, 322);
    Caption(*screen, "fonts/font_big.xml@linear", "IDS_LOADING_TEXT_LOAD", WIDTH / 2, 400, Color(240, 220, 170));
    Caption(*screen, "fonts/font_normal.xml@linear", "IDS_LOADING_TIP_7", WIDTH / 2, 440, Color(200, 200, 210));
    g_batcher->Flush();

    PngTestIo::Image shot = TestSupport::ReadWindowShot(m_context);

    // The logo's gold frame and a button face are where they were drawn.
    auto at = [&](int x, int y) { return &shot.rgba[(static_cast<size_t>(y) * WIDTH + x) * 4]; };
    EXPECT_GT(at(WIDTH / 2, 12 + 5)[0], 180) << "the logo's gold frame";
    const uint8_t* green = at(112 + 24, 230 + 36);
    EXPECT_GT(green[1], green[0] + 40) << "the green button";

    EXPECT_TRUE(TestSupport::MatchesGolden(shot, TestSupport::SourceDir() + "/docs/startup-art.png", TOLERANCE,
                                           MAX_MISMATCHES));
}

} // namespace

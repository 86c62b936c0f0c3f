/*
 * Gives widget tests their own small set of game files and the engine globals needed to open them.
 * The files are written first, then the file system is mounted and the asset dictionary made, and
 * a drawing test goes on to a GL context and a cleared surface. Tests that just measure stop
 * before the GL part, so their display stays null. Teardown lets go of the surface and the
 * dictionaries before the engine and the file system they depend on.
 */
#pragma once
// A temporary folder mounted as the file system's root, holding what the game
// UI opens: the three fonts it names (the built-in pixel font) and every
// image as a flat block of a known size and colour, so layouts can be
// measured and pictures told apart. Optionally a headless GL context to draw
// on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FontMaker.h"
#include "GlTestContext.h"
#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

namespace UiTest {

// Describes one generated picture. The test expectations can rest on these sizes, so altering one
// may shift the layouts measured with it.
struct ImageSpec {
    const char* path; // under app/native
    int width;
    int height;
    ImageGen::Rgba color;
    int ring = 0; // above 0: only a border this thick, the inside clear
};

// Every image the widgets under test open, with its size.
inline const std::vector<ImageSpec>& Images()
{
    // Built once, on first use, and shared by the tests. A widget that opens a further picture
    // needs a new entry here, or the file will not be in the folder.
    static const std::vector<ImageSpec> images = {
        { "ui/game/store/corner.png", 10, 10, { 200, 160, 80, 255 } },
        { "ui/game/store/corner_middle_down.png", 10, 6, { 90, 200, 90, 255 } },
        { "ui/game/store/corner_middle_up.png", 10, 6, { 90, 90, 200, 255 } },
        { "ui/game/store/corner_right.png", 6, 10, { 200, 90, 200, 255 } },
        { "ui/game/store/corner_left.png", 6, 10, { 90, 200, 200, 255 } },
        { "ui/game/menu/green_V.png", 12, 12, { 40, 220, 40, 255 } },
        { "ui/game/menu/perk_button_equiped.png", 40, 40, { 230, 190, 60, 255 }, 4 },
        { "ui/game/menu/perk_button.png", 40, 40, { 150, 150, 150, 255 }, 4 },
        { "ui/game/menu/perk_button_disable.png", 40, 40, { 70, 70, 70, 255 }, 4 },
        { "ui/game/menu/perk_coins_bar.png", 40, 10, { 220, 180, 30, 255 } },
        { "ui/game/menu/perk_crystal_bar.png", 40, 10, { 60, 140, 240, 255 } },
        { "ui/game/menu/small_skull.png", 10, 10, { 240, 240, 240, 255 } },
        { "ui/game/map/star.png", 12, 12, { 250, 220, 60, 255 } },
        { "ui/game/map/separator.png", 100, 4, { 160, 130, 90, 255 } },
        { "ui/game/map/coins.png", 12, 12, { 230, 190, 40, 255 } },
        { "ui/game/hud/icon_cristal.png", 12, 14, { 80, 160, 250, 255 } },
        { "ui/game/hud/icon_flash.png", 10, 12, { 250, 240, 80, 255 } },
        { "ui/game/hud/achievement.png", 16, 16, { 250, 140, 40, 255 } },
        { "ui/game/store/ico_sword.png", 14, 12, { 200, 200, 220, 255 } },
        { "ui/game/store/ico_shield.png", 12, 13, { 120, 120, 200, 255 } },
        { "ui/buttons/button_green_short.png", 40, 16, { 60, 160, 60, 255 } },
        { "ui/buttons/button_green_short_push.png", 40, 16, { 40, 110, 40, 255 } },
        { "ui/buttons/button_red_short.png", 40, 16, { 190, 60, 50, 255 } },
        { "ui/buttons/button_red_short_push.png", 40, 16, { 130, 40, 30, 255 } },
        { "test/perk.png", 24, 24, { 220, 60, 60, 255 } },
        { "test/perk_off.png", 24, 24, { 100, 60, 60, 255 } },
        { "test/quest.png", 16, 16, { 60, 200, 220, 255 } },
        { "test/coin.png", 8, 8, { 240, 200, 40, 255 } },
        { "test/bear.png", 30, 20, { 150, 100, 60, 255 } },
        { "test/bear_gray.png", 30, 20, { 110, 110, 110, 255 } },
    };
    return images;
}

class UiFixture : public ::testing::Test {
protected:
    // withGl: a headless context of width x height to draw on.
    void Start(bool withGl, int width = 160, int height = 120)
    {
        const char* fonts[] = { "fonts/font_normal", "fonts/rgba/font_outline", "fonts/rgba/victory_small" };
        // Creating the deeper folder also makes app/native/fonts, where the first font goes.
        TestSupport::MakeDirs("app/native/fonts/rgba");
        // A failed assertion returns from Start alone. When Start is called from SetUp, the
        // framework then skips the test body but still runs TearDown.
        for (const char* font : fonts)
            ASSERT_TRUE(FontMaker::Write(FontMaker::MakeBuiltin(1, 1), std::string("app/native/") + font));
        for (const ImageSpec& spec : Images()) {
            const std::string path = std::string("app/native/") + spec.path;
            // Cuts the file name off: "app/native/test/coin.png" gives "app/native/test". The
            // prefix guarantees that there is a slash to find.
            TestSupport::MakeDirs(path.substr(0, path.rfind('/')));
            std::vector<ImageGen::Rgba> pixels(static_cast<size_t>(spec.width * spec.height), spec.color);
            // With a ring of 0 the loop never runs and the block stays solid. A 40 by 40 picture
            // with a ring of 4 has x and y from 4 to 35 cleared, which leaves a border 4 thick
            // around a clear 32 by 32 middle.
            for (int y = 0; y < spec.height && spec.ring > 0; ++y)
                for (int x = 0; x < spec.width; ++x)
                    if (x >= spec.ring && y >= spec.ring && x < spec.width - spec.ring && y < spec.height - spec.ring)
                        pixels[static_cast<size_t>(y * spec.width + x)] = ImageGen::Rgba{ 0, 0, 0, 0 };
            const ImageGen::Bytes png = ImageGen::MakePng(spec.width, spec.height, pixels, ImageGen::PngOptions());
            ASSERT_TRUE(TestSupport::WriteFileBytes(path, std::vector<unsigned char>(png.begin(), png.end())));
        }
        // Comes after the files are written, so they are in place when the folder is mounted. The
        // dictionary follows, since it loads its assets through this file system.
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        // Layout tests end here, without a context or a surface.
        if (!withGl) return;
        m_context.reset(new TestSupport::GlTestContext(width, height));
        ASSERT_TRUE(m_context->IsValid()) << m_context->Error();
        // A static value that another test may have changed, so it is set to 1 before the engine
        // starts.
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context->InitEngine();
        m_display = new Zelk::Surface(m_context->Display());
        m_display->Clear(Zelk::Color(40, 48, 64));
    }

    // The default has no GL. A test that draws overrides this and calls Start(true) with the size
    // it needs.
    void SetUp() override { Start(false); }

    void TearDown() override
    {
        // The surface draws on the context's display, so it is released before the context. The
        // assets go before the engine shuts down as well.
        m_display = nullptr;
        Zelk::g_assetDict = nullptr;
        // Not set by this fixture; cleared in case a test installed its own texts.
        Zelk::g_textDict = nullptr;
        // The context is null for layout tests and after a set-up that failed early, so it is
        // checked first.
        if (m_context) m_context->ShutdownEngine();
        m_context.reset();
        Zelk::Vfs::Shutdown();
    }

    // The line height of the pixel font.
    static int LineHeight() { return 6; }

    // Declared first and so destroyed last: the folder outlives the members that may use its
    // files.
    TestSupport::ScopedTempDir m_dir;
    std::unique_ptr<TestSupport::GlTestContext> m_context;
    Zelk::SmartPtr<Zelk::Surface> m_display;
};

} // namespace UiTest

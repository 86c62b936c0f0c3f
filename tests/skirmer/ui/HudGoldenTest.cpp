// The heads-up display and the virtual pad over a small level backdrop,
// drawn from the built archive on a headless GL context: a level in
// adventure mode (with a combo running) and the village, each compared with
// a checked-in screenshot. TARNWICK_UPDATE_GOLDEN=1 writes them anew after
// an intended change of the art or the layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameStorage.h"
#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/ui/game/Hud.h"
#include "DailyQuests.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"

namespace {

using Skirmer::Ui::Hud;
using Skirmer::Ui::VirtualPad;

const int WIDTH = 800, HEIGHT = 450;
const int TOLERANCE = 8;
const int MAX_MISMATCHES = 300;

class HudGolden : public TestSupport::ArchiveScreenTest {
protected:
    HudGolden() : ArchiveScreenTest(WIDTH, HEIGHT) {}

    void SetUp() override
    {
        ArchiveScreenTest::SetUp();
        if (HasFatalFailure()) return;
        new Skirmer::Io::ProgressManager();
        Zelk::g_registry->SetFloat("/configuration/player-energy-max", 10.0f);
        m_daily.reset(new UiTest::DailyQuests());
        m_daily->SetCountdown(5 * 3600 + 12 * 60 + 40);
    }
    void TearDown() override
    {
        m_daily.reset();
        Skirmer::Io::ProgressManager::DeleteInstance();
        ArchiveScreenTest::TearDown();
    }

    // Grass tiles with a path across: something for the display to lie over.
    void DrawLevel()
    {
        m_screen->Clear(Zelk::Color(64, 120, 52));
        for (int y = 0; y < HEIGHT; y += 50)
            for (int x = (y / 50) % 2 * 50; x < WIDTH; x += 100)
                m_screen->FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 50),
                                   static_cast<float>(y + 50), Zelk::Color(74, 134, 60));
        m_screen->FillRect(0, 250, WIDTH, 300, Zelk::Color(170, 140, 96));
    }

    void Check(Hud& hud, VirtualPad& pad, const char* golden)
    {
        DrawLevel();
        pad.Render(m_screen.Get());
        hud.Render(*m_screen);
        Zelk::g_batcher->Flush();
        EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(UI_GOLDEN_DIR) + "/" + golden, TOLERANCE,
                                               MAX_MISMATCHES));
    }

    SkirmerTest::GameStorage m_storage;
    std::unique_ptr<UiTest::DailyQuests> m_daily;
};

TEST_F(HudGolden, AdventureAndVillage)
{
    Hud hud;
    VirtualPad pad(VirtualPad::MODE_EASY, VirtualPad::Area{ 0, 60, WIDTH, HEIGHT - 60 }, false);
    hud.SetHealthBar(0.7f, false);
    hud.SetExperienceBar(0.4f, false);
    hud.SetCounter(Hud::COUNTER_ENERGY, 8.0f, false, false);
    hud.SetCounter(Hud::COUNTER_CASH, 1250.0f, false, false);
    hud.SetCounter(Hud::COUNTER_GEMS, 35.0f, false, false);
    hud.SetCounter(Hud::COUNTER_LEVEL, 7.0f, false, false);
    hud.SetCombo(12);
    hud.Update(0.3f);
    Check(hud, pad, "hud_adventure.png");

    hud.SetCombo(0);
    hud.Update(0.3f);
    hud.SetMode(Hud::MODE_VILLAGE, false);
    hud.SetVillageButtonVisible(false);
    pad.SetMode(VirtualPad::MODE_FREE);
    Check(hud, pad, "hud_village.png");
}

} // namespace

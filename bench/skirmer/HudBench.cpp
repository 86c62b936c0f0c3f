// The heads-up display's frame: an idle frame (the daily countdown is set
// every frame) as the baseline, against a frame in which three counters
// count, pulse and re-format their texts while the combo counter swells; a
// menu opening and closing over a level (two mode changes); and the virtual
// pad taking one drag record with both observers listening.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "skirmer/common/ImageConstants.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/ui/UIImage.h"

namespace {

using Skirmer::Ui::Hud;
using Skirmer::Ui::VirtualPad;
using Zelk::SmartPtr;

// The new surface passes straight into the returned smart pointer, so no caller holds a bare one
// to delete.
SmartPtr<Zelk::Surface> Blank(int w, int h) { return new Zelk::Surface(new Zelk::MemPixelData(w, h, Zelk::RGBA8888)); }

// Stands in for the running game: its display is only a 1024 x 600 surface in memory, with no
// window behind it.
class App : public Zelk::AbstractApp {
public:
    App() : AbstractApp(0)
    {
        Zelk::Display* display = new Zelk::Display();
        display->m_surface = Blank(1024, 600);
        SetDisplay(display);
    }
};

// Every image the display and the pad ask for, 32 x 32, and a digit font;
// the daily quests as the game keeps them (the solver holding the bonus
// quest for finishing them all, the quest manager over it), whose countdown
// the HUD shows every frame.
struct Fixture {
    // As a member with an initializer, the application is built before the constructor's body runs
    // and released after the destructor's body, so it outlives everything set up below.
    SmartPtr<App> app = new App();

    Fixture()
    {
        // The registry comes before the solver and the quest manager and is cleared after both are
        // deleted, so neither runs without it.
        Zelk::g_registry = new Zelk::Registry;
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(
            "<missions><mission id='" + std::string(Skirmer::Logic::QuestManager::COMPLETE_ALL_DAILY) +
            "' type='dailyQuest'><info><briefing>b</briefing></info></mission></missions>"));
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        Skirmer::Logic::MissionSolver::Instance()->LoadFromXml(root);
        // Must follow the load: the bonus quest has to be in the solver when the daily quests are
        // refreshed.
        Skirmer::Logic::QuestManager::Instance()->UpdateDailyQuests();
        Zelk::g_assetDict = new Zelk::AssetDict();
        const char* images[] = {
            "ui/game/hud/frame_02.png@linear", "ui/game/hud/frame_03.png@linear", "ui/game/hud/fill_energy.png@linear",
            "ui/game/hud/fill_energy_bg.png@linear", "ui/game/hud/fill_exp.png@linear",
            "ui/game/hud/fill_exp_bg.png@linear", "ui/game/hud/level_up.png@linear", "ui/game/hud/chest_time.png@linear",
            "ui/game/menu/green_V.@linear", "ui/game/hud/crystal_free.png@linear",
            "ui/game/hud/village_button.png@linear", "ui/game/hud/village_button_push.png@linear",
            "ui/game/hud/anims/potion.xml@linear", "ui/game/hud/frame_01_fill.png@linear",
            "ui/game/hud/frame_01.png@linear", "ui/game/hud/button_plus.png@linear",
            "ui/game/hud/button_plus_push.png@linear", "ui/game/hud/icon_flash.png@linear",
            "ui/game/hud/icon_monet.png@linear", "ui/game/hud/icon_cristal.png@linear",
            "ui/game/hud/pause_button.png@linear", "ui/game/hud/pause_button_push.png@linear",
            "ui/game/hud/button_x.png@linear", "ui/game/hud/button_x_push.png@linear",
            "ui/game/hud/hits_couter.png@linear", Skirmer::ImageConstants::GAME_VPAD_HIT_PAD_BG,
            Skirmer::ImageConstants::GAME_VPAD_HIT_PAD_BTN, Skirmer::ImageConstants::GAME_VPAD_MOVE_PAD_BTN,
        };
        // Each name gets a surface of its own, even the potion animation's .xml name, so no file
        // has to be opened for it.
        for (const char* name : images) Zelk::g_assetDict->Insert(name, Blank(32, 32), true);
        // Three times the width of the 32-unit knob drawn over it, unlike the other pictures.
        Zelk::g_assetDict->Insert(Skirmer::ImageConstants::GAME_VPAD_MOVE_PAD_BG, Blank(96, 96), true);
        SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
        const std::string glyphs = "0123456789 /:";
        // The glyphs stand in one row, 8 wide and 16 high: '7' has index 7 and starts at x = 56.
        // The 14 characters take 112 of the image's 128 columns, so up to two more would fit
        // before it must grow.
        for (size_t i = 0; i < glyphs.size(); ++i)
            font->AddGlyph(static_cast<uint32_t>(glyphs[i]), Zelk::FontEx::Glyph{ static_cast<int32_t>(i) * 8, 0, 8, 16 });
        font->m_image = Blank(128, 16);
        // All four names share the one font object.
        for (const char* name : { "fonts/font_normal.xml@linear", "fonts/rgba/victory_numbers_green.xml@linear",
                                  "fonts/rgba/victory_numbers.xml@linear", "fonts/rgba/victory_numbers_red.xml@linear" })
            Zelk::g_assetDict->Insert(name, font, true);
    }
    // Tears down in dependency order: the quest manager goes before the solver it sits over, and
    // the registry last. A benchmark must declare its fixture before its Hud or pad, so that those
    // are destroyed first, while the dictionary still exists.
    ~Fixture()
    {
        Zelk::g_assetDict = nullptr;
        Skirmer::Logic::QuestManager::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Zelk::g_registry = nullptr;
    }
};

void BM_HudFrameIdle(benchmark::State& state)
{
    Fixture fixture;
    Hud hud;
    // No counter or combo is ever set here, so what is timed is the cost of a frame at rest, 0.025
    // s being 40 frames a second.
    for (auto _ : state) hud.Update(0.025f);
}
BENCHMARK(BM_HudFrameIdle);

void BM_HudFrameCounting(benchmark::State& state)
{
    Fixture fixture;
    Hud hud;
    float value = 0.0f;
    int frame = 0;
    for (auto _ : state) {
        // A new count starts before the last one ends, so every frame counts.
        if (frame++ % 40 == 0) {
            value += 125.0f;
            // Relies on the counter ids being consecutive from COUNTER_CASH to COUNTER_LEVEL.
            for (int i = Hud::COUNTER_CASH; i <= Hud::COUNTER_LEVEL; ++i) hud.SetCounter(i, value, true, true);
            hud.SetCombo(2 + frame % 20);
        }
        hud.Update(0.025f);
    }
}
BENCHMARK(BM_HudFrameCounting);

void BM_HudMenuOverLevel(benchmark::State& state)
{
    Fixture fixture;
    Hud hud;
    // Each pass ends in adventure mode, so the next pass's switch to the menu is a real change
    // again. The reported time covers the pair, not one switch.
    for (auto _ : state) {
        hud.SetMode(Hud::MODE_MENU, false);
        hud.SetMode(Hud::MODE_ADVENTURE, false);
    }
}
BENCHMARK(BM_HudMenuOverLevel);

// Does no work of its own; DoNotOptimize only keeps the compiler from discarding the values it
// receives.
class Sink : public VirtualPad::Observer {
public:
    void OnPadMoved(int, const VirtualPad::Vec2& v, bool pressed) override
    {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(pressed);
    }
};

void BM_PadDragRecord(benchmark::State& state)
{
    Fixture fixture;
    VirtualPad pad(VirtualPad::MODE_EASY, VirtualPad::Area{ 0, 60, 1024, 540 }, false);
    Sink stick, button;
    pad.SetObserver(0, &button, false);
    pad.SetObserver(1, &stick, false);
    // The origin is the knob picture's corner, so adding 16, half of its 32, puts the touch in its
    // middle.
    ZelkExt::UIPoint centre = pad.GetKnobImage(1)->GetScreenOrigin();
    // The press comes before the timed loop, so that each record inside it continues a drag
    // already begun.
    pad.OnEvent(Skirmer::Io::TouchEvent{ 0, centre.x + 16, centre.y + 16, 0 });
    int step = 0;
    for (auto _ : state) {
        // The offset runs 1, 2, up to 29, then back to 0, so no two successive records carry the
        // same position.
        step = (step + 1) % 30;
        benchmark::DoNotOptimize(pad.OnEvent(Skirmer::Io::TouchEvent{ 2, centre.x + 16 + step, centre.y + 16, 0 }));
    }
    // The sinks are declared after the pad and so destroyed before it; detaching them keeps the
    // pad from holding pointers to dead observers while it is destroyed.
    pad.SetObserver(0, nullptr, false);
    pad.SetObserver(1, nullptr, false);
}
BENCHMARK(BM_PadDragRecord);

} // namespace

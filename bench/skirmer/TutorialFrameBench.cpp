// A tutorial step's frame: a narrator step holding its panel (the root's
// update only) as the baseline, against the controls step's frame, in which
// both thumbs move (two eased glides, the tap flash's fade) over the same
// kind of widget tree.
#include <benchmark/benchmark.h>

#include <string>

#include "skirmer/game_states/tutorial_states/TutorialNarratorSteps.h"
#include "skirmer/game_states/tutorial_states/TutorialStateControls.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"

namespace {

using Zelk::SmartPtr;

SmartPtr<Zelk::Surface> Blank(int w, int h) { return new Zelk::Surface(new Zelk::MemPixelData(w, h, Zelk::RGBA8888)); }

class App : public Zelk::AbstractApp {
public:
    App() : AbstractApp(0)
    {
        Zelk::Display* display = new Zelk::Display();
        display->m_surface = Blank(1024, 600);
        SetDisplay(display);
    }
};

// The tutorial's pictures, 64 x 48, and a font of the letters its texts use.
struct Fixture {
    SmartPtr<App> app = new App();
    Skirmer::TutorialState::TutorialMachine machine{-1};

    Fixture()
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        for (const char* name : { "ui/game/menu/girl.png@linear", "ui/buttons/button_green.png@linear",
                                  "ui/buttons/button_green_push.png@linear", "ui/game/menu/finger.png@linear",
                                  "ui/game/menu/finger_tap.png@linear", "ui/game/store/corner_middle.png@linear" })
            Zelk::g_assetDict->Insert(name, Blank(64, 48), true);
        SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
        const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz ";
        for (size_t i = 0; i < glyphs.size(); ++i)
            font->AddGlyph(static_cast<uint32_t>(glyphs[i]), Zelk::FontEx::Glyph{ static_cast<int32_t>(i % 16) * 8, 0, 8, 16 });
        font->m_image = Blank(128, 16);
        for (const char* name : { "fonts/font_normal.xml@linear", "fonts/rgba/font_outline.xml@linear" })
            Zelk::g_assetDict->Insert(name, font, true);
    }
    ~Fixture() { Zelk::g_assetDict = nullptr; }
};

void BM_NarratorStepFrame(benchmark::State& state)
{
    Fixture fixture;
    Skirmer::TutorialStateCaptainMsg step;
    step.OnEnter(nullptr, fixture.machine, -1);
    for (auto _ : state) step.Update(nullptr, fixture.machine, 25);
    step.OnExit(nullptr, fixture.machine, -1);
}
BENCHMARK(BM_NarratorStepFrame);

void BM_ControlsStepFrame(benchmark::State& state)
{
    Fixture fixture;
    Skirmer::TutorialStateControls step;
    step.GetRandom().Seed(7);
    step.OnEnter(nullptr, fixture.machine, -1);
    for (auto _ : state) step.Update(nullptr, fixture.machine, 25);
    step.OnExit(nullptr, fixture.machine, -1);
}
BENCHMARK(BM_ControlsStepFrame);

} // namespace

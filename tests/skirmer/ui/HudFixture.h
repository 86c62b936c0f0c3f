/*
 * Sets up what a Hud needs before a test builds one, and lets the test press its widgets and read
 * back what it sent. The members come up first, then the constructor body adds the images, the
 * fonts and the singletons, and last the event log; the destructor takes the log and the
 * singletons down in the opposite order. The finders begin at widgets the Hud hands out, the pause
 * button or a counter panel, and walk the widget tree from there. They therefore rely on how the
 * tree is nested and ordered, and a change of the Hud's layout can require a change here.
 */
#pragma once
// A heads-up display's world for tests: a 1024 x 600 display, blank images
// and digit fonts under the display's asset names, the game-event and touch
// dispatchers with a recorder of the events sent, and the energy maximum in
// the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "UiTestSupport.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/TouchEvent.h"
#include "FakeHudLinks.h"
#include "WidgetTree.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/base/Registry.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIComponent.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace UiTest {

// An application with a display over a plain memory surface, so code that asks for the screen gets
// a size without a window.
class ScreenApp : public Zelk::AbstractApp {
public:
    ScreenApp(int width, int height) : AbstractApp(0)
    {
        Zelk::Display* display = new Zelk::Display();
        // The surface goes in before the display is handed over, so the application does not hold
        // a display without one.
        display->m_surface = MakeSurface(width, height);
        SetDisplay(display);
    }
};

class EventLog : public Skirmer::Io::GameEventHandler {
public:
    EventLog() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        // The value is cut to a whole number, so type 3 with value 2.7 is written "3:2". Tests
        // cannot tell fractions apart here.
        events.push_back(std::to_string(e.type) + ":" + std::to_string(static_cast<int>(e.value)));
        return true;
    }
    // In order of arrival. Nothing here empties it, so a test interested only in later events has
    // to clear it itself.
    std::vector<std::string> events;
};

class HudFixture : public ::testing::Test {
protected:
    HudFixture() : m_app(new ScreenApp(1024, 600))
    {
        // Each entry is registered under its exact name, suffix included. A picture newly used by
        // the display needs an entry here too.
        const struct {
            const char* name;
            int w, h;
        } images[] = {
            { "ui/game/hud/frame_02.png@linear", 80, 80 },
            { "ui/game/hud/frame_03.png@linear", 160, 40 },
            { "ui/game/hud/fill_energy.png@linear", 8, 16 },
            { "ui/game/hud/fill_energy_bg.png@linear", 8, 16 },
            { "ui/game/hud/fill_exp.png@linear", 8, 8 },
            { "ui/game/hud/fill_exp_bg.png@linear", 8, 8 },
            { "ui/game/hud/level_up.png@linear", 32, 32 },
            { "ui/game/hud/chest_time.png@linear", 48, 48 },
            { "ui/game/menu/green_V.@linear", 16, 16 },
            { "ui/game/hud/crystal_free.png@linear", 48, 48 },
            { "ui/game/hud/village_button.png@linear", 48, 48 },
            { "ui/game/hud/village_button_push.png@linear", 48, 48 },
            { "ui/game/hud/anims/potion.xml@linear", 24, 24 },
            { "ui/game/hud/frame_01_fill.png@linear", 120, 40 },
            { "ui/game/hud/frame_01.png@linear", 120, 40 },
            { "ui/game/hud/button_plus.png@linear", 32, 32 },
            { "ui/game/hud/button_plus_push.png@linear", 32, 32 },
            { "ui/game/hud/icon_flash.png@linear", 32, 32 },
            { "ui/game/hud/icon_monet.png@linear", 32, 32 },
            { "ui/game/hud/icon_cristal.png@linear", 32, 32 },
            { "ui/game/hud/pause_button.png@linear", 56, 56 },
            { "ui/game/hud/pause_button_push.png@linear", 56, 56 },
            { "ui/game/hud/button_x.png@linear", 56, 56 },
            { "ui/game/hud/button_x_push.png@linear", 56, 56 },
            { "ui/game/hud/hits_couter.png@linear", 96, 48 },
        };
        for (const auto& i : images) m_assets.Image(i.name, i.w, i.h);
        for (const char* font : { "fonts/font_normal.xml@linear", "fonts/rgba/victory_numbers_green.xml@linear",
                                  "fonts/rgba/victory_numbers.xml@linear", "fonts/rgba/victory_numbers_red.xml@linear" })
            m_assets.Font(font);
        new Skirmer::Io::GameEventDispatcher();
        new Skirmer::Io::TouchEventDispatcher();
        new Skirmer::Io::ProgressManager();
        // Written before any test body runs, so a Hud built there finds the maximum already set.
        Zelk::g_registry->SetFloat("/configuration/player-energy-max", 10.0f);
        // Created after the dispatchers, since it is a handler of game events, and for the same
        // reason deleted before them.
        m_log = new EventLog();
    }
    ~HudFixture() override
    {
        delete m_log;
        Skirmer::Io::ProgressManager::DeleteInstance();
        Skirmer::Io::TouchEventDispatcher::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }

    // A touch going down (and, with up, coming up) at the widget's centre.
    static Skirmer::Io::TouchEvent At(int type, const ZelkExt::UIComponent* w)
    {
        // The screen origin already includes the parents' positions, so nested widgets work too. A
        // 56 x 56 button at (100, 50) is touched at (128, 78).
        ZelkExt::UIPoint o = w->GetScreenOrigin();
        return Skirmer::Io::TouchEvent{ type, o.x + w->GetWidth() / 2, o.y + w->GetHeight() / 2, 0 };
    }

    // The display's widgets found through its tree, from the widgets it
    // names. Its root, which every widget leads up to.
    static ZelkExt::UIContainer* HudRoot(const Skirmer::Ui::Hud& hud)
    {
        ZelkExt::UIComponent* top = hud.GetButton(Skirmer::Ui::Hud::BUTTON_PAUSE);
        while (top->GetParent()) top = top->GetParent();
        // Null if the topmost widget is not a container; the finders below use the result
        // unchecked.
        return dynamic_cast<ZelkExt::UIContainer*>(top);
    }
    // The combo counter's labels, one a tier: the labels standing straight
    // in a group at the root.
    static std::vector<ZelkExt::UILabel*> ComboLabels(const Skirmer::Ui::Hud& hud)
    {
        // Only labels exactly two levels below the root are taken, in tree order. Labels nested
        // deeper, or placed directly at the root, are passed over, while one put straight into
        // another top group would be counted as a tier.
        std::vector<ZelkExt::UILabel*> labels;
        for (ZelkExt::UIComponent* group : HudRoot(hud)->GetChildren())
            if (const auto* box = dynamic_cast<const ZelkExt::UIContainer*>(group))
                for (ZelkExt::UIComponent* child : box->GetChildren())
                    if (auto* label = dynamic_cast<ZelkExt::UILabel*>(child)) labels.push_back(label);
        return labels;
    }
    // The health bar over the experience bar beside the portrait.
    static ZelkExt::UIProgressBar* HudBar(const Skirmer::Ui::Hud& hud, bool health)
    {
        const std::vector<ZelkExt::UIProgressBar*> bars = FindAll<ZelkExt::UIProgressBar>(HudRoot(hud));
        // This expectation does not stop the test, so the next line checks the count again and
        // returns null rather than index past the end. The health bar is told from the experience
        // bar only by coming first in the tree.
        EXPECT_EQ(bars.size(), 2u);
        return bars.size() == 2 ? bars[health ? 0 : 1] : nullptr;
    }
    // A counter's figure, and its fill under the frame.
    static ZelkExt::UILabel* CounterLabel(const Skirmer::Ui::Hud& hud, int counter)
    {
        return FindOnly<ZelkExt::UILabel>(hud.GetCounterPanel(counter));
    }
    static ZelkExt::UIImage* CounterFill(const Skirmer::Ui::Hud& hud, int counter)
    {
        // The first image found in the panel is taken as the fill, so a picture put ahead of it
        // would be returned instead. A panel without images gives null.
        const std::vector<ZelkExt::UIImage*> images = FindAll<ZelkExt::UIImage>(hud.GetCounterPanel(counter));
        return images.empty() ? nullptr : images.front();
    }
    // The picture standing beside a button in its group.
    static ZelkExt::UIImage* PictureBeside(const ZelkExt::UIComponent* button)
    {
        // Looks only at the direct children of the button's parent. With several images the last
        // one wins, and with none the result is null. The button must have a parent.
        ZelkExt::UIImage* picture = nullptr;
        for (ZelkExt::UIComponent* child : button->GetParent()->GetChildren())
            if (auto* image = dynamic_cast<ZelkExt::UIImage*>(child)) picture = image;
        return picture;
    }

    // Members are built in this order and destroyed in reverse after the destructor body, so the
    // storage outlasts the rest.
    SkirmerTest::GameStorage m_storage;
    Zelk::SmartPtr<ScreenApp> m_app;
    Assets m_assets;
    // Owned by the fixture through new and delete, because its life must lie inside that of the
    // dispatcher, which the constructor body creates.
    EventLog* m_log;
    // Installed before the constructor body and kept through the whole test; store calls are read
    // from its links.
    ScopedFakeHudLinks m_hud;
};

} // namespace UiTest

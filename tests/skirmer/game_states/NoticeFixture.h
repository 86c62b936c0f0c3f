#pragma once
// The notice screens' world for tests: a 1024 x 600 display, the menu fonts
// with a glyph 8 x 16 for every printable ASCII character, blank images of
// known sizes, the game storage (registry, data and save folders) with the
// save manager, the touch and game-event dispatchers with a log of the
// events sent, the game's clock fixed, and a game-state machine to push
// screens on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "HudFixture.h"
#include "ScreenFixtureSupport.h"
#include "UiTestSupport.h"
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/SaveManager.h"
#include "support/GameClockScope.h"
#include "zelk/graphics/text/FontEx.h"

namespace NoticeTest {

using ScreenTest::AsciiFont;
using ScreenTest::GLYPH_HEIGHT;
using ScreenTest::GLYPH_WIDTH;

// Every pop event's value, and the other events' types.
class Events : public Skirmer::Io::GameEventHandler {
public:
    Events() : GameEventHandler(true) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        lines.push_back(std::to_string(e.type) + (e.type == 8 ? ":" + std::to_string(e.value) : std::string()));
        return true;
    }
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
    std::vector<std::string> lines;
};

class NoticeFixture : public ::testing::Test {
protected:
    NoticeFixture() : m_app(new UiTest::ScreenApp(1024, 600)), m_machine(-1)
    {
        for (const char* font : {"fonts/font_big.xml@linear", "fonts/font_normal.xml@linear",
                                 "fonts/rgba/font_outline.xml@linear", "fonts/rgba/victory_small.xml@linear"})
            AsciiFont(font);
        const struct {
            const char* name;
            int w, h;
        } images[] = {
            {"ui/buttons/button_red.png@linear", 80, 24},       {"ui/buttons/button_red_push.png@linear", 80, 24},
            {"ui/buttons/button_green.png@linear", 80, 30},     {"ui/buttons/button_green_push.png@linear", 80, 30},
            {"ui/game/menu/separator_long.png@linear", 300, 8}, {"ui/game/menu/victory_icon.png@linear", 40, 40},
            {"ui/game/menu/oldhag_avatar.png@linear", 90, 120}, {"ui/game/menu/trainer_avatar.png@linear", 90, 120},
        };
        for (const auto& i : images) m_assets.Image(i.name, i.w, i.h);
        new Skirmer::Io::GameEventDispatcher();
        new Skirmer::Io::TouchEventDispatcher();
        new Skirmer::Io::SaveManager();
        m_events = new Events();
    }
    ~NoticeFixture() override
    {
        std::vector<int> ids;
        for (const auto& entry : m_machine.GetRegistry()) ids.push_back(entry.first);
        for (int id : ids) m_machine.Unregister(id);
        delete m_events;
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::Io::TouchEventDispatcher::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }

    // One frame as the game runs it: touches first, then the machine.
    void Frame(int dt = 25)
    {
        Skirmer::Io::TouchEventDispatcher::Instance()->Flush();
        m_machine.Update(nullptr, dt);
    }
    // A press and release at the widget's centre, delivered next frame.
    static void Tap(const ZelkExt::UIComponent* w) { ScreenTest::Tap(w); }
    // The game state's answer to a pop event.
    void PopOnEvent()
    {
        for (const std::string& line : m_events->lines)
            if (line.compare(0, 2, "8:") == 0) m_machine.RequestPop(m_machine.GetCurrentId());
        m_events->lines.clear();
    }
    bool Saved(const char* file) const { return !TestSupport::ReadFileBytes(m_storage.SavePath(file)).empty(); }

    TestSupport::GameClockScope m_clock{1800000000};
    SkirmerTest::GameStorage m_storage;
    Zelk::SmartPtr<UiTest::ScreenApp> m_app;
    UiTest::Assets m_assets;
    Skirmer::GameStateMachine m_machine;
    Events* m_events;
};

} // namespace NoticeTest

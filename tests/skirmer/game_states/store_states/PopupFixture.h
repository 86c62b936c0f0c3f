#pragma once
// The popup screens' world for tests: a 1024 x 600 display, the popup fonts
// with a glyph 8 x 16 for every printable ASCII character (so texts measure
// 8 pixels a character), flat button images, the touch and game-event
// dispatchers and a game-state machine to push screens on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "HudFixture.h"
#include "ScreenFixtureSupport.h"
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "zelk/graphics/text/FontEx.h"

namespace StoreTest {

using ScreenTest::AsciiFont;
using ScreenTest::GLYPH_HEIGHT;
using ScreenTest::GLYPH_WIDTH;

class PopupFixture : public ::testing::Test {
protected:
    PopupFixture() : m_app(new UiTest::ScreenApp(1024, 600)), m_machine(-1)
    {
        for (const char* font : {"fonts/font_big.xml@linear", "fonts/font_normal.xml@linear",
                                 "fonts/rgba/font_outline.xml@linear"})
            AsciiFont(font);
        new Skirmer::Io::GameEventDispatcher();
        new Skirmer::Io::TouchEventDispatcher();
    }
    ~PopupFixture() override
    {
        UnregisterAll();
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
    // Deletes every registered screen (the machine does not own them).
    void UnregisterAll()
    {
        std::vector<int> ids;
        for (const auto& entry : m_machine.GetRegistry()) ids.push_back(entry.first);
        for (int id : ids) m_machine.Unregister(id);
    }
    size_t TouchHandlers() const { return Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers().size(); }

    Zelk::SmartPtr<UiTest::ScreenApp> m_app;
    UiTest::Assets m_assets;
    Skirmer::GameStateMachine m_machine;
};

} // namespace StoreTest

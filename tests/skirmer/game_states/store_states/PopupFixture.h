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
#include "skirmer/game_states/GameState.h"
#include "skirmer/io/EventDispatchers.h"
#include "zelk/graphics/text/FontEx.h"

namespace StoreTest {

const int GLYPH_WIDTH = 8;
const int GLYPH_HEIGHT = 16;

inline void AsciiFont(const char* name)
{
    Zelk::SmartPtr<Zelk::FontEx> font = new Zelk::FontEx();
    for (uint32_t c = 32; c < 127; ++c)
        font->AddGlyph(c, Zelk::FontEx::Glyph{static_cast<int>(c - 32) * GLYPH_WIDTH, 0, GLYPH_WIDTH, GLYPH_HEIGHT});
    font->m_image = UiTest::MakeSurface(95 * GLYPH_WIDTH, GLYPH_HEIGHT);
    Zelk::g_assetDict->Insert(name, font, true);
}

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
    static void Tap(const ZelkExt::UIComponent* w)
    {
        const ZelkExt::UIPoint o = w->GetScreenOrigin();
        const int x = o.x + w->GetWidth() / 2, y = o.y + w->GetHeight() / 2;
        Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchDown(x, y, 0);
        Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchUp(x, y, 0);
    }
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

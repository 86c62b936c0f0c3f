// The two confirmations over the play screen: returning to the village
// (yes pops and returns, no and the back key only pop; a press that leaves
// the button still counts) and quitting (no pops, yes saves the three
// branches unless saving is off, and asks the application to quit).
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "WidgetTree.h"
#include "skirmer/game_states/GameStateQuit.h"
#include "skirmer/game_states/GameStateReturn.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::Io::TouchEvent;
typedef std::vector<std::string> Lines;

// Counts the quit requests instead of ending anything, so one test can press yes twice and go on
// checking.
class QuitApp : public UiTest::ScreenApp {
public:
    QuitApp() : ScreenApp(1024, 600) {}
    void Quit() override { ++quits; }
    int quits = 0;
};

// gtest builds a fresh fixture for each test, so the save manager is created and deleted around
// each one, and the images and fonts are registered before a test body first enters its screen.
class ConfirmScreensTest : public UiTest::HudFixture {
protected:
    ConfirmScreensTest() : m_machine(-1)
    {
        // The pointer is not kept here: the tests reach the manager through Instance(), and the
        // destructor must end it with DeleteInstance().
        new Skirmer::Io::SaveManager();
        for (const char* button : {"ui/buttons/button_green.png@linear", "ui/buttons/button_green_push.png@linear",
                                   "ui/buttons/button_red.png@linear", "ui/buttons/button_red_push.png@linear"})
            m_assets.Image(button, 168, 64);
        for (const char* font : {"fonts/font_big.xml@linear", "fonts/rgba/font_outline.xml@linear"})
            m_assets.Font(font);
    }
    ~ConfirmScreensTest() override { Skirmer::Io::SaveManager::DeleteInstance(); }

    // A press on the widget released at (x, y) (the widget's centre when
    // x is negative).
    template <class Screen>
    void Press(Screen& screen, const ZelkExt::UIComponent* widget, int x = -1, int y = -1)
    {
        const TouchEvent down = At(TouchEvent::DOWN, widget);
        // A fatal assertion in a helper leaves only the helper: when the press is refused, no
        // release is sent, but the calling test still runs on to its own checks.
        ASSERT_TRUE(screen.OnEvent(down));
        TouchEvent up = down;
        up.type = TouchEvent::UP;
        // Only x decides. The return test passes (-1, 5) for a release on the button, and that 5
        // is ignored; with (5, 5) the finger first moves there and is then lifted there.
        if (x >= 0) {
            up.x = x;
            up.y = y;
            screen.OnEvent(TouchEvent{TouchEvent::MOVE, x, y, 0});
        }
        screen.OnEvent(up);
    }

    Skirmer::GameStateMachine m_machine;
};

TEST_F(ConfirmScreensTest, ReturnAsksBeforeLeavingTheAdventure)
{
    Skirmer::GameStateReturn screen;
    const struct {
        const char* name;
        bool yes;
        bool outside; // released away from the button
        bool backKey;
        Lines events;
    } cases[] = {
        {"yes", true, false, false, {"8:0", "4:0"}},
        {"yes released outside", true, true, false, {"8:0", "4:0"}},
        {"no", false, false, false, {"8:0"}},
        {"back key", false, false, true, {"8:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen object serves all four cases, so from the second case on this also tests
        // entering again after an exit.
        screen.OnEnter(nullptr, m_machine, 1);
        ASSERT_TRUE(screen.GetRoot());
        // Drops whatever entering logged, so the comparison below sees only what the press or the
        // back key caused.
        m_log->events.clear();
        const char* caption = c.yes ? "IDS_RETURN_TO_VILLAGE_BUTTON_YES" : "IDS_RETURN_TO_VILLAGE_BUTTON_NO";
        if (c.backKey) screen.OnBackKey();
        else Press(screen, UiTest::FindButton(screen.GetRoot(), caption), c.outside ? 5 : -1, 5);
        // The order counts too: for yes, 8:0 must come before 4:0, each exactly once.
        EXPECT_EQ(m_log->events, c.events);
        screen.OnExit(nullptr, m_machine, 1);
        EXPECT_FALSE(screen.GetRoot()) << "the popup is rebuilt on every entry";
        EXPECT_FALSE(screen.OnEvent(TouchEvent{TouchEvent::DOWN, 1, 1, 0}));
    }
}

TEST_F(ConfirmScreensTest, QuitSavesEverythingAndQuitsOrJustCloses)
{
    QuitApp app;
    Skirmer::GameStateQuit screen;
    screen.OnEnter(nullptr, m_machine, 1);
    ZelkExt::UIGrid* root = screen.GetRoot();
    ASSERT_TRUE(root);

    Press(screen, UiTest::FindButton(root, "IDS_BUTTON_NO"), 900, 20);
    EXPECT_EQ(m_log->events, Lines{"8:1"}) << "a press that starts on no closes, wherever it ends";
    screen.OnBackKey();
    // The log is not cleared in between: the first entry is from the no button, the second from
    // the back key.
    EXPECT_EQ(m_log->events, (Lines{"8:1", "8:1"}));
    screen.OnExit(nullptr, m_machine, 1);
    screen.OnEnter(nullptr, m_machine, 1);
    // The presses below still search through this pointer, so they depend on the popup surviving
    // the exit.
    EXPECT_EQ(screen.GetRoot(), root) << "built once";

    // During the tutorial nothing is written, and the game quits anyway.
    const std::string progress = m_storage.SavePath("progress.xml");
    Skirmer::Io::SaveManager::Instance()->SetSaveEnabled(false);
    // One key in each of the three branches, so each has a value to write once saving is on.
    for (const char* key : {"/progress/map/bossfight/boss_idx", "/settings/sound/volume", "/missions/Primary/count"})
        Zelk::g_registry->SetInt(key, 2);
    Press(screen, UiTest::FindButton(root, "IDS_BUTTON_YES"));
    EXPECT_EQ(app.quits, 1);
    EXPECT_TRUE(TestSupport::ReadFileText(progress).empty());

    Skirmer::Io::SaveManager::Instance()->SetSaveEnabled(true);
    // The screen was not left after the first yes, so the same button has to work again, and the
    // count goes from 1 to 2.
    Press(screen, UiTest::FindButton(root, "IDS_BUTTON_YES"));
    EXPECT_EQ(app.quits, 2);
    for (const char* name : {"progress.xml", "settings.xml", "missions.xml"})
        EXPECT_FALSE(TestSupport::ReadFileText(m_storage.SavePath(name)).empty()) << name;
    screen.OnExit(nullptr, m_machine, 1);
}

} // namespace

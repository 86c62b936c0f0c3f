// The pause menu: the volume steps and their limits, the three mode rows
// cycling through 0..2 (the pad's mode applied to the play screen's pad,
// weather and daylight stored), a damaged mode shown clamped, the tabs, the
// back buttons and back key saving the settings before the pop, and the
// quests tab's rows.
#include <gtest/gtest.h>

#include "CaptainQuests.h"
#include "HudFixture.h"
#include "skirmer/game_states/GameStatePause.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/QuestPanel.h"
#include "skirmer/world/WorldMap.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"
#include "zelk_ext/uix/UIXImageButton.h"

namespace {

using Skirmer::GameStatePause;
using Skirmer::Io::TouchEvent;
typedef std::vector<std::string> Lines;

// Drives a pause menu held as a plain member: tests call its OnEnter, OnEvent, Update and OnExit
// directly, and the machine holds the play screen only. What the menu does is read back from three
// places: its widget tree, the registry and the event log. A test pairs each Open with an OnExit,
// because the fixture's destructor leaves only the play screen.
class GameStatePauseTest : public UiTest::HudFixture {
protected:
    GameStatePauseTest() : m_machine(-1)
    {
        // The results of these bare new expressions are dropped on purpose: each object is reached
        // through its class's Instance and freed by DeleteInstance in the destructor.
        new Skirmer::Scene::Director();
        (new Skirmer::World::WorldMap())->Reset();
        new Skirmer::Io::SaveManager();
        for (const char* image :
             {"ui/game/menu/button_minus.png@linear", "ui/game/menu/button_minus_push.png@linear",
              "ui/game/menu/button_plus.png@linear", "ui/game/menu/button_plus_push.png@linear",
              "ui/game/menu/button_change.png@linear", "ui/game/menu/button_change_push.png@linear",
              "ui/game/hud/quest_button.png@linear", "ui/game/hud/settings_button.png@linear",
              "ui/game/hud/help_button.png@linear", "ui/game/hud/about_button.png@linear",
              "ui/buttons/button_red.png@linear", "ui/game/menu/frame_music_sound.png@linear"})
            m_assets.Image(image, 40, 32);
        m_assets.Font("fonts/font_big.xml@linear");
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
        // The menu changes the mode of this screen's pad, so the play screen is registered and
        // entered before a test can open the menu.
        m_play = new Skirmer::GameStatePlay();
        m_machine.Register(1, m_play);
        m_play->OnEnter(nullptr, m_machine, 0);
        // Entering the play screen may log events of its own; a test should see just those it
        // causes.
        m_log->events.clear();
    }
    ~GameStatePauseTest() override
    {
        // The play screen leaves first, while the world, the director and the level statistics
        // still exist. Leaving a level records its statistics, so LevelStats goes last.
        m_play->OnExit(nullptr, m_machine, 0);
        m_machine.Unregister(1);
        // The quests tab makes the quest manager on first use.
        CaptainQuests::Unload();
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
    }

    // Sends the press and the release at the same widget straight to the menu. A null widget fails
    // the test and ends this helper, but the calling test carries on after it.
    void Click(ZelkExt::UIComponent* widget)
    {
        ASSERT_TRUE(widget);
        m_pause.OnEvent(At(TouchEvent::DOWN, widget));
        m_pause.OnEvent(At(TouchEvent::UP, widget));
    }
    void Open() { m_pause.OnEnter(nullptr, m_machine, 1); }
    // Clicks are aimed at a widget, so a test that goes on to use the new panel needs it to have
    // come to rest; one long update takes care of that.
    void ShowTab(int panel)
    {
        Click(m_pause.GetTab(panel));
        m_pause.Update(nullptr, m_machine, 2000); // the slide ends
    }
    // The menu's widgets found in its tree: the four panels stand first in
    // the root, the tab group after them. Each option row reads caption,
    // lower button, its middle (the volume's bar or the mode's values
    // stacked in one place), raise button.
    ZelkExt::UIContainer* Panel(int panel) const
    {
        // The PANEL_ constants double as child indexes here, so reordering the root's first
        // children breaks this lookup. An index past the end throws, and a child that is no
        // container gives null.
        return dynamic_cast<ZelkExt::UIContainer*>(m_pause.GetRoot()->GetChildren().at(panel));
    }
    Skirmer::Ui::PanelSwitch* Tabs() const
    {
        return UiTest::FindOnly<Skirmer::Ui::PanelSwitch>(m_pause.GetRoot());
    }
    // Rows count from the top of the options: 0 is music, 1 is sound, and the mode rows follow
    // from 2. The line is found as the parent of its lower button, and its middle is the third
    // child.
    ZelkExt::UIContainer* Middle(int row) const
    {
        const ZelkExt::UIContainer* line = m_pause.GetOptionButton(row, 0)->GetParent();
        return dynamic_cast<ZelkExt::UIContainer*>(line->GetChildren().at(2));
    }
    ZelkExt::UIProgressBar* VolumeBar(bool sound) const
    {
        return UiTest::FindOnly<ZelkExt::UIProgressBar>(Middle(sound ? 1 : 0));
    }
    // A panel's one captioned button.
    ZelkExt::UIComponent* BackButton(int panel) const
    {
        return UiTest::FindOnly<ZelkExt::UIXImageLabelButton>(Panel(panel));
    }
    // Takes a ROW_ constant, which counts from the first mode row, hence the 2 added. Gives the
    // one visible value's index, -1 when none is visible and -2 when several are: with 0 and 2
    // visible, shown goes from -1 to 0 and then to -2, where it stays.
    int ShownMode(int row)
    {
        const std::vector<ZelkExt::UIComponent*>& values = Middle(2 + row)->GetChildren();
        EXPECT_EQ(values.size(), 3u);
        int shown = -1;
        for (int mode = 0; mode < static_cast<int>(values.size()); ++mode)
            if (values[mode]->IsVisible()) shown = shown == -1 ? mode : -2;
        return shown;
    }

    Skirmer::GameStateMachine m_machine;
    Skirmer::GameStatePlay* m_play;
    // Built before the constructor's body makes the singletons and destroyed after the
    // destructor's body has deleted them.
    GameStatePause m_pause;
};

TEST_F(GameStatePauseTest, VolumeButtonsStepWithinZeroAndOne)
{
    // Direction 0 lowers and 1 raises, by 0.05 a click. From 0.02 a step down would give -0.03 and
    // is held at 0; from 0.98 a step up would give 1.03 and is held at 1.
    const struct {
        bool sound;
        float start;
        int direction;
        float stored;
    } cases[] = {{false, 0.02f, 0, 0.0f}, {false, 0.98f, 1, 1.0f}, {true, 0.5f, 0, 0.45f}, {true, 0.5f, 1, 0.55f}};
    for (const auto& c : cases) {
        const char* key = c.sound ? "/settings/soundVolume" : "/settings/musicVolume";
        SCOPED_TRACE(std::string(key) + " " + std::to_string(c.start));
        // Stored before the menu opens, since the bar is first checked against the stored value
        // with no click made.
        Zelk::g_registry->SetFloat(key, c.start);
        Open();
        EXPECT_FLOAT_EQ(VolumeBar(c.sound)->GetProgress(), c.start);
        ShowTab(GameStatePause::PANEL_OPTIONS);
        Click(m_pause.GetOptionButton(c.sound ? 1 : 0, c.direction));
        EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue(key), c.stored);
        EXPECT_FLOAT_EQ(VolumeBar(c.sound)->GetProgress(), c.stored);
        m_pause.OnExit(nullptr, m_machine, 1);
    }
}

TEST_F(GameStatePauseTest, ModeRowsCycleAndThePadTakesItsModeAtOnce)
{
    Zelk::g_registry->SetInt("/settings/weatherMode", 2);
    Zelk::g_registry->SetInt("/settings/daylightMode", 7); // damaged
    // The pad row is seeded through the pad itself, the other two through the registry.
    m_play->GetPad()->SetMode(0);
    Open();
    EXPECT_EQ(ShownMode(GameStatePause::ROW_PAD), 0);
    EXPECT_EQ(ShownMode(GameStatePause::ROW_WEATHER), 2);
    EXPECT_EQ(ShownMode(GameStatePause::ROW_DAYLIGHT), 2) << "shown clamped";
    ShowTab(GameStatePause::PANEL_OPTIONS);

    const struct {
        int row, direction, mode;
        const char* key;
    } steps[] = {
        {GameStatePause::ROW_PAD, 0, 2, "/settings/vpadMode"},
        {GameStatePause::ROW_PAD, 1, 0, "/settings/vpadMode"},
        {GameStatePause::ROW_PAD, 1, 1, "/settings/vpadMode"},
        {GameStatePause::ROW_WEATHER, 1, 0, "/settings/weatherMode"},
        {GameStatePause::ROW_DAYLIGHT, 1, 0, "/settings/daylightMode"},
        {GameStatePause::ROW_DAYLIGHT, 0, 2, "/settings/daylightMode"},
    };
    // The steps build on each other. The pad goes 0, 2, 0, 1, wrapping at both ends. Daylight
    // shows that stepping starts from the clamped 2 and not the stored 7: raising 2 wraps to 0,
    // whereas 7 + 1 taken modulo 3 would give 2.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + std::to_string(s.mode));
        Click(m_pause.GetOptionButton(2 + s.row, s.direction));
        EXPECT_EQ(ShownMode(s.row), s.mode);
        EXPECT_EQ(Zelk::g_registry->GetIntValue(s.key), s.mode);
        if (s.row == GameStatePause::ROW_PAD) {
            EXPECT_EQ(m_play->GetPad()->GetMode(), s.mode);
        }
    }
    m_pause.OnExit(nullptr, m_machine, 1);
}

// The weather and daylight managers store a changed mode and apply it; the
// settings file is written once, when the menu closes.
TEST_F(GameStatePauseTest, ModeChangesReachTheSettingsFileWhenTheMenuCloses)
{
    new Skirmer::WeatherManager();
    new Skirmer::DaylightManager();
    const std::string settings = m_storage.SavePath("settings.xml");
    // With no file left from before, an empty read means that nothing has been saved yet.
    std::remove(settings.c_str());
    Open();
    ShowTab(GameStatePause::PANEL_OPTIONS);
    // One raise from the starting mode 0 takes each row to 1.
    for (int row : {GameStatePause::ROW_WEATHER, GameStatePause::ROW_DAYLIGHT})
        Click(m_pause.GetOptionButton(2 + row, 1));
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/settings/weatherMode"), 1);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/settings/daylightMode"), 1);
    EXPECT_TRUE(TestSupport::ReadFileText(settings).empty()) << "saved at a mode change";

    m_pause.OnBackKey();
    EXPECT_NE(TestSupport::ReadFileText(settings), "");
    // Overwrites the modes in memory, so the 1s checked below can only have come from the file.
    Zelk::g_registry->SetInt("/settings/weatherMode", 0);
    Zelk::g_registry->SetInt("/settings/daylightMode", 0);
    ASSERT_TRUE(Skirmer::Io::SaveManager::Instance()->LoadSettings());
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/settings/weatherMode"), 1);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/settings/daylightMode"), 1);
    m_pause.OnExit(nullptr, m_machine, 1);
    // The managers are deleted after the menu has closed, as it works with them while open.
    Skirmer::DaylightManager::DeleteInstance();
    Skirmer::WeatherManager::DeleteInstance();
}

TEST_F(GameStatePauseTest, TabsSwitchPanelsAndEveryWayOutSavesTheSettings)
{
    Open();
    EXPECT_EQ(Tabs()->GetCurrentPanel(), Panel(GameStatePause::PANEL_QUESTS));
    // Help comes twice: clicking the tab already open must keep its panel shown and the quests
    // hidden.
    for (int panel : {GameStatePause::PANEL_HELP, GameStatePause::PANEL_HELP, GameStatePause::PANEL_ABOUT}) {
        ShowTab(panel);
        EXPECT_EQ(Tabs()->GetCurrentPanel(), Panel(panel));
        EXPECT_TRUE(Panel(panel)->IsVisible());
        EXPECT_FALSE(Panel(GameStatePause::PANEL_QUESTS)->IsVisible());
    }
    m_pause.OnExit(nullptr, m_machine, 1);

    const std::string settings = m_storage.SavePath("settings.xml");
    // Each value below PANEL_COUNT leaves by that panel's own back button; PANEL_COUNT itself
    // stands for the back key.
    for (int way = 0; way <= GameStatePause::PANEL_COUNT; ++way) {
        SCOPED_TRACE(way);
        // Removed in each round, so a file found later was written by this way out and not by an
        // earlier one.
        std::remove(settings.c_str());
        Zelk::g_registry->SetFloat("/settings/musicVolume", 0.1f * static_cast<float>(way));
        Open();
        EXPECT_EQ(Tabs()->GetCurrentPanel(), Panel(GameStatePause::PANEL_QUESTS))
            << "the menu opens on the quests";
        // Cleared before the tab is switched, so the check below also proves that switching tabs
        // logs nothing.
        m_log->events.clear();
        if (way == GameStatePause::PANEL_COUNT) {
            m_pause.OnBackKey();
        } else {
            if (way != GameStatePause::PANEL_QUESTS) ShowTab(way);
            Click(BackButton(way));
        }
        // The log writes an event as type:value; exactly one pop request is expected.
        EXPECT_EQ(m_log->events, Lines{"8:0"});
        // Read before OnExit is called, so the save has to come from the button or the key.
        EXPECT_NE(TestSupport::ReadFileText(settings), "") << "saved before the pop";
        m_pause.OnExit(nullptr, m_machine, 1);
    }
}

// The quests tab over the captain's quests, the rank's name wider than the
// separators: the current quests' caption starts where the rank's column
// does, and each quest row spans the tab's list, its counter at the right.
TEST_F(GameStatePauseTest, TheQuestsTabStartsItsCaptionLeftAndSpansItsRowsOverTheList)
{
    // The stand-in font draws digits and spaces only.
    CaptainQuests::Load(m_storage, "<ranks><rank><name>1000 2000 3000 4000 5000</name></rank></ranks>");
    m_assets.Image("ui/game/menu/separator_long.png@linear", 120, 8);
    Open();
    const auto* panel = Panel(GameStatePause::PANEL_QUESTS);
    // The background and four corners, then the list.
    ASSERT_EQ(panel->GetChildren().size(), 6u);
    const auto* list = dynamic_cast<const ZelkExt::UIContainer*>(panel->GetChildren().back());
    ASSERT_NE(list, nullptr);
    // On a list no wider than the 120 separator, rows sized to the separator could pass the width
    // checks below.
    ASSERT_GT(list->GetWidth(), 120);

    const auto* row = dynamic_cast<const ZelkExt::UIContainer*>(list->GetChildren().at(0));
    ASSERT_NE(row, nullptr);
    const auto* column = dynamic_cast<const ZelkExt::UIContainer*>(row->GetChildren().at(0));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetChildren().size(), 2u) << "the rank, then the current quests' caption";
    // The wide rank stretches the column, so a centred caption would start further right than the
    // column does.
    EXPECT_EQ(column->GetChildren()[1]->GetScreenOrigin().x, column->GetScreenOrigin().x);

    int rows = 0;
    const int right = list->GetScreenOrigin().x + list->GetWidth();
    // The list also holds the rank's row and other children that are not quests; those are
    // skipped.
    for (const ZelkExt::UIComponent* child : list->GetChildren()) {
        const auto* quest = dynamic_cast<const Skirmer::Ui::QuestPanel*>(child);
        if (!quest) continue;
        SCOPED_TRACE(rows++);
        EXPECT_EQ(quest->GetScreenOrigin().x, list->GetScreenOrigin().x);
        EXPECT_EQ(quest->GetWidth(), list->GetWidth());
        // The counter's panel ends the row.
        const ZelkExt::UIComponent* status = quest->GetChildren().back();
        EXPECT_EQ(status->GetScreenOrigin().x + status->GetWidth(), right);
    }
    // Without this count the loop would pass on a list that shows no quests.
    EXPECT_EQ(rows, 3);
    m_pause.OnExit(nullptr, m_machine, 1);
}

} // namespace

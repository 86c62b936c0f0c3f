// The victory popup: the level's counts replace the built-in "000", the
// location's reward and currency, the experience replay from the values
// seen at the last level load, the two buttons and the back key, and a new
// tree on every entry.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "WidgetTree.h"
#include "platform/Platform.h"
#include "SelectedPlace.h"
#include "PlacementLog.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateSummary.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/ui/game/XpBar.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIFunctor.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::GameStateSummary;
using Skirmer::Logic::LevelStats;
using Skirmer::Io::GameEvent;
typedef std::vector<std::string> Lines;

std::string Ascii(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

class GameStateSummaryTest : public UiTest::HudFixture {
protected:
    GameStateSummaryTest() : m_machine(-1)
    {
        for (const char* button : {"ui/buttons/button_green.png@linear", "ui/buttons/button_green_push.png@linear",
                                   "ui/buttons/button_red.png@linear", "ui/buttons/button_red_push.png@linear"})
            m_assets.Image(button, 168, 64);
        for (const char* icon : {GameStateSummary::COIN_ICON, GameStateSummary::GEM_ICON})
            m_assets.Image(icon, 16 + static_cast<int>(std::string(icon).size()), 16);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
        m_assets.Font("fonts/font_big.xml@linear");
        // No creature script, whatever an earlier test left: no level needs
        // experience and levels have no cap.
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        LevelStats::Instance()->Reset();
        m_screen.reset(new GameStateSummary());
    }
    ~GameStateSummaryTest() override
    {
        m_screen.reset();
        LevelStats::DeleteInstance();
    }

    void SetCollectible(int index, float value)
    {
        Zelk::g_registry->SetFloat(("/progress/inventory/collectible/" + std::to_string(index)).c_str(), value);
    }

    void Enter() { m_screen->OnEnter(nullptr, m_machine, 1); }

    // The figures beside the captions' column: kills, experience, coins.
    Lines Counts() const
    {
        const ZelkExt::UILabel* caption = UiTest::FindLabel(m_screen->GetRoot(), "IDS_SUMMARY_ENEMIES_KILLED");
        Lines counts;
        if (!caption) return counts;
        ZelkExt::UIComponent* figures = caption->GetParent()->GetParent()->GetChildren().at(1);
        for (const ZelkExt::UILabel* label : UiTest::FindAll<ZelkExt::UILabel>(figures))
            counts.push_back(Ascii(label->GetText()));
        return counts;
    }
    Skirmer::Ui::XpBar* Bar() const { return UiTest::FindOnly<Skirmer::Ui::XpBar>(m_screen->GetRoot()); }
    // The reward's frame under the bar: the amount, then its currency.
    ZelkExt::UIComponent* RewardFrame() const
    {
        const std::vector<ZelkExt::UIComponent*>& rows = Bar()->GetParent()->GetChildren();
        return *(std::find(rows.begin(), rows.end(), Bar()) + 1);
    }
    ZelkExt::UIXImageLabelButton* Button(const char* caption) const
    {
        return UiTest::FindButton(m_screen->GetRoot(), caption);
    }

    Skirmer::GameStateMachine m_machine;
    // The map's selected place, or none.
    UiTest::SelectedPlace m_place{m_machine};
    std::unique_ptr<GameStateSummary> m_screen;
};

TEST_F(GameStateSummaryTest, TheLevelsCountsAndTheLocationsRewardFillThePopup)
{
    const struct {
        const char* name;
        int enemies, alive, xp, coins;
        bool located;
        Skirmer::GameStateMap::Choice location;
        Lines values; // kills, experience, coins, reward
        const char* icon;
    } cases[] = {
        {"nothing done", 0, 0, 0, 0, false, {0, 0, 0}, {"0", "0", "0", "+000"}, GameStateSummary::COIN_ICON},
        {"coins reward", 5, 2, 3, 4, true, {0, 0, 150}, {"3", "3", "4", "+150"}, GameStateSummary::COIN_ICON},
        {"gems reward", 1, 0, 0, 0, true, {2, 1, 7}, {"1", "0", "0", "+7"}, GameStateSummary::GEM_ICON},
        {"unknown currency", 1, 0, 0, 0, true, {0, 5, 9}, {"1", "0", "0", "+9"}, GameStateSummary::COIN_ICON},
    };
    UiTest::PlacementLog placements;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStats* stats = LevelStats::Instance();
        stats->Reset();
        stats->RegisterLevelIds();
        for (int i = 0; i < c.enemies; ++i) stats->OnAdded("Rat");
        for (int i = 0; i < c.enemies - c.alive; ++i) stats->OnRemoved("Rat");
        for (int i = 0; i < c.xp; ++i) {
            stats->OnAdded("XP");
            stats->OnRemoved("XP");
        }
        for (int i = 0; i < c.coins; ++i) {
            stats->OnAdded("Coin");
            stats->OnRemoved("Coin");
        }
        m_place.SetReward(c.location.type, c.location.currency, c.location.amount);
        m_place.Select(c.located);
        Enter();
        Lines shown = Counts();
        shown.push_back(Ascii(UiTest::FindOnly<ZelkExt::UILabel>(RewardFrame())->GetText()));
        EXPECT_EQ(shown, c.values);
        EXPECT_EQ(UiTest::FindAll<ZelkExt::UIImage>(RewardFrame()).back()->GetImage(),
                  Zelk::AssetDict::Get<Zelk::Surface>(c.icon));
        EXPECT_EQ(placements.asked, Lines{"placement stage_cleared"}) << "the victory's own placement, every time";
        placements.asked.clear();
        m_screen->OnExit(nullptr, m_machine, 1);
    }
}

TEST_F(GameStateSummaryTest, TheBarReplaysFromTheValuesAtTheLastLevelLoad)
{
    // The replay's ends, as the popup traces them for scripted runs.
    Platform::Options options;
    options.traceToMemory = true;
    std::string error;
    ASSERT_TRUE(Platform::Configure(options, error));
    const auto replay = [] {
        const Lines& lines = Platform::TraceLines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (line->compare(0, 12, "summary bar ") == 0) return line->substr(12);
        return std::string();
    };
    Enter();
    EXPECT_EQ(replay(), "0 0 to 0 0") << "no level load seen yet";
    m_screen->OnExit(nullptr, m_machine, 1);

    SetCollectible(4, 3.0f);
    SetCollectible(0, 40.0f);
    EXPECT_TRUE(m_screen->OnEvent(GameEvent{GameEvent::LOAD_LEVEL, 1.0f, "levels/a.xml"}));
    EXPECT_FALSE(m_screen->OnEvent(GameEvent{GameEvent::LEVEL_ENDED, 1.0f, ""}));
    SetCollectible(4, 4.0f);
    SetCollectible(0, 10.0f);
    Enter();
    EXPECT_EQ(replay(), "3 40 to 4 10");
    EXPECT_EQ(Bar()->GetLevel(), 3) << "the bar starts at the level the player entered with";
    m_screen->OnExit(nullptr, m_machine, 1);
    ASSERT_TRUE(Platform::Configure(Platform::Options(), error));
}

// The popup sums up the win: a star, a coin or a kill that comes in behind
// it (a star still flying to the hero, the last monster's loot) moves
// neither a count nor the bar, also when the star raises the hero a level.
// (The hero keeps them all the same: the play screen below books them.)
TEST_F(GameStateSummaryTest, TheCountsAndTheBarStayAsOfTheWinWhileTheLevelGoesOnBehind)
{
    LevelStats* stats = LevelStats::Instance();
    stats->RegisterLevelIds();
    for (int i = 0; i < 3; ++i) stats->OnAdded("Rat");
    stats->OnRemoved("Rat");
    stats->Change("XP", 3);
    stats->Change("XP", -1);
    stats->Change("Coin", 25);
    stats->Change("Coin", -10);
    SetCollectible(4, 3.0f);
    SetCollectible(0, 40.0f);
    m_screen->OnEvent(GameEvent{GameEvent::LOAD_LEVEL, 1.0f, "levels/a.xml"});
    SetCollectible(4, 4.0f);
    SetCollectible(0, 10.0f);
    Enter();
    const auto shown = [this] {
        Lines figures = Counts();
        // The bar's figures: its level, then the next.
        for (const ZelkExt::UILabel* label : UiTest::FindAll<ZelkExt::UILabel>(Bar()))
            figures.push_back(Ascii(label->GetText()));
        return figures;
    };
    for (int i = 0; i < 40; ++i) m_screen->Update(nullptr, m_machine, 100);
    const Lines atTheWin{"1", "1", "10", "4", "5"};
    EXPECT_EQ(shown(), atTheWin);

    stats->Change("XP", -2);   // two more stars, the second a level's worth
    stats->Change("Coin", -15); // the last coins
    stats->OnRemoved("Rat");   // a monster falls behind the popup
    SetCollectible(4, 5.0f);
    SetCollectible(0, 5.0f);
    for (int i = 0; i < 80; ++i) m_screen->Update(nullptr, m_machine, 100);
    EXPECT_EQ(shown(), atTheWin);
    EXPECT_EQ(Bar()->GetLevel(), 4);
    m_screen->OnExit(nullptr, m_machine, 1);
}

TEST_F(GameStateSummaryTest, StayPopsAndHomeReturnsToTheVillage)
{
    const struct {
        const char* name;
        int button; // 0 wait, 1 home, 2 back key
        Lines events;
    } cases[] = {{"wait", 0, {"8:0"}}, {"home", 1, {"8:0", "4:0"}}, {"back key", 2, {"8:0", "4:0"}}};
    // Marks a tree: its root holds the only other reference to this
    // callback, so the callback goes when the tree does. (Comparing the
    // roots' addresses would not do: a new tree may reuse a freed one's.)
    struct Marker : ZelkExt::UIFunctor {
        bool* alive;
        explicit Marker(bool* flag) : alive(flag) { *alive = true; }
        ~Marker() override { *alive = false; }
        void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override {}
    };
    bool previousAlive = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        EXPECT_FALSE(previousAlive) << "every entry builds a new tree";
        ASSERT_NE(m_screen->GetRoot(), nullptr);
        m_screen->GetRoot()->SetCallback(ZelkExt::UIComponent::EVENT_COUNT - 1, new Marker(&previousAlive));
        m_log->events.clear();
        if (c.button == 2) {
            m_screen->OnBackKey();
        } else {
            ZelkExt::UIComponent* button =
                Button(c.button == 0 ? "IDS_SUMMARY_WAIT_BUTTON" : "IDS_BUTTON_BACK_HOME");
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(m_screen->OnEvent(At(Skirmer::Io::TouchEvent::DOWN, button)));
            m_screen->OnEvent(At(Skirmer::Io::TouchEvent::UP, button));
        }
        EXPECT_EQ(m_log->events, c.events);
        m_screen->OnExit(nullptr, m_machine, 1);
    }
    m_screen.reset(); // the last tree goes with the screen, before the flag
    EXPECT_FALSE(previousAlive);
}

// The touch dispatcher hands every touch to every handler: while a screen
// covers the popup (a level-up gained behind it), a tap where one of its
// buttons lies must not press it. Uncovered, the buttons act again.
TEST_F(GameStateSummaryTest, ACoveredPopupsButtonsDoNotAct)
{
    Skirmer::Io::TouchEventDispatcher* touches = Skirmer::Io::TouchEventDispatcher::Instance();
    const auto tap = [touches](const ZelkExt::UIComponent* button) {
        const Skirmer::Io::TouchEvent down = At(Skirmer::Io::TouchEvent::DOWN, button);
        touches->PushTouchDown(down.x, down.y, 0);
        touches->Flush();
        touches->PushTouchUp(down.x, down.y, 0);
        touches->Flush();
    };
    const struct {
        const char* name;
        bool home;
        Lines events;
    } cases[] = {{"wait", false, {"8:0"}}, {"home", true, {"8:0", "4:0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        const ZelkExt::UIComponent* button = Button(c.home ? "IDS_BUTTON_BACK_HOME" : "IDS_SUMMARY_WAIT_BUTTON");
        ASSERT_NE(button, nullptr);
        m_log->events.clear();
        m_screen->OnCovered(nullptr, m_machine, 7);
        tap(button);
        EXPECT_EQ(m_log->events, Lines{}) << "covered";
        m_screen->OnUncovered(nullptr, m_machine, 7);
        tap(button);
        EXPECT_EQ(m_log->events, c.events) << "uncovered, once";
        m_screen->OnExit(nullptr, m_machine, 1);
        m_log->events.clear();
        tap(button);
        EXPECT_EQ(m_log->events, Lines{}) << "closed";
    }
}

} // namespace

// The selling screens inside the game state: the player dies, the game
// state pushes the revive screen, the revive button pays and closes it; the
// display's energy button opens the out-of-energy screen, whose pay button
// refills the energy and closes it. Driven frame by frame through the game
// state's own switchboard and machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "StoreScreensFixture.h"
#include "WidgetTree.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/store_states/GameStateLocked.h"
#include "skirmer/game_states/store_states/GameStateRevive.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::AppStateGame;
using Skirmer::ScreenHost;
using Skirmer::World::Humanoid;

// The play screen's part in these flows: it takes the revive price in gems.
class PlayStandIn : public Skirmer::GameState, public Skirmer::Io::GameEventHandler {
public:
    PlayStandIn() : GameEventHandler(true) {}
    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        if (e.type != Skirmer::Io::GameEvent::PLAYER_REVIVED) return false;
        ++revivals;
        Skirmer::PlayFlow::AddCollectible(3, -e.value);
        return true;
    }
    int revivals = 0;
};

class SellingFlowTest : public StoreTest::SellingFixture {
protected:
    SellingFlowTest()
    {
        new Skirmer::Scene::Director();
        new Skirmer::DaylightManager();
        new Skirmer::WeatherManager();
        m_game = new AppStateGame();
        m_game->RegisterAll();
        m_game->GetMachine().Unregister(1);
        m_play = new PlayStandIn();
        m_game->GetMachine().Register(1, m_play);
        m_game->GetMachine().RequestChange(1);
        Step();
        SetStat(Humanoid::CA_REVIVE_COST, 5.0f);
        SetStat(Humanoid::CA_RESTORE_ENERGY_COST, 3.0f);
    }
    ~SellingFlowTest() override
    {
        delete m_game;
        RemoveHero(); // before the director it stands in
        Skirmer::WeatherManager::DeleteInstance();
        Skirmer::DaylightManager::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
    }
    // One frame of the game state: touches, then its screens.
    void Step()
    {
        Skirmer::Io::TouchEventDispatcher::Instance()->Flush();
        m_game->GetMachine().Update(m_game, 25);
    }
    int Current() const { return m_game->GetCurrentStateId(); }

    AppStateGame* m_game;
    PlayStandIn* m_play;
};

TEST_F(SellingFlowTest, DyingOpensTheReviveScreenWhoseButtonRevivesForGems)
{
    Store(3, 7.0f);
    ASSERT_EQ(Current(), 1);
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::PLAYER_DIED);
    Step();
    ASSERT_EQ(Current(), 6);
    auto* revive = dynamic_cast<Skirmer::GameStateRevive*>(m_game->GetCurrentState());
    ASSERT_NE(revive, nullptr);
    Tap(UiTest::FindButton(revive->GetRoot(), "IDS_BUTTON_REVIVE"));
    Step(); // the touch reaches the button: revival and a pop request
    Step();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(m_play->revivals, 1);
    EXPECT_FLOAT_EQ(Stored(3), 2.0f);
}

// Scripts answer a fall with taps where the revive screen says its buttons
// are: the traced centres must lie on the buttons.
TEST_F(SellingFlowTest, TheReviveScreenTracesItsButtonsAndATapThereRevives)
{
    Store(3, 7.0f);
    const size_t before = Platform::TraceLines().size();
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::PLAYER_DIED);
    Step();
    ASSERT_EQ(Current(), 6);
    auto* revive = dynamic_cast<Skirmer::GameStateRevive*>(m_game->GetCurrentState());
    ASSERT_NE(revive, nullptr);
    const std::vector<std::string>& lines = Platform::TraceLines();
    struct Button {
        const char* prefix;
        const ZelkExt::UIComponent* widget;
        int x = -1, y = -1;
    } buttons[] = {{"revive button home ", UiTest::FindButton(revive->GetRoot(), "IDS_BUTTON_BACK_HOME")},
                   {"revive button revive ", UiTest::FindButton(revive->GetRoot(), "IDS_BUTTON_REVIVE")}};
    for (Button& b : buttons) {
        for (size_t i = before; i < lines.size(); ++i)
            if (lines[i].compare(0, std::strlen(b.prefix), b.prefix) == 0)
                std::sscanf(lines[i].c_str() + std::strlen(b.prefix), "%d %d", &b.x, &b.y);
        const ZelkExt::UIPoint o = b.widget->GetScreenOrigin();
        EXPECT_GT(b.x, o.x) << b.prefix;
        EXPECT_LT(b.x, o.x + b.widget->GetWidth()) << b.prefix;
        EXPECT_GT(b.y, o.y) << b.prefix;
        EXPECT_LT(b.y, o.y + b.widget->GetHeight()) << b.prefix;
    }
    EXPECT_NE(buttons[0].x, buttons[1].x) << "two buttons, two places";
    for (int type : {Skirmer::Io::TouchEvent::DOWN, Skirmer::Io::TouchEvent::UP})
        Skirmer::Io::TouchEventDispatcher::Instance()->Push(
            Skirmer::Io::TouchEvent{type, buttons[1].x, buttons[1].y, 0});
    Step();
    Step();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(m_play->revivals, 1);
}

TEST_F(SellingFlowTest, TheEnergyButtonOpensTheOutOfEnergyScreenWhosePayButtonRefills)
{
    Store(1, 0.0f);
    Store(3, 5.0f);
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::PUSH_SCREEN, 3.0f);
    Step();
    ASSERT_EQ(Current(), 3);
    auto* locked = dynamic_cast<Skirmer::GameStateLocked*>(m_game->GetCurrentState());
    ASSERT_NE(locked, nullptr);
    const ZelkExt::UIXImageLabelButton* pay =
        UiTest::FindButton(locked->GetRoot(), "IDS_ENERGY_RESTORE_PAY_BUTTON");
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(pay->IsShown()) << "the panel asking for gems";
    Tap(pay);
    Step();
    Step();
    EXPECT_EQ(Current(), 1);
    EXPECT_FLOAT_EQ(Stored(1), 10.0f);
    EXPECT_FLOAT_EQ(Stored(3), 2.0f);
}

} // namespace

// Notices over the real play screen: they switch its heads-up display to the
// menu-popup mode and keep their popup below the display's top bar.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/notice_states/GameStateDailyQuests.h"
#include "skirmer/game_states/notice_states/GameStateNewPerks.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/scene/Director.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "zelk_ext/ui/UIGrid.h"

namespace {

using namespace Skirmer;

// Runs the real play screen under id 1 of a machine of the test's own; notices are pushed on top
// of it, and what they do is read from the play screen's own display.
class NoticeHudTest : public UiTest::HudFixture {
protected:
    NoticeHudTest() : m_machine(-1)
    {
        new Scene::Director();
        (new World::WorldMap())->Reset();
        m_play = new GameStatePlay();
        m_machine.Register(1, m_play);
        // A push is only queued; the update after it carries it out, so the play screen is up
        // before the test body starts.
        m_machine.RequestPush(1);
        m_machine.Update(nullptr, 25);
    }
    ~NoticeHudTest() override
    {
        // The screens leave the stack, in the update that follows, before they are unregistered
        // and before the singletons below go.
        m_machine.Request(GameStateMachine::REQUEST_POP_ALL, -1);
        m_machine.Update(nullptr, 25);
        // The machine deletes what it holds.
        for (int id : {1, 19, 21}) m_machine.Unregister(id);
        Logic::QuestManager::DeleteInstance();
        Logic::MissionSolver::DeleteInstance();
        Logic::CharacterDatabase::DeleteInstance();
        ::ServerSync::DeleteInstance();
        World::WorldMap::DeleteInstance();
        Scene::Director::DeleteInstance();
    }

    GameStateMachine m_machine;
    GameStatePlay* m_play;
};

TEST_F(NoticeHudTest, NoticesSwitchThePlayScreensDisplayToTheMenuMode)
{
    Ui::Hud* hud = m_play->GetHud();
    ASSERT_NE(hud, nullptr);
    // Mode 4 must not be set already, or the checks after each notice would pass without any
    // switch.
    ASSERT_NE(hud->GetMode(), 4);

    GameStateNewPerks& perks = *new GameStateNewPerks();
    m_machine.Register(19, &perks);
    m_machine.RequestPush(19);
    m_machine.Update(nullptr, 25);
    EXPECT_EQ(hud->GetMode(), 4);
    ASSERT_NE(perks.GetRoot(), nullptr);
    EXPECT_GT(hud->GetTopBarSize(), 0);
    EXPECT_EQ(perks.GetRoot()->GetChildren().at(0)->GetHeight(), hud->GetTopBarSize()) << "the band above the popup";

    // Back to mode 0, so that the 4 expected below can only come from the second notice. The pop
    // of 19 and the push of 21 are queued together and share one update.
    hud->SetMode(0, true);
    m_machine.RequestPop(19);
    m_machine.Register(21, new GameStateDailyQuests());
    m_machine.RequestPush(21);
    m_machine.Update(nullptr, 25);
    EXPECT_EQ(hud->GetMode(), 4);
}

} // namespace

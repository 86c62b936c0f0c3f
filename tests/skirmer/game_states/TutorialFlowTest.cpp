// The tutorial's flow through the game state: which trigger moves each of
// the fifteen steps on, which events the steps send on the way, how the
// tutorial starts and ends, and what it holds of the display meanwhile.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/game_states/tutorial_states/TutorialState.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/world/objects/Sensor.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/base/Registry.h"

namespace {

using Skirmer::TutorialState;
using Skirmer::Io::GameEvent;
using Lines = std::vector<std::string>;

class TutorialFlowTest : public TutorialTest::TutorialFixture {
protected:
    TutorialFlowTest()
    {
        Frame(); // the play screen enters and starts the tutorial
        m_log->events.clear();
        m_analytics.events.clear();
    }

    // Events of the kinds the steps send, as "type:value".
    Lines StepEvents() const
    {
        Lines out;
        for (const std::string& e : m_log->events)
            for (const char* kind : {"8:", "21:", "34:"})
                if (e.rfind(kind, 0) == 0) out.push_back(e);
        return out;
    }

    // The tutorial's analytics events, without the play screen's.
    Lines StepNames() const
    {
        Lines out;
        for (const std::string& e : m_analytics.events)
            if (e.rfind("tutorial_step_", 0) == 0) out.push_back(e);
        return out;
    }

    bool PadVisible() const { return Play()->GetPad()->IsVisible(); }
    int HudMode() const { return Play()->GetHud()->GetMode(); }
};

TEST_F(TutorialFlowTest, EachStepMovesOnByItsTriggerAndSendsItsEvents)
{
    enum { CAPTAIN = 0, SMITH = 2 };
    enum Trigger { CONTINUE, TRACE_ENDS, ANY_TOUCH, EVENT_10, LEVEL_UP_CLOSED, TALK, CLOSE_BUTTON, QUESTS_CLOSED };
    struct Row {
        int step;
        Trigger trigger;
        Lines sent; // by the steps, from the step's entry to the next one's
        bool padVisible; // while the step is current
    } table[] = {
        {0, CONTINUE, {}, false},
        {1, TRACE_ENDS, {}, false},
        {2, ANY_TOUCH, {}, false},
        {3, EVENT_10, {}, true},
        {4, LEVEL_UP_CLOSED, {"8:0"}, true},
        {5, CONTINUE, {"21:0"}, false}, // the visit pays as it enters; no items loaded: nothing
        {6, TALK, {}, true},
        {7, EVENT_10, {}, false}, // the store covers the play screen and its pad
        {8, EVENT_10, {}, false},
        {9, CLOSE_BUTTON, {"8:0", "34:0"}, false},
        {10, CONTINUE, {}, false},
        {11, TALK, {}, true},
        {12, QUESTS_CLOSED, {"8:0", "34:0"}, false},
        {13, CONTINUE, {}, false},
        {14, EVENT_10, {}, true},
    };
    Frame(); // the step in front of the machine
    for (const Row& row : table) {
        SCOPED_TRACE(row.step);
        ASSERT_EQ(Step(), row.step);
        // The camera step asked for the next one at its first update.
        EXPECT_EQ(TutorialState::GetCurrentStepId(), row.step + (row.trigger == TRACE_ENDS ? 1 : 0));
        EXPECT_EQ(PadVisible(), row.padVisible);
        switch (row.trigger) {
        case CONTINUE:
            ASSERT_NE(ContinueButton(), nullptr);
            Tap(ContinueButton());
            break;
        case TRACE_ENDS: break; // no trace effect in this world: it has ended
        case ANY_TOUCH: Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchMove(5, 5, 0); break;
        case EVENT_10: Send(GameEvent::TUTORIAL_NEXT); break;
        case LEVEL_UP_CLOSED:
            Send(GameEvent::PUSH_SCREEN, LEVEL_UP);
            Frame();
            Send(GameEvent::POP_SCREEN);
            Frame();
            ASSERT_NE(ContinueButton(), nullptr);
            Tap(ContinueButton());
            break;
        case TALK:
            Send(GameEvent::CITIZEN_VISITED, row.step == 6 ? SMITH : CAPTAIN);
            Frame(); // the play screen's push of the citizen's screen
            break;
        case CLOSE_BUTTON:
            Play()->GetHud()->GetButton(Skirmer::Ui::Hud::BUTTON_CLOSE)->GetCallback(1)->operator()(nullptr, 1, 0, nullptr);
            break;
        case QUESTS_CLOSED:
            ASSERT_EQ(Screen(), QUESTS);
            Send(GameEvent::POP_SCREEN);
            break;
        }
        Frame();
        if (row.step != 14) {
            EXPECT_EQ(Step(), row.step + 1);
        }
        EXPECT_EQ(StepEvents(), row.sent);
        m_log->events.clear();
        if (row.step == 6) {
            ASSERT_EQ(Screen(), STORE) << "talking to the smith opened the store";
        }
    }
    EXPECT_EQ(Step(), -1);
    EXPECT_EQ(TutorialState::GetCurrentStepId(), -1);
    EXPECT_FALSE(Zelk::g_registry->GetBoolValue(Skirmer::HomeVillage::TUTORIAL_COMPLETE_KEY))
        << "ending by a stage award writes no completion";
    Lines names;
    for (int i = 0; i <= 13; ++i) names.push_back((i < 10 ? "tutorial_step_0" : "tutorial_step_") + std::to_string(i));
    EXPECT_EQ(StepNames(), names);

    Send(GameEvent::TUTORIAL_NEXT);
    Frame();
    EXPECT_EQ(Step(), -1) << "a stage award with no step running is not a step";
    EXPECT_EQ(StepNames().size(), 14u);
}

TEST_F(TutorialFlowTest, TheCompletionEventEndsAnyStepAndAStartCountsAfresh)
{
    Frame();
    Tap(ContinueButton());
    Frame();
    Frame();
    ASSERT_EQ(Step(), 2);
    Send(GameEvent::TUTORIAL_FINISHED);
    Frame();
    EXPECT_EQ(Step(), -1);
    EXPECT_TRUE(Zelk::g_registry->GetBoolValue(Skirmer::HomeVillage::TUTORIAL_COMPLETE_KEY));
    EXPECT_EQ(TutorialState::GetCurrentStepId(), -1);
    for (auto* handler : Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers())
        EXPECT_EQ(dynamic_cast<TutorialState*>(handler), nullptr) << "no step is left in the touch list";

    Send(GameEvent::TUTORIAL_START);
    Frame();
    EXPECT_EQ(Step(), 0);
    Tap(ContinueButton());
    Frame();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(m_analytics.events, (Lines{"tutorial_step_00", "tutorial_step_01", "tutorial_step_00", "tutorial_step_01"}))
        << "the camera step moves on at its first update";
}

TEST_F(TutorialFlowTest, TwoContinuePressesInOneFrameAdvanceTwoSteps)
{
    Frame();
    ASSERT_EQ(Step(), 0);
    Tap(ContinueButton());
    Tap(ContinueButton());
    Skirmer::Io::TouchEventDispatcher::Instance()->SetCoalescing(false);
    Frame();
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(m_analytics.events, (Lines{"tutorial_step_00", "tutorial_step_01"}));
}

TEST_F(TutorialFlowTest, TheIntroLocksTheVillageAndTheVillageExitReleasesIt)
{
    // The tutorial's monsters: one killed (deleted by the world) before the
    // village is left, one alive.
    struct Snot : Skirmer::World::Humanoid {
        Snot() : Humanoid(Vec2(0, 0), nullptr, nullptr, 0, 10, nullptr, nullptr) {}
    };
    Snot* killed = new Snot();
    Snot alive;
    TutorialState::AddTutorialEnemy(killed);
    TutorialState::AddTutorialEnemy(&alive);
    delete killed;
    Skirmer::World::Sensor& exit = *new Skirmer::World::Sensor(nullptr);
    Skirmer::World::WorldMap::Instance()->AddUpdateObject(&exit);
    TutorialState::SetLevelExitSensor(&exit);
    Skirmer::Io::SaveManager::Instance()->SetSaveEnabled(true);

    Send(GameEvent::TUTORIAL_START);
    Frame();
    EXPECT_FALSE(exit.m_active);
    EXPECT_FALSE(Skirmer::Io::SaveManager::Instance()->IsSaveEnabled());
    EXPECT_EQ(HudMode(), Skirmer::Ui::Hud::MODE_TUTORIAL);

    m_game->GetTutorialMachine().Request(0, 14);
    Frame();
    EXPECT_TRUE(exit.m_active);
    ASSERT_NE(CurrentStep()->GetRoot(), nullptr);
    EXPECT_TRUE(CurrentStep()->GetRoot()->IsVisible());
    Send(GameEvent::PUSH_SCREEN, MAP);
    Frame();
    EXPECT_FALSE(CurrentStep()->GetRoot()->IsVisible()) << "the world map has its own directions";
    Send(GameEvent::POP_SCREEN);
    Frame();
    EXPECT_TRUE(CurrentStep()->GetRoot()->IsVisible());

    EXPECT_TRUE(alive.IsEnabled());
    Send(GameEvent::TUTORIAL_FINISHED);
    Frame();
    EXPECT_FALSE(alive.IsEnabled()) << "the living monster is let go; the deleted one is not touched";
    EXPECT_EQ(TutorialState::GetTutorialEnemyCount(), 0u);
    EXPECT_TRUE(Skirmer::Io::SaveManager::Instance()->IsSaveEnabled());

    // A world that has been cleared no longer holds the sensor: a later
    // start does not reach for it.
    Skirmer::World::WorldMap::Instance()->Clear();
    EXPECT_EQ(TutorialState::GetLevelExitSensor(), nullptr);
    Send(GameEvent::TUTORIAL_START);
    Frame();
    EXPECT_EQ(Step(), 0);
    TutorialState::SetLevelExitSensor(nullptr);
}

} // namespace
